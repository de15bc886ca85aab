#pragma once

#include <cstdint>

#include "engine/gfx/BlendMode.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/PixelRect.h"
#include "engine/gfx/Vertex.h"

namespace vesu {

// Where the rasterizer draws: an RGBA image (see Image) and the clip inside it.
// `opaque` targets keep alpha 255 everywhere (an opaque render target).
struct RasterTarget {
    Image* image = nullptr;
    PixelRect clip;  // already within the image
    bool opaque = false;
};

// What it samples: an RGBA image (null: untextured, the vertex colour alone).
// `opaque` sources are known to hold alpha 255 everywhere.
struct RasterSource {
    const Image* image = nullptr;
    bool smooth = true;
    bool opaque = false;
};

// The software back-end's drawing: convex polygons (triangles, and quads
// whose texture mapping is affine) into an RGBA image, with the same blend
// equations as BlendMode. Texels are sampled bilinearly at pixel centres
// (clamped to the picture's edge, as a graphics card samples a texture),
// or nearest for a source that is not smooth. Edges flagged smooth are
// anti-aliased by the pixel's coverage, estimated from its centre's distance
// to the edge; the other edges split pixels by their centres, so the
// triangles of a mesh meet without gaps, overlaps or seams. Spans are clipped
// to the target; a span that maps texels one to one onto pixels is copied
// (or blended) without filtering, and opaque copies are plain memory copies.
// Any thread that owns the images.
class SoftwareRasterizer {
public:
    // `count` 3 or 4 corners going round a convex polygon, in either winding.
    // Texture coordinates and colours are interpolated from the first three
    // corners, so a quad must be a parallelogram in x, y, u, v and colour
    // (every sprite is). Bit k of `smoothEdges` marks the edge from corner k to
    // corner k + 1 (wrapping) as an outline edge to anti-alias.
    static void drawPolygon(const RasterTarget& target, const RasterSource& source, const Vertex* corners, int count,
                            unsigned smoothEdges, BlendMode mode);
    // Every pixel of the image set to `color` (an opaque target keeps alpha 255).
    static void clear(Image& image, Color4B color, bool opaque);
};

}  // namespace vesu
