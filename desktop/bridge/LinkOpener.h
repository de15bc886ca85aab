#pragma once

#include <string>

// Opens web links for the desktop host with the system's opener (xdg-open),
// started directly with the link as its one argument: no shell ever reads
// the link. Only http and https links are opened; anything else (file:,
// javascript:, a bare word, a link with control characters or blanks) is
// refused and logged, since links can come from the network.
// Engine thread only.
class LinkOpener {
public:
    // True when the link would be opened.
    [[nodiscard]] static bool isOpenable(const std::string& url);
    // Starts the opener for the link without waiting for it; false (logged)
    // when the link is refused or the program cannot be started.
    static bool open(const std::string& url);
    // The program started (found on PATH); "" restores xdg-open. Tests point it elsewhere.
    static void setProgram(const std::string& program);
};
