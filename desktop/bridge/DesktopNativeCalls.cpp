// The desktop host's own answers to JNICalls: the quit question, links and
// other apps (which cannot be opened here). The calls a browser answers the
// same way are in ServiceNativeCalls.cpp.
#include "ZvNative/JNICalls.h"
#include "desktop/bridge/DesktopServices.h"
#include "desktop/bridge/HostRecorder.h"
#include "desktop/bridge/LinkOpener.h"
#include "engine/base/Log.h"

namespace {
std::string text(const char* value) { return value ? value : ""; }
}  // namespace

void JNICalls::quitQuestionAndroid() {
    HostRecorder::record("quitQuestionAndroid");
    DesktopServices::get().showQuitQuestion();
}

void JNICalls::openURL(const char* url) {
    HostRecorder::record("openURL " + text(url));
    LinkOpener::open(text(url));
}

void JNICalls::openApp(const char* package) {
    HostRecorder::record("openApp " + text(package));
    vesu::Log::info("DESKTOP: opening another app (%s) is not available on the desktop", text(package).c_str());
}
