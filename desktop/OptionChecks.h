#pragma once

#include <string>

#include "desktop/DesktopOptions.h"

namespace vesu::desktop {

// Checks the folders the options name before anything runs, so a bad one is
// refused at once (the program exits 2) rather than found out after a read
// of minutes, or never: the data folder and, for a read-through, its output
// folder must be folders that exist (or can be made) and take a file. A
// relative data folder is made absolute here, once, so the book's own files
// are never looked up through the asset search path. Engine thread, before
// the run.
class OptionChecks {
public:
    // True when every folder is usable; else false and error says which and why.
    [[nodiscard]] static bool prepare(DesktopOptions& options, std::string& error);

    // mkdir -p, then proof that a file can be made in it. False with the
    // reason when the path is not a folder, cannot be made or takes no file.
    [[nodiscard]] static bool isWritableFolder(const std::string& folder, std::string& why);

    // The path made absolute against the working folder; unchanged when it
    // already is, or when the working folder cannot be told.
    [[nodiscard]] static std::string absolute(const std::string& path);
};

}  // namespace vesu::desktop
