#pragma once

#include "engine/gfx/Image.h"
#include "engine/gfx/Vertex.h"

namespace vesu {

// Draws textured triangles into an image on the processor. The grid uses it on
// the software back-end, where SDL maps texels through a division per pixel
// and a warped full-screen grid costs several times more than this.
// Positions are pixels of `target` (origin top-left); u, v (0..1) pick texels of
// `source`, sampled nearest at pixel centres; vertex colours are ignored.
// A pixel belongs to a triangle when its centre lies inside it (centres on a
// shared edge go to exactly one side), so a mesh covers without gaps or seams.
// Texels are composited over what the target holds (straight alpha), in
// triangle order. Any thread that owns the images.
class MeshRasterizer {
public:
    static void draw(const Image& source, const Vertex* vertices, const int* indices, int indexCount, Image& target);
};

}  // namespace vesu
