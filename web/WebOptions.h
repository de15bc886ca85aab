#pragma once

#include <string>
#include <vector>

#include "desktop/DesktopOptions.h"

namespace vesu::web {

// What the page asked of the book, from its address's parameters (the page's
// script turns each known "?key=value" into "--key value"):
//   --language en|id          chosen as by the reader (the page passes the browser's language on a first visit)
//   --catalogue-url URL       the catalogue server (the page passes its own origin)
//   --scene NAME              opened after the splash in place of the cover (Library, Page0 ...)
//   --stop-at N               the book runs on a fixed 1/60 s step and stops drawing after frame N
//   --read-through LANG-TURN  the reading bot reads the book ("en-curl", "id-button" ...), on the book's clock
struct WebOptions {
    desktop::DesktopOptions book;  // the book's own settings, as the desktop host takes them
    int stopAtFrame = 0;           // 0: run on the real clock without end
    bool readThrough = false;

    [[nodiscard]] bool isFixedStep() const { return stopAtFrame > 0 || readThrough; }
};

// Parses the page's arguments. Returns false with a reason in `error` for an
// unknown flag or a bad value.
bool parseWebOptions(const std::vector<std::string>& args, WebOptions& options, std::string& error);

}  // namespace vesu::web
