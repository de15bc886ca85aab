// The desktop host's answers to JNICalls. Each call is noted in the
// HostRecorder (for tests) and answered by the desktop's own services: no
// loading dialog is ever shown here, and other apps cannot be opened
// (though a test may say which are installed).
#include "ZvNative/JNICalls.h"
#include "desktop/bridge/DesktopServices.h"
#include "desktop/bridge/HostRecorder.h"
#include "desktop/bridge/LinkOpener.h"
#include "engine/base/Log.h"

namespace {
DesktopServices& services() { return DesktopServices::get(); }
std::string text(const char* value) { return value ? value : ""; }
}  // namespace

void JNICalls::quitQuestionAndroid() {
    HostRecorder::record("quitQuestionAndroid");
    services().showQuitQuestion();
}

void JNICalls::closeLoadingDialog() { HostRecorder::record("closeLoadingDialog"); }

void JNICalls::openURL(const char* url) {
    HostRecorder::record("openURL " + text(url));
    LinkOpener::open(text(url));
}

void JNICalls::openApp(const char* package) {
    HostRecorder::record("openApp " + text(package));
    vesu::Log::info("DESKTOP: opening another app (%s) is not available on the desktop", text(package).c_str());
}

bool JNICalls::isAppInstalled(const char* package) {
    HostRecorder::record("isAppInstalled " + text(package));
    return services().isAppInstalled(text(package));
}

void JNICalls::showDatePicker() {
    HostRecorder::record("showDatePicker");
    services().showDatePicker();
}

void JNICalls::dismissDatePicker() {
    HostRecorder::record("dismissDatePicker");
    services().dismissDatePicker();
}

void JNICalls::showRecordButton() {
    HostRecorder::record("showRecordButton");
    services().showRecordMenu();
}

void JNICalls::initRecord() { HostRecorder::record("initRecord"); }

void JNICalls::startRecord() {
    HostRecorder::record("startRecord");
    services().startRecord();
}

void JNICalls::stopRecord() {
    HostRecorder::record("stopRecord");
    services().stopRecord();
}

void JNICalls::playRecord() {
    HostRecorder::record("playRecord");
    services().playRecord();
}

void JNICalls::stopPlayRecord() {
    HostRecorder::record("stopPlayRecord");
    services().stopPlayRecord();
}

bool JNICalls::checkRecord() {
    HostRecorder::record("checkRecord");
    return services().checkRecord();
}
