// The answers to JNICalls that the desktop and the web host share. Each call is
// noted in the HostRecorder (for tests) and answered by the desktop's own
// services (dialogs on the screen, the recorder); no loading dialog is ever
// shown, and a test may say which other apps are installed. Each host answers
// the quit question, links and other apps itself (DesktopNativeCalls.cpp,
// web/bridge/WebNativeCalls.cpp).
#include "ZvNative/JNICalls.h"
#include "desktop/bridge/DesktopServices.h"
#include "desktop/bridge/HostRecorder.h"

namespace {
DesktopServices& services() { return DesktopServices::get(); }
std::string text(const char* value) { return value ? value : ""; }
}  // namespace

void JNICalls::closeLoadingDialog() { HostRecorder::record("closeLoadingDialog"); }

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
