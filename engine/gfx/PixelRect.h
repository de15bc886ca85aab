#pragma once

namespace vesu {

// Whole-pixel sizes and rectangles of render targets and windows,
// origin top-left, y down.
struct PixelSize {
    int width = 0;
    int height = 0;

    constexpr bool operator==(PixelSize o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(PixelSize o) const { return !(*this == o); }
};

struct PixelRect {
    int x = 0, y = 0;
    int width = 0, height = 0;
};

}  // namespace vesu
