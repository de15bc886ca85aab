#pragma once

#include "engine/base/Point.h"
#include "engine/base/Size.h"

namespace vesu {

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}

    [[nodiscard]] float getMinX() const { return origin.x; }
    [[nodiscard]] float getMaxX() const { return origin.x + size.width; }
    [[nodiscard]] float getMidX() const { return origin.x + size.width / 2.0f; }
    [[nodiscard]] float getMinY() const { return origin.y; }
    [[nodiscard]] float getMaxY() const { return origin.y + size.height; }
    [[nodiscard]] float getMidY() const { return origin.y + size.height / 2.0f; }

    // Points on the edges count as inside.
    [[nodiscard]] bool containsPoint(Point p) const;
    // Rectangles that only touch along an edge intersect.
    [[nodiscard]] bool intersectsRect(const Rect& other) const;
    // The smallest rectangle holding both.
    [[nodiscard]] Rect unionWith(const Rect& other) const;

    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

}  // namespace vesu
