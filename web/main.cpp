// vesutarvok in a web browser: the page (web/page/) calls main once the
// reader has tapped to start, with the address's parameters as arguments
// (see WebOptions). main makes the host and hands its frames to the browser.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <emscripten.h>

#include "desktop/ApplicationFactory.h"
#include "desktop/ReadThrough.h"
#include "desktop/bridge/DesktopServices.h"
#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "web/WebHost.h"
#include "web/WebPage.h"

namespace {

// What lives for the page's lifetime: the browser calls frames long after main returned.
struct Run {
    vesu::web::WebOptions options;
    std::unique_ptr<vesu::web::WebHost> host;
    std::unique_ptr<vesu::desktop::ReadThrough> reader;
    std::unique_ptr<vesu::Application> application;
};

Run& run() {
    static Run instance;
    return instance;
}

void onAnimationFrame() {
    Run& r = run();
    if (r.host->frame()) return;
    emscripten_cancel_main_loop();
    if (r.reader) {
        const bool passed = r.reader->report(stdout, r.options.book.language);
        std::fflush(stdout);
        vesu::web::WebPage::readThroughDone(passed);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Run& r = run();
    std::string error;
    if (!vesu::web::parseWebOptions(std::vector<std::string>(argv + 1, argv + argc), r.options, error)) {
        std::fprintf(stderr, "vesutarvok: %s\n", error.c_str());
        return 2;
    }
    vesu::desktop::DesktopOptions& book = r.options.book;
    book.assetsDir = "/assets";
    book.dataDir = "/data";  // the browser's storage (IndexedDB), mounted by the page
    DesktopServices::get().setNarrationOnBookClock(book.bookClock);
    DesktopServices::get().setPhotoPrompt("Choose a picture", "Pilih gambar");
    r.host = std::make_unique<vesu::web::WebHost>(r.options);
    if (book.readThrough) r.reader = std::make_unique<vesu::desktop::ReadThrough>(book);
    r.application = vesu::desktop::createApplication(book);
    if (!r.host->start(*r.application, r.reader.get())) return 1;
    emscripten_set_main_loop(onAnimationFrame, 0, 0);
    return 0;
}
