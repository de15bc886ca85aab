#pragma once

#include <string>
#include <vector>

namespace vesu::desktop {

// One picture of a set of screenshots, shrunk, beside the others in rows of
// four, each with its name under it: the read-through's contact sheet.
// Any thread (files and pixels only).
class ContactSheet {
public:
    struct Picture {
        std::string path;
        std::string name;
    };
    static constexpr int kColumns = 4;
    static constexpr int kShrink = 4;  // a 1366 x 768 screen becomes 341 x 192

    // False (logged) when a picture cannot be read, there are none, or the
    // sheet cannot be written.
    static bool write(const std::vector<Picture>& pictures, const std::string& path);
};

}  // namespace vesu::desktop
