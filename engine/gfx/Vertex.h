#pragma once

#include <cstdint>

namespace vesu {

// One corner of a triangle as the renderer takes it.
// x, y: pixels of the current target, origin at its top-left corner, y down.
// u, v: texture coordinates 0..1, (0, 0) the top-left texel of the picture
//       (for a render target: the top-left of what was drawn into it).
// r, g, b, a: multiplies the texel (or is the colour when untextured),
//       straight alpha.
struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

}  // namespace vesu
