/*
 * Keeps call lines in memory, adding them only while recording is on; switching it off leaves the
 * lines there until clear().
 */
#include "desktop/bridge/HostRecorder.h"

namespace {
bool gRecording = false;
std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}
}  // namespace

void HostRecorder::setRecording(bool on) { gRecording = on; }
bool HostRecorder::isRecording() { return gRecording; }

void HostRecorder::record(const std::string& call) {
    if (gRecording) journal().push_back(call);
}

std::vector<std::string> HostRecorder::calls() { return journal(); }
void HostRecorder::clear() { journal().clear(); }
