// The web host's own answers to JNICalls: the page's for links; a tab is
// closed by the browser, so the book's quit question is not asked; there is
// no other app to open. The rest (the desktop's services, on the canvas) are
// in desktop/bridge/ServiceNativeCalls.cpp.
#include "ZvNative/JNICalls.h"
#include "desktop/bridge/HostRecorder.h"
#include "desktop/bridge/LinkOpener.h"
#include "engine/base/Log.h"
#include "web/WebPage.h"

namespace {
std::string text(const char* value) { return value ? value : ""; }
}  // namespace

void JNICalls::quitQuestionAndroid() {
    HostRecorder::record("quitQuestionAndroid");
    vesu::Log::info("WEB: no quit question in a browser; the tab is closed by the browser");
}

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
