#pragma once

#include "engine/base/Point.h"
#include "engine/base/Rect.h"

namespace vesu {

// 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y);

    [[nodiscard]] Point apply(Point p) const;
    // The axis-aligned box around the transformed rectangle.
    [[nodiscard]] Rect apply(const Rect& r) const;
    // this after other: (this * other)(p) == this(other(p)).
    [[nodiscard]] AffineTransform concat(const AffineTransform& other) const;
    [[nodiscard]] AffineTransform translated(float x, float y) const;
    [[nodiscard]] AffineTransform rotated(float radians) const;
    [[nodiscard]] AffineTransform scaled(float sx, float sy) const;
    // A singular transform inverts to the identity.
    [[nodiscard]] AffineTransform inverted() const;
};

}  // namespace vesu
