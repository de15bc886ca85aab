// Feeds arbitrary polygons and pictures to the software rasterizer: corners
// taken raw from the input's bytes (so NaN, infinities, huge and all but
// flat shapes come up), every blend mode, bilinear and nearest sampling,
// opaque and translucent pictures and targets, and any clip rect. Nothing
// may overflow, crash or read or write out of bounds (run it with the
// sanitizers), and no pixel outside the clip rect may change.
//
// Input: a header of 12 bytes (target width and height, picture width and
// height, the clip rect, flags, the corner count, the outline edges), then
// the corners (8 floats each: x, y, u, v and four colour bytes packed in
// the last), then the picture's texels; missing bytes read as zero.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/gfx/SoftwareRasterizer.h"

namespace {

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    float number() {
        uint8_t bytes[4] = {byte(), byte(), byte(), byte()};
        float value;
        std::memcpy(&value, bytes, 4);
        return value;
    }

private:
    const uint8_t* data_;
    size_t size_, at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vesu;
    Reader in(data, size);
    const int width = 1 + in.byte() % 96, height = 1 + in.byte() % 64;
    const int pictureWidth = 1 + in.byte() % 48, pictureHeight = 1 + in.byte() % 48;
    PixelRect clip;
    clip.x = in.byte() % width;
    clip.y = in.byte() % height;
    clip.width = 1 + in.byte() % (width - clip.x);
    clip.height = 1 + in.byte() % (height - clip.y);
    const uint8_t flags = in.byte();
    const int count = 3 + in.byte() % 2;
    const unsigned smoothEdges = in.byte() & 0xF;
    in.byte();  // spare

    Vertex corners[4];
    for (int k = 0; k < count; ++k) {
        corners[k].x = in.number();
        corners[k].y = in.number();
        corners[k].u = in.number();
        corners[k].v = in.number();
        corners[k].r = in.byte();
        corners[k].g = in.byte();
        corners[k].b = in.byte();
        corners[k].a = in.byte();
    }
    const bool opaqueSource = flags & 4;
    Image picture(pictureWidth, pictureHeight);
    for (int y = 0; y < pictureHeight; ++y)
        for (int x = 0; x < pictureWidth; ++x) {
            const uint8_t r = in.byte(), g = in.byte(), b = in.byte();
            picture.setPixel(x, y, Color4B(r, g, b, opaqueSource ? 255 : in.byte()));
        }

    Image canvas(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) canvas.setPixel(x, y, Color4B(uint8_t(x * 7), uint8_t(y * 13), 90, 200));
    const Image before = canvas;
    const RasterTarget target{&canvas, clip, bool(flags & 1)};
    const RasterSource source{(flags & 2) ? &picture : nullptr, bool(flags & 8), opaqueSource};
    SoftwareRasterizer::drawPolygon(target, source, corners, count, smoothEdges,
                                    (flags & 16) ? BlendMode::Additive : BlendMode::Normal);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool inClip = x >= clip.x && x < clip.x + clip.width && y >= clip.y && y < clip.y + clip.height;
            if (!inClip && !(canvas.getPixel(x, y) == before.getPixel(x, y))) std::abort();
        }
    return 0;
}
