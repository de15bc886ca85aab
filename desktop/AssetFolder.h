#pragma once

#include <string>
#include <vector>

namespace vesu::desktop {

// Where the desktop program finds the book's runtime assets: next to its own
// binary, never through a path fixed at build time, so the same program runs
// from the build tree (build/<flavour>/desktop/vesutarvok beside
// build/<flavour>/assets) and installed (<prefix>/games/vesutarvok beside
// <prefix>/share/vesutarvok/assets). Any thread.
class AssetFolder {
public:
    // The folders looked at for a program in `programFolder`, in order.
    [[nodiscard]] static std::vector<std::string> candidates(const std::string& programFolder);
    // The first candidate that holds the book's assets (its cover's scene
    // file); "" when none does.
    [[nodiscard]] static std::string find(const std::string& programFolder);
    // The folder of the running program's binary (with a trailing slash); ""
    // when the system cannot say.
    [[nodiscard]] static std::string programFolder();
};

}  // namespace vesu::desktop
