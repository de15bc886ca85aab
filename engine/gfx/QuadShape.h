#pragma once

#include <cmath>

#include "engine/gfx/Vertex.h"

namespace vesu {

// Quads whose corners share one colour and whose opposite corners share their
// midpoint (an affine picture of a rectangle: every sprite, layer and particle)
// are drawn as one polygon with four anti-aliased sides; others as two triangles.
inline bool uniformColour(const Vertex* c) {
    for (int i = 1; i < 4; ++i)
        if (c[i].r != c[0].r || c[i].g != c[0].g || c[i].b != c[0].b || c[i].a != c[0].a) return false;
    return true;
}

inline bool isParallelogram(const Vertex* c) {
    constexpr float kPixel = 1e-3f, kTexel = 1e-5f;
    return std::fabs(c[0].x + c[2].x - c[1].x - c[3].x) < kPixel &&
           std::fabs(c[0].y + c[2].y - c[1].y - c[3].y) < kPixel &&
           std::fabs(c[0].u + c[2].u - c[1].u - c[3].u) < kTexel &&
           std::fabs(c[0].v + c[2].v - c[1].v - c[3].v) < kTexel;
}

// The outline edges of the two triangles a quad splits into: (0, 1, 2) keeps
// the quad's edges 0-1 and 1-2, (0, 2, 3) its edges 2-3 and 3-0.
constexpr unsigned kFirstHalfOutline = 0x3, kSecondHalfOutline = 0x6;

}  // namespace vesu
