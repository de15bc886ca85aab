#include "engine/gfx/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/gfx/PixelOps.h"

namespace vesu {

using pixels::blendNormal;
using pixels::load;
using pixels::mix;
using pixels::modulate;
using pixels::mul255;
using pixels::putPlain;
using pixels::store;

namespace {

inline void fillWords(uint8_t* out, size_t n, uint32_t word) {
    for (size_t i = 0; i < n; ++i) store(out + i * 4, word);
}

// A source word (vertex colour applied) drawn with `mode` on a pixel covered by `coverage`.
inline void put(uint8_t* out, uint32_t source, unsigned coverage, BlendMode mode) {
    if (mode == BlendMode::Normal) {
        store(out, blendNormal(load(out), source, coverage));
        return;
    }
    // Additive: the colour scaled by its alpha, added with each channel held at 255; alpha kept.
    const unsigned a = mul255(source >> 24, coverage);
    if (a == 0) return;
    const uint32_t d = load(out), scaled = mix(0, source & 0x00FFFFFFu, a + (a >> 7));
    uint32_t rb = (d & 0x00FF00FFu) + (scaled & 0x00FF00FFu);
    rb |= (rb & 0x01000100u) - ((rb & 0x01000100u) >> 8);
    const uint32_t g = std::min(0xFF00u, (d & 0xFF00u) + (scaled & 0xFF00u));
    store(out, (rb & 0x00FF00FFu) | g | (d & 0xFF000000u));
}

// `v` held within [lo, hi], NaN taken as lo: the result always converts to an int.
inline float within(float v, float lo, float hi) { return v > lo ? (v < hi ? v : hi) : lo; }

// Rounding without a library call (the baseline x86-64 has no rounding
// instruction); values are held within +-1e8 first, so the casts cannot overflow.
inline float held(float v) { return within(v, -1.0e8f, 1.0e8f); }
inline int floorInt(float v) {
    v = held(v);
    const int i = int(v);
    return i - (float(i) > v ? 1 : 0);
}
inline int ceilInt(float v) {
    v = held(v);
    const int i = int(v);
    return i + (float(i) < v ? 1 : 0);
}
inline int roundInt(float v) { return floorInt(v + 0.5f); }

// An attribute that is affine over the polygon: value at a reference corner and its gradient.
struct Plane {
    float at0 = 0, dx = 0, dy = 0, x0 = 0, y0 = 0;
    [[nodiscard]] float at(float x, float y) const { return at0 + dx * (x - x0) + dy * (y - y0); }
    [[nodiscard]] bool finite() const {
        return std::isfinite(at0) && std::isfinite(dx) && std::isfinite(dy) && std::isfinite(x0) && std::isfinite(y0);
    }
};

// An attribute stepped along a span in 16.16 fixed point: its value at the
// first pixel and its step. Made only when every value its accumulator takes,
// up to the step past the span's last pixel, is representable.
struct FixedRun {
    int32_t start = 0, step = 0;
};
constexpr double kFixedLimit = 2147483647.0 - 131072.0;  // room for the rounding of start and step
inline bool fixedRun(float start, float step, int n, FixedRun& run) {
    const double a = double(start) * 65536.0, d = double(step) * 65536.0, b = a + d * double(n);
    // Written so that NaN fails as well.
    if (!(std::fabs(a) < kFixedLimit && std::fabs(b) < kFixedLimit && std::fabs(d) < kFixedLimit)) return false;
    const auto whole = int64_t(a);
    run.start = int32_t(whole - (double(whole) > a ? 1 : 0));
    run.step = int32_t(d);
    return true;
}

// Solves both gradients from the edge vectors out of corner 0. `area` must be the cross product of
// those same vectors and not zero; its sign follows the winding and cancels out. Corners (0,0),
// (10,0), (0,10) with values 0, 20, 0 give an area of 100, dx = 20 * 10 / 100 = 2 and dy = 0.
Plane planeThrough(const Vertex* c, float f0, float f1, float f2, float area) {
    const float e1x = c[1].x - c[0].x, e1y = c[1].y - c[0].y;
    const float e2x = c[2].x - c[0].x, e2y = c[2].y - c[0].y;
    Plane p;
    p.at0 = f0;
    p.x0 = c[0].x;
    p.y0 = c[0].y;
    p.dx = ((f1 - f0) * e2y - (f2 - f0) * e1y) / area;
    p.dy = ((f2 - f0) * e1x - (f1 - f0) * e2x) / area;
    return p;
}

// Everything a span needs to colour its pixels.
struct Paint {
    const uint8_t* texels = nullptr;  // null: untextured
    int sw = 0, sh = 0;
    bool smooth = true;
    bool sourceOpaque = false;
    BlendMode mode = BlendMode::Normal;
    Plane s, t;
    bool uniform = true;
    uint8_t colour[4] = {255, 255, 255, 255};
    Plane channel[4];
    // Texels map one to one onto pixels up to a translation (checked per span).
    bool unitScale = false;
    class AcrossRows* across = nullptr;  // with SSE2: rows mixed across, kept while the polygon is drawn
};

constexpr float kOneToOne = 0.004f;  // under a 256th of a texel: filtering would not show

// The colour of a span, stepped in 16.16 fixed point when it varies.
struct SpanColour {
    int32_t c[4] = {0, 0, 0, 0};
    int32_t d[4] = {0, 0, 0, 0};
    bool varies = false;
    uint8_t fixed[4] = {255, 255, 255, 255};

    SpanColour(const Paint& p, float xc, float yc) {
        varies = !p.uniform;
        if (!varies) {
            std::memcpy(fixed, p.colour, 4);
            return;
        }
        for (int k = 0; k < 4; ++k) {
            c[k] = int32_t(within(p.channel[k].at(xc, yc), -512.0f, 768.0f) * 65536.0f);
            d[k] = int32_t(within(p.channel[k].dx, -512.0f, 512.0f) * 65536.0f);
        }
    }
    // True when stepping `n` pixels (and one step past them) keeps every channel representable.
    [[nodiscard]] bool fits(int n) const {
        if (!varies) return true;
        for (int k = 0; k < 4; ++k)
            if (std::llabs(int64_t(c[k]) + int64_t(d[k]) * (int64_t(n) + 1)) > int64_t(kFixedLimit)) return false;
        return true;
    }
    // The colour as an RGBA word.
    [[nodiscard]] uint32_t current() const {
        uint32_t word = 0;
        for (int k = 0; k < 4; ++k) word |= (varies ? uint32_t(std::clamp(c[k] >> 16, 0, 255)) : fixed[k]) << (8 * k);
        return word;
    }
    void step() {
        if (varies)
            for (int k = 0; k < 4; ++k) c[k] += d[k];
    }
    // `k` steps at once (within the span that fits).
    void advance(int k) {
        if (varies)
            for (int i = 0; i < 4; ++i) c[i] += d[i] * k;
    }
};

inline void emit(uint8_t* out, uint32_t texel, uint32_t colour, unsigned coverage, const Paint& p) {
    if (p.sourceOpaque) texel |= 0xFF000000u;
    put(out, colour == 0xFFFFFFFFu ? texel : modulate(texel, colour), coverage, p.mode);
}

// One pixel centred at (xc, yc), in floating point with no span set-up and
// every tap clamped: the outline's partly covered pixels, and the spans whose
// steps fixed point cannot hold (each value is held within range, whatever
// the polygon).
void paintPixelAt(const Paint& p, uint8_t* out, float xc, float yc, unsigned coverage) {
    uint32_t colour = 0;
    for (int k = 0; k < 4; ++k)
        colour |= (p.uniform ? p.colour[k] : uint32_t(std::clamp(roundInt(p.channel[k].at(xc, yc)), 0, 255))) << (8 * k);
    uint32_t texel = 0x00FFFFFFu;
    if (p.texels) {
        const int maxX = p.sw - 1, maxY = p.sh - 1;
        const float shift = p.smooth ? 0.5f : 0.0f;
        const float s = within(p.s.at(xc, yc) - shift, -1.0f, float(p.sw));
        const float t = within(p.t.at(xc, yc) - shift, -1.0f, float(p.sh));
        const int ix = floorInt(s), iy = floorInt(t);
        auto at = [&](int i, int j) {
            return load(p.texels + (size_t(std::clamp(j, 0, maxY)) * size_t(p.sw) + size_t(std::clamp(i, 0, maxX))) * 4);
        };
        if (p.smooth) {
            const uint32_t fx = uint32_t((s - float(ix)) * 256.0f), fy = uint32_t((t - float(iy)) * 256.0f);
            texel = pixels::bilinearWords(at(ix, iy), at(ix + 1, iy), at(ix, iy + 1), at(ix + 1, iy + 1), fx, fy);
        } else {
            texel = at(ix, iy);
        }
    } else {
        texel = colour | 0xFF000000u;
        colour |= 0x00FFFFFFu;
    }
    emit(out, texel, colour, coverage, p);
}

#if defined(__SSE2__)
// SpanColour two pixels at a time, in 16-bit lanes (see pixels::widen).
class LaneColour {
public:
    explicit LaneColour(const SpanColour& colour) : varies_(colour.varies) {
        if (!varies_) {
            const __m128i word = _mm_cvtsi32_si128(int(colour.current()));
            fixed_ = _mm_unpacklo_epi8(_mm_unpacklo_epi32(word, word), _mm_setzero_si128());
            return;
        }
        c_ = _mm_setr_epi32(colour.c[0], colour.c[1], colour.c[2], colour.c[3]);
        d_ = _mm_setr_epi32(colour.d[0], colour.d[1], colour.d[2], colour.d[3]);
    }
    // The next two pixels' colours, and a step past them.
    __m128i pair() {
        if (!varies_) return fixed_;
        const __m128i first = c_, second = _mm_add_epi32(c_, d_);
        c_ = _mm_add_epi32(second, d_);
        return held(_mm_packs_epi32(_mm_srai_epi32(first, 16), _mm_srai_epi32(second, 16)));
    }
    // The next pixel's colour (low lanes) and a step past it.
    __m128i one() {
        if (!varies_) return fixed_;
        const __m128i first = c_;
        c_ = _mm_add_epi32(c_, d_);
        const __m128i lanes = _mm_srai_epi32(first, 16);
        return held(_mm_packs_epi32(lanes, lanes));
    }

private:
    static __m128i held(__m128i lanes) {
        return _mm_min_epi16(_mm_max_epi16(lanes, _mm_setzero_si128()), _mm_set1_epi16(255));
    }

    bool varies_;
    __m128i fixed_ = _mm_setzero_si128(), c_ = _mm_setzero_si128(), d_ = _mm_setzero_si128();
};
#endif

// Texels of a span, one after the other: `next()` as a word and, with SSE2,
// `next16()` in the four low 16-bit lanes.
struct WhiteTexels {
    uint32_t next() { return 0xFFFFFFFFu; }
#if defined(__SSE2__)
    __m128i next16() { return _mm_set1_epi16(255); }
    __m128i pair16() { return _mm_set1_epi16(255); }
#endif
};

struct RowTexels {
    const uint8_t* in;
    uint32_t next() {
        const uint32_t texel = load(in);
        in += 4;
        return texel;
    }
#if defined(__SSE2__)
    __m128i next16() { return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(next())), _mm_setzero_si128()); }
    __m128i pair16() {
        uint64_t two;
        std::memcpy(&two, in, 8);
        in += 8;
        return pixels::widen(two);
    }
#endif
};

// Draws `n` texels with the span's colour and coverage: with SSE2, two
// pixels at a time when drawing Normal (the same bytes as emit gives).
template <class Texels>
void blendSpan(const Paint& p, uint8_t* out, int n, Texels texels, const SpanColour& colour, unsigned coverage) {
#if defined(__SSE2__)
    if (p.mode == BlendMode::Normal) {
        LaneColour lanes(colour);
        const __m128i cover = _mm_set1_epi16(short(coverage));
        const __m128i alpha = p.sourceOpaque ? _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0) : _mm_setzero_si128();
        int i = 0;
        for (; i + 2 <= n; i += 2, out += 8) {
            const __m128i source = _mm_or_si128(texels.pair16(), alpha);
            uint64_t dest;
            std::memcpy(&dest, out, 8);
            const uint64_t blended =
                pixels::narrow(pixels::blendNormalLanes(pixels::widen(dest), pixels::mul255Lanes(source, lanes.pair()), cover));
            std::memcpy(out, &blended, 8);
        }
        if (i < n) {
            const __m128i source = _mm_or_si128(texels.next16(), alpha);
            const __m128i blended =
                pixels::blendNormalLanes(pixels::widen(load(out)), pixels::mul255Lanes(source, lanes.one()), cover);
            store(out, uint32_t(pixels::narrow(blended)));
        }
        return;
    }
#endif
    SpanColour stepped = colour;
    for (int i = 0; i < n; ++i, out += 4, stepped.step()) emit(out, texels.next(), stepped.current(), coverage, p);
}

// A span pixel by pixel: for the spans whose steps fixed point cannot hold
// (a polygon all but flat, whose gradients are huge).
void paintEachPixel(const Paint& p, uint8_t* out, int n, float xc, float yc, unsigned coverage) {
    for (int i = 0; i < n; ++i) paintPixelAt(p, out + size_t(i) * 4, xc + float(i), yc, coverage);
}

void paintUntextured(const Paint& p, uint8_t* out, int n, float xc, float yc, unsigned coverage) {
    SpanColour colour(p, xc, yc);
    if (!colour.fits(n)) {
        paintEachPixel(p, out, n, xc, yc, coverage);
        return;
    }
    if (!colour.varies && coverage == 255 && p.colour[3] == 255 && p.mode == BlendMode::Normal) {
        const uint32_t word = uint32_t(p.colour[0]) | uint32_t(p.colour[1]) << 8 | uint32_t(p.colour[2]) << 16 |
                              0xFF000000u;
        fillWords(out, size_t(n), word);
        return;
    }
    blendSpan(p, out, n, WhiteTexels(), colour, coverage);
}

// A span whose texels need no colour, coverage or vertex alpha: drawn Normal
// with the texel's own alpha.
inline bool isPlain(const Paint& p, unsigned coverage) {
    return p.uniform && coverage == 255 && p.mode == BlendMode::Normal && p.colour[0] == 255 && p.colour[1] == 255 &&
           p.colour[2] == 255 && p.colour[3] == 255;
}

// Texels copied one to one from row `ty`, column `tx` on. True if it applied.
// Bilinear texels map one to one where the pixel centres fall on texel
// centres; nearest ones wherever every pixel of the span samples the texel
// one on from its neighbour's (no centre within drift of a texel's edge).
bool paintOneToOne(const Paint& p, uint8_t* out, int n, float xc, float yc, float s, float t, unsigned coverage) {
    int ix = 0, iy = 0;
    if (p.smooth) {
        const float fx = s - 0.5f, fy = t - 0.5f;
        ix = roundInt(fx);
        iy = roundInt(fy);
        const float drift = (std::fabs(p.s.dx - 1.0f) + std::fabs(p.t.dx)) * float(n);
        if (std::fabs(fx - float(ix)) + std::fabs(fy - float(iy)) + drift > kOneToOne) return false;
    } else {
        ix = floorInt(s);
        iy = floorInt(t);
        const float inS = s - float(ix), inT = t - float(iy);
        const float driftS = std::fabs(p.s.dx - 1.0f) * float(n) + kOneToOne, driftT = std::fabs(p.t.dx) * float(n) + kOneToOne;
        if (inS < driftS || inS > 1.0f - driftS || inT < driftT || inT > 1.0f - driftT) return false;
    }
    if (ix < 0 || iy < 0 || ix + n > p.sw || iy >= p.sh) return false;
    const uint8_t* in = p.texels + (size_t(iy) * size_t(p.sw) + size_t(ix)) * 4;
    if (isPlain(p, coverage)) {
        if (p.sourceOpaque) {
            std::memcpy(out, in, size_t(n) * 4);
            return true;
        }
        // A captured page is mostly opaque: its opaque stretches are copied whole.
        pixels::putPlainRow(out, in, size_t(n));
        return true;
    }
    blendSpan(p, out, n, RowTexels{in}, SpanColour(p, xc, yc), coverage);
    return true;
}

// Texels sampled along a span from 16.16 fixed-point s, t, stepping ds, dt:
// bilinear (Smooth) or nearest, every tap clamped to the picture (Clamp) or
// known to lie inside it.
// (The picture's fields are copied in, so that the loops keep them in
// registers rather than reading them again after every store.)
template <bool Smooth, bool Clamp>
struct SampledTexels {
    const uint8_t* texels;
    int sw, sh;
    int32_t s, t, ds, dt;

    SampledTexels(const Paint& p, int32_t s0, int32_t t0, int32_t dsdx, int32_t dtdx)
        : texels(p.texels), sw(p.sw), sh(p.sh), s(s0), t(t0), ds(dsdx), dt(dtdx) {}

    // Where the next sample lies: its two rows, its column and the next one,
    // and its fractions.
    struct Tap {
        const uint8_t* row0;
        const uint8_t* row1;
        int x, x1;
        uint32_t fx, fy;
    };
    // The next sample's tap; a step past it.
    Tap tap() {
        const size_t stride = size_t(sw) * 4;
        int x = s >> 16, y = t >> 16, x1 = x + 1, y1 = y + 1;
        if (Clamp) {
            x1 = std::clamp(x1, 0, sw - 1);
            y1 = std::clamp(y1, 0, sh - 1);
            x = std::clamp(x, 0, sw - 1);
            y = std::clamp(y, 0, sh - 1);
        }
        const Tap at{texels + size_t(y) * stride, texels + size_t(y1) * stride, x, x1, uint32_t(s >> 8) & 0xFF,
                     uint32_t(t >> 8) & 0xFF};
        s += ds;
        t += dt;
        return at;
    }
    uint32_t next() {
        const Tap at = tap();
        if (!Smooth) return load(at.row0 + size_t(at.x) * 4);
        if (Clamp)
            return pixels::bilinearWords(load(at.row0 + size_t(at.x) * 4), load(at.row0 + size_t(at.x1) * 4),
                                         load(at.row1 + size_t(at.x) * 4), load(at.row1 + size_t(at.x1) * 4), at.fx,
                                         at.fy);
        return pixels::bilinearInside(at.row0, at.row1, size_t(at.x), at.fx, at.fy);
    }
#if defined(__SSE2__)
    __m128i next16() {
        if (!Smooth || Clamp) return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(next())), _mm_setzero_si128());
        const Tap at = tap();
        return pixels::bilinearInside16(at.row0, at.row1, size_t(at.x), at.fx, at.fy);
    }
    // The next two texels: the first in the low lanes, the second in the high ones.
    __m128i pair16() {
        if (!Smooth || Clamp) {
            const __m128i first = next16();  // in order: arguments may be evaluated either way
            return _mm_unpacklo_epi64(first, next16());
        }
        const Tap a = tap();
        const Tap b = tap();
        return pixels::bilinearPairInside16(a.row0, a.row1, size_t(a.x), a.fx, a.fy, b.row0, b.row1, size_t(b.x),
                                            b.fx, b.fy);
    }
#endif
};

#if defined(__SSE2__)
// Bilinear texels of an upright span whose samples lie on one row of texels
// (fy 0: the mix down leaves them as they are), so only that row is read.
// With `Phased` it steps a whole texel or exactly half of one per pixel (a
// picture drawn at unit scale off the pixel grid, or at twice its size): the
// fractions repeat every two pixels, so both pixels' weights are set once
// for the span, and pixels 2j and 2j + 1 sample columns a + j * step and
// b + j * step. Every tap inside the picture; bit for bit SampledTexels.
// AcrossRows mixes the rows of the other upright spans with it.
template <bool Phased>
struct OneRowTexels {
    const uint8_t* row;
    int32_t s, ds;
    size_t a = 0, b = 0, step = 0;
    __m128i wa = _mm_setzero_si128(), wb = _mm_setzero_si128();
    bool odd = false;  // the next pixel is the second of its pair

    // `s`, `t`, `ds` as SampledTexels takes them (with Phased, ds is 65536 or 32768).
    OneRowTexels(const Paint& p, int32_t s0, int32_t t, int32_t dsdx) : s(s0), ds(dsdx) {
        row = p.texels + size_t(t >> 16) * size_t(p.sw) * 4;
        if (Phased) {
            a = size_t(s >> 16);
            b = size_t((s + ds) >> 16);
            step = ds == 65536 ? 2 : 1;
            wa = pixels::weightLanes(uint32_t(s >> 8) & 0xFF);
            wb = pixels::weightLanes(uint32_t((s + ds) >> 8) & 0xFF);
        }
    }
    // The next two pixels (taken from the span's start two at a time).
    __m128i pair16() {
        if (!Phased) {
            const size_t x = size_t(s >> 16);
            const __m128i w = pixels::weightLanes(uint32_t(s >> 8) & 0xFF);
            s += ds;
            const size_t nextX = size_t(s >> 16);
            const __m128i nextW = pixels::weightLanes(uint32_t(s >> 8) & 0xFF);
            s += ds;
            return pixels::bilinearPairAcross16(row, x, w, nextX, nextW);
        }
        const __m128i two = pixels::bilinearPairAcross16(row, a, wa, b, wb);
        a += step;
        b += step;
        return two;
    }
    // The next pixel alone, in the low lanes.
    __m128i next16() {
        if (!Phased) {
            const size_t x = size_t(s >> 16);
            const __m128i w = pixels::weightLanes(uint32_t(s >> 8) & 0xFF);
            s += ds;
            return pixels::bilinearPairAcross16(row, x, w, x, w);
        }
        // One sample alone: the other pixel's taps may lie past the span's end.
        odd = !odd;
        if (odd) return pixels::bilinearPairAcross16(row, a, wa, a, wa);
        const __m128i second = pixels::bilinearPairAcross16(row, b, wb, b, wb);
        a += step;
        b += step;
        return second;
    }
    uint32_t next() { return uint32_t(pixels::narrow(next16())); }
};

// Whether a span's steps are OneRowTexels' phased ones.
inline bool phased(int32_t ds) { return ds == 65536 || ds == 32768; }

// Texel rows mixed across (bilinear's first step, 16-bit lanes, four a
// pixel) for a span, kept while one polygon is drawn: an upright picture
// samples each texel row for two rows of pixels (the bottom row of one and
// the top row of the next), so each is mixed across once. Two rows are kept,
// the one used longest ago replaced. One per thread, emptied for each polygon.
class AcrossRows {
public:
    static AcrossRows& forThisThread() {
        static thread_local AcrossRows rows;
        return rows;
    }
    void forget() {
        for (Row& row : rows_) row.n = 0;
        taps_.n = 0;
    }
    // Texel row `r` mixed across for the span's `n` pixels from `s`, stepping `ds`.
    const uint16_t* row(const Paint& p, int r, int32_t s, int32_t ds, int n) {
        for (int k = 0; k < 2; ++k) {
            Row& row = rows_[k];
            if (row.n >= n && row.r == r && row.s == s && row.ds == ds) {
                older_ = 1 - k;
                return row.lanes.data();
            }
        }
        Row& row = rows_[older_];
        older_ = 1 - older_;
        row.r = r;
        row.s = s;
        row.ds = ds;
        row.n = n;
        if (row.lanes.size() < size_t(n + 1) * 4) row.lanes.resize(size_t(n + 1) * 4);
        const int32_t t = int32_t(uint32_t(r) << 16);  // fy 0: across alone
        if (phased(ds))
            fill(OneRowTexels<true>(p, s, t, ds), row.lanes.data(), n);
        else
            fillFromTaps(p.texels + size_t(r) * size_t(p.sw) * 4, tapsFor(s, ds, n), row.lanes.data(), n);
        return row.lanes.data();
    }

private:
    struct Row {
        int r = 0, n = 0;
        int32_t s = 0, ds = 0;
        std::vector<uint16_t> lanes;
    };
    // Each pixel's column and weights across: the same for every row of an upright polygon.
    struct Taps {
        int n = 0;
        int32_t s = 0, ds = 0;
        std::vector<size_t> columns;
        struct Weights {
            __m128i lanes;
        };
        std::vector<Weights> weights;
    };
    const Taps& tapsFor(int32_t s, int32_t ds, int n) {
        if (taps_.n >= n && taps_.s == s && taps_.ds == ds) return taps_;
        taps_.n = n;
        taps_.s = s;
        taps_.ds = ds;
        taps_.columns.resize(size_t(n));
        taps_.weights.resize(size_t(n));
        for (int i = 0; i < n; ++i, s += ds) {
            taps_.columns[size_t(i)] = size_t(s >> 16);
            taps_.weights[size_t(i)].lanes = pixels::weightLanes(uint32_t(s >> 8) & 0xFF);
        }
        return taps_;
    }
    static void fillFromTaps(const uint8_t* texels, const Taps& taps, uint16_t* lanes, int n) {
        const size_t* x = taps.columns.data();
        const Taps::Weights* w = taps.weights.data();
        int i = 0;
        for (; i + 2 <= n; i += 2)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes + size_t(i) * 4),
                             pixels::bilinearPairAcross16(texels, x[i], w[i].lanes, x[i + 1], w[i + 1].lanes));
        if (i < n)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(lanes + size_t(i) * 4),
                             pixels::bilinearPairAcross16(texels, x[i], w[i].lanes, x[i], w[i].lanes));
    }
    template <class Texels>
    static void fill(Texels texels, uint16_t* lanes, int n) {
        int i = 0;
        for (; i + 2 <= n; i += 2) _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes + size_t(i) * 4), texels.pair16());
        if (i < n) _mm_storel_epi64(reinterpret_cast<__m128i*>(lanes + size_t(i) * 4), texels.next16());
    }
    Row rows_[2];
    int older_ = 0;
    Taps taps_;
};

// Bilinear texels of an upright span from its two texel rows mixed across
// (AcrossRows): only the mix down is left per pixel. Bit for bit SampledTexels.
struct MixedRowTexels {
    const uint16_t* top;
    const uint16_t* bottom;
    __m128i up, down;

    MixedRowTexels(const Paint& p, int32_t s, int32_t t, int32_t ds, int n) {
        top = p.across->row(p, t >> 16, s, ds, n);
        bottom = p.across->row(p, (t >> 16) + 1, s, ds, n);
        // (Two rows are kept: asking for the bottom one cannot have replaced the top one.)
        const __m128i wy = pixels::weightLanes(uint32_t(t >> 8) & 0xFF);
        up = _mm_unpacklo_epi64(wy, wy);
        down = _mm_unpackhi_epi64(wy, wy);
    }
    __m128i pair16() {
        const __m128i result = down16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom)));
        top += 8;
        bottom += 8;
        return result;
    }
    __m128i next16() {
        const __m128i result = down16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)),
                                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)));
        top += 4;
        bottom += 4;
        return result;
    }
    uint32_t next() { return uint32_t(pixels::narrow(next16())); }

private:
    [[nodiscard]] __m128i down16(__m128i tops, __m128i bottoms) const {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(tops, up), _mm_mullo_epi16(bottoms, down)),
                                            _mm_set1_epi16(128)),
                              8);
    }
};
#endif

// A span's texels drawn: with no colour, coverage or vertex alpha, each
// texel over the pixel by its own alpha (two at a time, whole where both are
// opaque); else blended by blendSpan.
template <class Texels>
void drawSampled(const Paint& p, uint8_t* out, int n, Texels texels, const SpanColour& colour, unsigned coverage) {
    if (!isPlain(p, coverage)) {
        blendSpan(p, out, n, texels, colour, coverage);
        return;
    }
    const bool sourceOpaque = p.sourceOpaque;
    int i = 0;
#if defined(__SSE2__)
    constexpr uint64_t kOpaque = 0xFF000000FF000000ull;
    for (; i + 2 <= n; i += 2, out += 8) {
        const uint64_t two = pixels::narrow(texels.pair16());
        if (sourceOpaque || (two & kOpaque) == kOpaque) {
            const uint64_t opaque = two | kOpaque;
            std::memcpy(out, &opaque, 8);
        } else {
            putPlain(out, uint32_t(two), false);
            putPlain(out + 4, uint32_t(two >> 32), false);
        }
    }
#endif
    for (; i < n; ++i, out += 4) putPlain(out, texels.next(), sourceOpaque);
}

template <bool Smooth, bool Clamp>
void sampleSpan(const Paint& p, uint8_t* out, int n, int32_t s, int32_t t, int32_t ds, int32_t dt,
                const SpanColour& colour, unsigned coverage) {
    drawSampled(p, out, n, SampledTexels<Smooth, Clamp>(p, s, t, ds, dt), colour, coverage);
}

// Narrows [lo, hi) to the pixels i whose sample start + i * step has both
// its taps' columns (or rows), v >> 16 and one past it with `reach`, inside
// the picture: 0 <= start + i * step <= top.
void narrowToInside(const FixedRun& run, int size, int reach, int& lo, int& hi) {
    if (lo >= hi) return;
    const int64_t start = run.start, step = run.step, top = (int64_t(size - reach) << 16) - 1;
    // The pixels inside form one run; most spans lose at most a pixel or two
    // at each end (a sprite's edge pixel, whose outer tap clamps).
    auto inside = [&](int i) {
        const int64_t v = start + step * i;
        return v >= 0 && v <= top;
    };
    if (inside(lo) && inside(hi - 1)) return;  // most spans
    for (int k = 0; k < 3 && lo < hi && !inside(lo); ++k) ++lo;
    for (int k = 0; k < 3 && lo < hi && !inside(hi - 1); ++k) --hi;
    if (lo >= hi || (inside(lo) && inside(hi - 1))) return;
    if (step == 0) {
        hi = lo;
        return;
    }
    auto floorDiv = [](int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); };
    int64_t from = 0, to = 0;  // the range of i, both included
    if (step > 0) {
        from = -floorDiv(start, step);
        to = floorDiv(top - start, step);
    } else {
        from = -floorDiv(top - start, -step);
        to = floorDiv(start, -step);
    }
    lo = int(std::clamp<int64_t>(from, lo, hi));
    hi = int(std::clamp<int64_t>(to + 1, lo, hi));
}

// Pixels [from, to) of a span, their accumulators stepped on to `from`:
// `inside` when every tap lies inside the picture.
void sampleSpanPart(const Paint& p, uint8_t* out, int from, int to, const FixedRun& sRun, const FixedRun& tRun,
                    const SpanColour& spanColour, unsigned coverage, bool inside) {
    const int n = to - from;
    out += size_t(from) * 4;
    const auto fs = int32_t(sRun.start + int64_t(sRun.step) * from), ft = int32_t(tRun.start + int64_t(tRun.step) * from);
    const int32_t ds = sRun.step, dt = tRun.step;
    SpanColour stepped = spanColour;
    if (from > 0) stepped.advance(from);
    const SpanColour& colour = from > 0 ? stepped : spanColour;
    if (p.smooth) {
#if defined(__SSE2__)
        if (inside && dt == 0) {
            if ((ft & 0xFF00) != 0)
                drawSampled(p, out, n, MixedRowTexels(p, fs, ft, ds, n), colour, coverage);
            else if (phased(ds))
                drawSampled(p, out, n, OneRowTexels<true>(p, fs, ft, ds), colour, coverage);
            else
                drawSampled(p, out, n, OneRowTexels<false>(p, fs, ft, ds), colour, coverage);
            return;
        }
#endif
        if (inside)
            sampleSpan<true, false>(p, out, n, fs, ft, ds, dt, colour, coverage);
        else
            sampleSpan<true, true>(p, out, n, fs, ft, ds, dt, colour, coverage);
    } else if (inside) {
        sampleSpan<false, false>(p, out, n, fs, ft, ds, dt, colour, coverage);
    } else {
        sampleSpan<false, true>(p, out, n, fs, ft, ds, dt, colour, coverage);
    }
}

void paintTextured(const Paint& p, uint8_t* out, int n, float xc, float yc, unsigned coverage) {
    const float s = p.s.at(xc, yc), t = p.t.at(xc, yc);
    if (p.unitScale && paintOneToOne(p, out, n, xc, yc, s, t, coverage)) return;
    // Bilinear taps sit half a texel before the sample point.
    const float shift = p.smooth ? 0.5f : 0.0f;
    FixedRun sRun, tRun;
    const SpanColour colour(p, xc, yc);
    if (!fixedRun(s - shift, p.s.dx, n, sRun) || !fixedRun(t - shift, p.t.dx, n, tRun) || !colour.fits(n)) {
        paintEachPixel(p, out, n, xc, yc, coverage);
        return;
    }
    // The pixels whose taps all lie inside the picture go the unclamped way;
    // the few before and after them clamp.
    const int reach = p.smooth ? 1 : 0;
    int lo = 0, hi = n;
    narrowToInside(sRun, p.sw, reach, lo, hi);
    narrowToInside(tRun, p.sh, reach, lo, hi);
    if (lo >= hi) {
        sampleSpanPart(p, out, 0, n, sRun, tRun, colour, coverage, false);
        return;
    }
    if (lo > 0) sampleSpanPart(p, out, 0, lo, sRun, tRun, colour, coverage, false);
    sampleSpanPart(p, out, lo, hi, sRun, tRun, colour, coverage, true);
    if (hi < n) sampleSpanPart(p, out, hi, n, sRun, tRun, colour, coverage, false);
}

// One pixel on the outline, partly covered.
void paintPixel(const Paint& p, Image& image, int x, int y, unsigned coverage) {
    if (coverage == 0) return;
    uint8_t* out = image.getPixels() + (size_t(y) * size_t(image.getWidth()) + size_t(x)) * 4;
    paintPixelAt(p, out, float(x) + 0.5f, float(y) + 0.5f, coverage);
}

void paintRun(const Paint& p, Image& image, int y, int x0, int x1, unsigned coverage) {
    if (x1 <= x0 || coverage == 0) return;
    uint8_t* out = image.getPixels() + (size_t(y) * size_t(image.getWidth()) + size_t(x0)) * 4;
    const float xc = float(x0) + 0.5f, yc = float(y) + 0.5f;
    if (p.texels)
        paintTextured(p, out, x1 - x0, xc, yc, coverage);
    else
        paintUntextured(p, out, x1 - x0, xc, yc, coverage);
}

// One side of the polygon. Outline (smooth) edges work with the signed
// distance to the line, n.x * x + n.y * y + n.c, positive inside. Inner edges
// cross each row at a point computed from their ends in one fixed order, so
// the two polygons sharing the edge agree on it to the last bit.
struct Edge {
    bool smooth = false;
    bool point = false;  // both ends at one place: no side at all
    float nx = 0, ny = 0, nc = 0;
    bool horizontal = false;
    float px = 0, py = 0, slope = 0;
};

bool finite(const Vertex& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v); }

Edge makeEdge(const Vertex& a, const Vertex& b, bool smooth, float cx, float cy) {
    Edge e;
    e.smooth = smooth;
    float nx = a.y - b.y, ny = b.x - a.x;
    if (nx * (cx - a.x) + ny * (cy - a.y) < 0) {
        nx = -nx;
        ny = -ny;
    }
    // In double: the squares of far corners' differences would overflow a float.
    const double length = std::sqrt(double(nx) * nx + double(ny) * ny);
    e.point = length == 0;
    if (e.point) return e;
    e.nx = float(nx / length);
    e.ny = float(ny / length);
    e.nc = -(e.nx * a.x + e.ny * a.y);
    const bool aFirst = a.y < b.y || (a.y == b.y && a.x < b.x);
    const Vertex& p = aFirst ? a : b;
    const Vertex& q = aFirst ? b : a;
    e.horizontal = p.y == q.y;
    e.px = p.x;
    e.py = p.y;
    e.slope = e.horizontal ? 0.0f : (q.x - p.x) / (q.y - p.y);
    return e;
}

inline float coverageOf(float distance) { return within(distance + 0.5f, 0.0f, 1.0f); }

// Whether a polygon's set-up holds finite numbers everywhere (far corners can overflow it).
bool finite(const Paint& paint) {
    if (paint.texels && !(paint.s.finite() && paint.t.finite())) return false;
    if (!paint.uniform)
        for (const Plane& channel : paint.channel)
            if (!channel.finite()) return false;
    return true;
}
bool finite(const Edge& e) {
    return e.point || (std::isfinite(e.nx) && std::isfinite(e.ny) && std::isfinite(e.nc) && std::isfinite(e.px) &&
                       std::isfinite(e.py) && std::isfinite(e.slope));
}
inline unsigned to255(float coverage) { return unsigned(coverage * 255.0f + 0.5f); }

}  // namespace

void SoftwareRasterizer::drawPolygon(const RasterTarget& target, const RasterSource& source, const Vertex* c,
                                     int count, unsigned smoothEdges, BlendMode mode) {
    if (!target.image || target.image->isEmpty() || !c || count < 3 || count > 4) return;
    if (target.clip.width <= 0 || target.clip.height <= 0) return;
    for (int k = 0; k < count; ++k)
        if (!finite(c[k])) return;
    const float area = (c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[2].x - c[0].x) * (c[1].y - c[0].y);
    if (!(std::fabs(area) > 1e-6f) || !std::isfinite(area)) return;

    Paint paint;
    paint.mode = mode;
    if (source.image && !source.image->isEmpty()) {
        paint.texels = source.image->getPixels();
        paint.sw = source.image->getWidth();
        paint.sh = source.image->getHeight();
        paint.smooth = source.smooth;
        paint.sourceOpaque = source.opaque;
        const float sw = float(paint.sw), sh = float(paint.sh);
        paint.s = planeThrough(c, c[0].u * sw, c[1].u * sw, c[2].u * sw, area);
        paint.t = planeThrough(c, c[0].v * sh, c[1].v * sh, c[2].v * sh, area);
        constexpr float kUnit = 1e-4f;
        paint.unitScale = std::fabs(paint.s.dx - 1) < kUnit && std::fabs(paint.s.dy) < kUnit &&
                          std::fabs(paint.t.dx) < kUnit && std::fabs(paint.t.dy - 1) < kUnit;
    }
    for (int k = 1; k < count; ++k)
        if (c[k].r != c[0].r || c[k].g != c[0].g || c[k].b != c[0].b || c[k].a != c[0].a) paint.uniform = false;
    paint.colour[0] = c[0].r;
    paint.colour[1] = c[0].g;
    paint.colour[2] = c[0].b;
    paint.colour[3] = c[0].a;
    if (!paint.uniform) {
        paint.channel[0] = planeThrough(c, c[0].r, c[1].r, c[2].r, area);
        paint.channel[1] = planeThrough(c, c[0].g, c[1].g, c[2].g, area);
        paint.channel[2] = planeThrough(c, c[0].b, c[1].b, c[2].b, area);
        paint.channel[3] = planeThrough(c, c[0].a, c[1].a, c[2].a, area);
    }
    // A polygon whose set-up overflows (corners far beyond any target) is dropped.
    if (!finite(paint)) return;
#if defined(__SSE2__)
    paint.across = &AcrossRows::forThisThread();
    paint.across->forget();
#endif

    float cx = 0, cy = 0, minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int k = 0; k < count; ++k) {
        cx += c[k].x / float(count);
        cy += c[k].y / float(count);
        minX = std::min(minX, c[k].x);
        maxX = std::max(maxX, c[k].x);
        minY = std::min(minY, c[k].y);
        maxY = std::max(maxY, c[k].y);
    }
    Edge edges[4];
    bool anySmooth = false;
    for (int k = 0; k < count; ++k) {
        const bool smooth = (smoothEdges >> k) & 1u;
        anySmooth = anySmooth || smooth;
        edges[k] = makeEdge(c[k], c[(k + 1) % count], smooth, cx, cy);
        if (!finite(edges[k])) return;
    }
    // Outline edges reach half a pixel further: the pixels they partly cover.
    const float pad = anySmooth ? 0.5f : 0.0f;
    const PixelRect& clip = target.clip;
    const int yBegin = std::max(clip.y, ceilInt((minY - pad - 0.5f)));
    const int yEnd = std::min(clip.y + clip.height, ceilInt((maxY + pad - 0.5f)));
    const int xBegin = std::max(clip.x, ceilInt((minX - pad - 0.5f)));
    const int xEnd = std::min(clip.x + clip.width, ceilInt((maxX + pad - 0.5f)));

    Image& image = *target.image;
    for (int y = yBegin; y < yEnd; ++y) {
        const float yc = float(y) + 0.5f;
        int lo = xBegin, hi = xEnd, fullLo = xBegin, fullHi = xEnd;
        float rowCoverage = 1.0f;
        float fringeNx[4], fringeK[4];
        int fringeEdges = 0;
        bool empty = false;
        for (int k = 0; k < count && !empty; ++k) {
            const Edge& e = edges[k];
            if (e.point) continue;
            if (!e.smooth) {
                if (e.horizontal) {
                    empty = e.ny > 0 ? yc < e.py : yc >= e.py;
                    continue;
                }
                const int bound = ceilInt((e.px + (yc - e.py) * e.slope - 0.5f));
                if (e.nx > 0) {
                    lo = std::max(lo, bound);
                    fullLo = std::max(fullLo, bound);
                } else {
                    hi = std::min(hi, bound);
                    fullHi = std::min(fullHi, bound);
                }
                continue;
            }
            const float k0 = e.ny * yc + e.nc;  // distance at x = 0
            if (std::fabs(e.nx) < 1e-6f) {
                const float cover = coverageOf(k0);
                empty = cover <= 0.0f;
                rowCoverage *= cover;
                continue;
            }
            const float outer = (-0.5f - k0) / e.nx, full = (0.5f - k0) / e.nx;
            if (e.nx > 0) {
                lo = std::max(lo, floorInt((outer - 0.5f)) + 1);
                fullLo = std::max(fullLo, ceilInt((full - 0.5f)));
            } else {
                hi = std::min(hi, ceilInt((outer - 0.5f)));
                fullHi = std::min(fullHi, floorInt((full - 0.5f)) + 1);
            }
            fringeNx[fringeEdges] = e.nx;
            fringeK[fringeEdges++] = k0;
        }
        if (empty || lo >= hi) continue;
        fullLo = std::clamp(fullLo, lo, hi);
        fullHi = std::clamp(fullHi, fullLo, hi);
        auto fringe = [&](int x) {
            float cover = rowCoverage;
            const float xc = float(x) + 0.5f;
            for (int k = 0; k < fringeEdges; ++k) cover *= coverageOf(fringeNx[k] * xc + fringeK[k]);
            paintPixel(paint, image, x, y, to255(cover));
        };
        for (int x = lo; x < fullLo; ++x) fringe(x);
        paintRun(paint, image, y, fullLo, fullHi, to255(rowCoverage));
        for (int x = fullHi; x < hi; ++x) fringe(x);
    }
}

void SoftwareRasterizer::clear(Image& image, Color4B color, bool opaque) {
    if (image.isEmpty()) return;
    const uint32_t word = uint32_t(color.r) | uint32_t(color.g) << 8 | uint32_t(color.b) << 16 |
                          uint32_t(opaque ? 255 : color.a) << 24;
    // Fills the image as one run of pixels, with no padding between rows.
    fillWords(image.getPixels(), size_t(image.getWidth()) * size_t(image.getHeight()), word);
}

}  // namespace vesu
