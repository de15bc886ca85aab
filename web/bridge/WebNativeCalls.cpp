// The web host's answers to JNICalls: the desktop's own services where they
// serve a browser too (the date picker, the record menu and the recorder, on
// the canvas), and the page's for links. A tab is closed by the browser, so
// the book's quit question is not asked; there is no loading dialog and no
// other app to open.
#include "ZvNative/JNICalls.h"
#include "desktop/bridge/DesktopServices.h"
#include "desktop/bridge/HostRecorder.h"
#include "desktop/bridge/LinkOpener.h"
#include "engine/base/Log.h"
#include "web/WebPage.h"

namespace {
DesktopServices& services() { return DesktopServices::get(); }
std::string text(const char* value) { return value ? value : ""; }
}  // namespace

void JNICalls::quitQuestionAndroid() {
    HostRecorder::record("quitQuestionAndroid");
    vesu::Log::info("WEB: no quit question in a browser; the tab is closed by the browser");
}

void JNICalls::closeLoadingDialog() { HostRecorder::record("closeLoadingDialog"); }

void JNICalls::openURL(const char* url) {
    HostRecorder::record("openURL " + text(url));
    if (!LinkOpener::isOpenable(text(url))) {
        vesu::Log::error("WEB: link refused (only http and https links open): %s", text(url).c_str());
        return;
    }
    vesu::web::WebPage::openLink(text(url));
}

void JNICalls::openApp(const char* package) {
    HostRecorder::record("openApp " + text(package));
    vesu::Log::info("WEB: opening another app (%s) is not available in a browser", text(package).c_str());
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
