/*
 * Carries the host's calls from C++ into the page's JavaScript. Each WebPage method hands its
 * argument to an EM_JS function, whose body runs before the call returns and gives nothing back,
 * so the caller cannot tell whether the page had a hook.
 */
#include "web/WebPage.h"

#include <emscripten.h>

namespace {

// Each reaches the page's own object (window.vesuPage), which may lack a hook
// (an older page kept by a service worker): the call is then skipped.
EM_JS(void, pageOpenLink, (const char* url), {
    var page = window.vesuPage;
    if (page && page.openLink) page.openLink(UTF8ToString(url));
});
EM_JS(void, pageChoosePhoto, (), {
    var page = window.vesuPage;
    if (page && page.choosePhoto) page.choosePhoto();
});
// The flag crosses as an int; !! gives the page a real boolean.
EM_JS(void, pageOpenKeyboard, (int open), {
    var page = window.vesuPage;
    if (page && page.openKeyboard) page.openKeyboard(!!open);
});
EM_JS(void, pageFirstFrame, (), {
    var page = window.vesuPage;
    if (page && page.firstFrameDrawn) page.firstFrameDrawn();
});
EM_JS(void, pageStoppedAt, (int frames), {
    var page = window.vesuPage;
    if (page && page.stoppedAt) page.stoppedAt(frames);
});
EM_JS(void, pageFrameTimed, (double milliseconds), {
    var page = window.vesuPage;
    if (page && page.frameTimed) page.frameTimed(milliseconds);
});
// Stores a property where the others call a hook; total is a running count, so each store replaces
// the last.
EM_JS(void, pageDecodedAhead, (int total), {
    var page = window.vesuPage;
    if (page) page.picturesDecodedAhead = total;
});
EM_JS(void, pageReadThroughDone, (int passed), {
    var page = window.vesuPage;
    if (page && page.readThroughDone) page.readThroughDone(!!passed);
});

}  // namespace

namespace vesu::web {

// The pointer need only last for this call, as UTF8ToString copies the text into a JavaScript
// string.
void WebPage::openLink(const std::string& url) { pageOpenLink(url.c_str()); }
void WebPage::choosePhoto() { pageChoosePhoto(); }
void WebPage::openKeyboard(bool open) { pageOpenKeyboard(open ? 1 : 0); }
void WebPage::firstFrameDrawn() { pageFirstFrame(); }
void WebPage::stoppedAt(int frames) { pageStoppedAt(frames); }
void WebPage::frameTimed(double milliseconds) { pageFrameTimed(milliseconds); }
void WebPage::picturesDecodedAhead(int total) { pageDecodedAhead(total); }
void WebPage::readThroughDone(bool passed) { pageReadThroughDone(passed ? 1 : 0); }

}  // namespace vesu::web
