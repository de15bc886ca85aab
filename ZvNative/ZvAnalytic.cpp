/*
 * Discards usage events unless an observer is set. The logging calls meet in notify, which passes
 * on the call's name and the event's name; parameters, session calls and settings are dropped.
 */
#include "ZvNative/ZvAnalytic.h"

namespace {
// Built on first use, so an observer can be set even during another file's static initialisation.
ZvAnalytic::Observer& observer() {
    static ZvAnalytic::Observer o;
    return o;
}
}  // namespace

void ZvAnalytic::setObserver(Observer o) { observer() = std::move(o); }

void ZvAnalytic::notify(const char* call, const char* name) {
    // Calling an empty std::function throws, hence the test first.
    if (observer()) observer()(call, name ? name : "");
}

void ZvAnalytic::startSession(const char*) {}
void ZvAnalytic::endSession() {}
void ZvAnalytic::setDebugLog(bool) {}
void ZvAnalytic::setSecureTransport(bool) {}
void ZvAnalytic::setSessionReportOnClose(bool) {}
void ZvAnalytic::setSessionReportOnPause(bool) {}
void ZvAnalytic::setAppVersion(const char*) {}
void ZvAnalytic::logEvent(const char* name) { notify("logEvent", name); }
void ZvAnalytic::logEventWithTime(const char* name) { notify("logEventWithTime", name); }
void ZvAnalytic::logEventWithTimeEnded(const char* name) { notify("logEventWithTimeEnded", name); }
void ZvAnalytic::logEventWithParam(const char* name, const Parameters&) { notify("logEventWithParam", name); }
void ZvAnalytic::logEventWithTimeWithParam(const char* name, const Parameters&) {
    notify("logEventWithTimeWithParam", name);
}
