/*
 * A width and height pair that starts at 0 by 0; equality compares the floats exactly, with no
 * tolerance for rounding.
 */
#pragma once

namespace vesu {

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr bool operator==(Size o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(Size o) const { return !(*this == o); }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

}  // namespace vesu
