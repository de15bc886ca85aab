#include "engine/render/MeshRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vesu {

namespace {

// A corner in target pixels with its texel coordinates.
struct Corner {
    float x, y, s, t;
};

// An edge from `top` to `bottom` (top.y <= bottom.y). Both triangles sharing
// an edge build it from the same corners in the same order, so they agree on
// every crossing to the last bit and no pixel centre is drawn twice or missed.
struct Edge {
    float x0, y0, slope;
    Edge(const Corner& top, const Corner& bottom)
        : x0(top.x), y0(top.y), slope(bottom.y > top.y ? (bottom.x - top.x) / (bottom.y - top.y) : 0.0f) {}
    [[nodiscard]] float at(float yc) const { return x0 + (yc - y0) * slope; }
};

inline void over(uint8_t* d, const uint8_t* s) {
    const unsigned a = s[3];
    if (a == 255) {
        std::memcpy(d, s, 4);
        return;
    }
    if (a == 0) return;
    const unsigned below = d[3] * (255 - a) / 255;
    const unsigned out = a + below;
    for (int c = 0; c < 3; ++c) d[c] = uint8_t((s[c] * a + d[c] * below) / out);
    d[3] = uint8_t(out);
}

void drawTriangle(const Image& source, Corner a, Corner b, Corner c, Image& target) {
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (!(std::fabs(area) > 1e-6f)) return;
    // Texel coordinates are an affine function of the pixel position.
    const float dsdx = ((b.s - a.s) * (c.y - a.y) - (c.s - a.s) * (b.y - a.y)) / area;
    const float dsdy = ((c.s - a.s) * (b.x - a.x) - (b.s - a.s) * (c.x - a.x)) / area;
    const float dtdx = ((b.t - a.t) * (c.y - a.y) - (c.t - a.t) * (b.y - a.y)) / area;
    const float dtdy = ((c.t - a.t) * (b.x - a.x) - (b.t - a.t) * (c.x - a.x)) / area;
    const Corner origin = a;

    if (b.y < a.y) std::swap(a, b);
    if (c.y < a.y) std::swap(a, c);
    if (c.y < b.y) std::swap(b, c);

    const int width = target.getWidth(), height = target.getHeight();
    const int sw = source.getWidth(), sh = source.getHeight();
    const uint8_t* texels = source.getPixels();
    uint8_t* pixels = target.getPixels();
    const Edge longEdge(a, c), upperEdge(a, b), lowerEdge(b, c);
    const int yFirst = std::max(0, int(std::ceil(a.y - 0.5f)));
    const int yEnd = std::min(height, int(std::ceil(c.y - 0.5f)));
    for (int y = yFirst; y < yEnd; ++y) {
        const float yc = float(y) + 0.5f;
        const float longX = longEdge.at(yc);
        const float shortX = yc < b.y ? upperEdge.at(yc) : lowerEdge.at(yc);
        const float left = std::min(longX, shortX), right = std::max(longX, shortX);
        const int xFirst = std::max(0, int(std::ceil(left - 0.5f)));
        const int xEnd = std::min(width, int(std::ceil(right - 0.5f)));
        if (xFirst >= xEnd) continue;
        const float xc = float(xFirst) + 0.5f;
        const float s0 = origin.s + dsdx * (xc - origin.x) + dsdy * (yc - origin.y);
        const float t0 = origin.t + dtdx * (xc - origin.x) + dtdy * (yc - origin.y);
        const float last = float(xEnd - 1 - xFirst);
        uint8_t* out = pixels + (size_t(y) * size_t(width) + size_t(xFirst)) * 4;
        const float s1 = s0 + dsdx * last, t1 = t0 + dtdx * last;
        // A margin covers the drift of the fixed-point steps over a span.
        constexpr float kMargin = 0.05f;
        const bool inside = std::min(s0, s1) >= kMargin && std::max(s0, s1) < float(sw) - kMargin &&
                            std::min(t0, t1) >= kMargin && std::max(t0, t1) < float(sh) - kMargin;
        if (inside) {
            // The span stays on the picture: step in 16.16 fixed point, no clamping.
            int32_t s = int32_t(s0 * 65536.0f), t = int32_t(t0 * 65536.0f);
            const int32_t ds = int32_t(dsdx * 65536.0f), dt = int32_t(dtdx * 65536.0f);
            for (int x = xFirst; x < xEnd; ++x, out += 4, s += ds, t += dt)
                over(out, texels + (size_t(t >> 16) * size_t(sw) + size_t(s >> 16)) * 4);
            continue;
        }
        float s = s0, t = t0;
        for (int x = xFirst; x < xEnd; ++x, out += 4, s += dsdx, t += dtdx) {
            const int si = std::clamp(int(s), 0, sw - 1);
            const int ti = std::clamp(int(t), 0, sh - 1);
            over(out, texels + (size_t(ti) * size_t(sw) + size_t(si)) * 4);
        }
    }
}

}  // namespace

void MeshRasterizer::draw(const Image& source, const Vertex* vertices, const int* indices, int indexCount,
                          Image& target) {
    if (source.isEmpty() || target.isEmpty() || !vertices || !indices) return;
    const float sw = float(source.getWidth()), sh = float(source.getHeight());
    auto corner = [&](int i) {
        const Vertex& v = vertices[indices[i]];
        return Corner{v.x, v.y, v.u * sw, v.v * sh};
    };
    for (int i = 0; i + 2 < indexCount; i += 3) drawTriangle(source, corner(i), corner(i + 1), corner(i + 2), target);
}

}  // namespace vesu
