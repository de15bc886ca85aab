#pragma once

// The software rasterizer's per-pixel arithmetic on RGBA words (R in bits
// 0-7, G 8-15, B 16-23, A 24-31, as the bytes of an Image lie in memory on a
// little-endian machine). Inline and header-only, so the rasterizer's inner
// loops keep them inlined; the tests hold the fast forms (whole words at a
// time, SSE2 lanes) to the plain per-channel ones. Pure functions; any thread.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vesu::pixels {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixels are read as little-endian RGBA words");

inline uint32_t load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// a * (256 - f) + b * f over 256, rounded, each channel (f from 0 to 256).
// Two channels share a 32-bit product: neither can carry into the other
// (255 * 256 + 128 < 65536).
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f + 0x00800080u) >> 8) & 0x00FF00FFu;
    const uint32_t ga = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f + 0x00800080u) & 0xFF00FF00u;
    return rb | ga;
}

// x * y / 255, rounded, for 0..255 values.
inline unsigned mul255(unsigned x, unsigned y) {
    const unsigned t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// A texel times a vertex colour, every channel, alpha included (white leaves it as it is).
inline uint32_t modulate(uint32_t texel, uint32_t colour) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= mul255((texel >> shift) & 0xFF, (colour >> shift) & 0xFF) << shift;
    return out;
}

// `source` (straight alpha, vertex colour applied) drawn Normal over `dest`
// on a pixel covered by `coverage` (0..255): the colour mixed in by the
// source's alpha times the coverage, and that alpha added to the
// destination's. A fully covered opaque source replaces `dest`; a clear one
// leaves it.
inline uint32_t blendNormal(uint32_t dest, uint32_t source, unsigned coverage) {
    const unsigned a = mul255(source >> 24, coverage);
    return mix(dest, source | 0xFF000000u, a + (a >> 7));
}

// The texel at fractions fx, fy (0 to 255, in 256ths) between four texels:
// across each row first, then down.
inline uint32_t bilinearWords(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight,
                              uint32_t fx, uint32_t fy) {
    return mix(mix(topLeft, topRight, fx), mix(bottomLeft, bottomRight, fx), fy);
}

#if defined(__SSE2__)
// The same sums in 16-bit lanes, the same rounding: bit for bit bilinearWords.
// `top` and `bottom` hold the left and right texel of their row in their
// low and high 32 bits.
inline __m128i weightLanes(uint32_t f) {
    const __m128i both = _mm_cvtsi32_si128(int((256 - f) | f << 16));
    return _mm_unpacklo_epi64(_mm_shufflelo_epi16(both, 0x00), _mm_shufflelo_epi16(both, 0x55));
}

// The texel in the four low 16-bit lanes (the high ones hold no texel).
inline __m128i bilinearLanes16(__m128i top, __m128i bottom, uint32_t fx, uint32_t fy) {
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i wx = weightLanes(fx);  // (256 - fx) in the four low lanes, fx in the four high ones
    const __m128i t = _mm_mullo_epi16(_mm_unpacklo_epi8(top, zero), wx);
    const __m128i b = _mm_mullo_epi16(_mm_unpacklo_epi8(bottom, zero), wx);
    // [top row | bottom row], each mixed across.
    const __m128i rows =
        _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi64(t, b), _mm_unpackhi_epi64(t, b)), half), 8);
    const __m128i v = _mm_mullo_epi16(rows, weightLanes(fy));
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_unpackhi_epi64(v, v)), half), 8);
}

inline uint32_t bilinearLanes(__m128i top, __m128i bottom, uint32_t fx, uint32_t fy) {
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(bilinearLanes16(top, bottom, fx, fy), _mm_setzero_si128())));
}

inline __m128i bilinearInside16(const uint8_t* row0, const uint8_t* row1, size_t x, uint32_t fx, uint32_t fy) {
    return bilinearLanes16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0 + x * 4)),
                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row1 + x * 4)), fx, fy);
}

// Two bilinear samples at once, each between texel x and x + 1 of its two
// rows (all inside the picture), with their weights given as weightLanes
// makes them: across (wx, nextWx) and down (the two samples' 256 - fy in
// `up`, their fy in `down`, four lanes each). The first sample comes out in
// the four low 16-bit lanes, the second in the high ones; bit for bit
// bilinearWords.
inline __m128i bilinearPairWeighted16(const uint8_t* row0, const uint8_t* row1, size_t x, __m128i wx,
                                      const uint8_t* nextRow0, const uint8_t* nextRow1, size_t nextX, __m128i nextWx,
                                      __m128i up, __m128i down) {
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    auto texels = [&](const uint8_t* row, size_t at) {
        return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + at * 4)), zero);
    };
    const __m128i top = _mm_mullo_epi16(texels(row0, x), wx), bottom = _mm_mullo_epi16(texels(row1, x), wx);
    const __m128i nextTop = _mm_mullo_epi16(texels(nextRow0, nextX), nextWx);
    const __m128i nextBottom = _mm_mullo_epi16(texels(nextRow1, nextX), nextWx);
    // Across each row: [first | second] for the top rows, then the bottom ones.
    const __m128i tops = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi64(top, nextTop), _mm_unpackhi_epi64(top, nextTop)), half), 8);
    const __m128i bottoms = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi64(bottom, nextBottom), _mm_unpackhi_epi64(bottom, nextBottom)),
                      half),
        8);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(tops, up), _mm_mullo_epi16(bottoms, down)), half),
                          8);
}

// The same for samples on one row of texels (fy 0: the mix down leaves it as
// it is), so only that row is read and mixed: bit for bit bilinearWords.
inline __m128i bilinearPairAcross16(const uint8_t* row, size_t x, __m128i wx, size_t nextX, __m128i nextWx) {
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i first = _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x * 4)), zero), wx);
    const __m128i second =
        _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + nextX * 4)), zero), nextWx);
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second)), half), 8);
}

// Two bilinear samples at once, each with its own rows, column and fractions.
inline __m128i bilinearPairInside16(const uint8_t* row0, const uint8_t* row1, size_t x, uint32_t fx, uint32_t fy,
                                    const uint8_t* nextRow0, const uint8_t* nextRow1, size_t nextX, uint32_t nextFx,
                                    uint32_t nextFy) {
    // 256 - fy and fy of each sample, spread over its four lanes.
    const __m128i wy = weightLanes(fy), nextWy = weightLanes(nextFy);
    return bilinearPairWeighted16(row0, row1, x, weightLanes(fx), nextRow0, nextRow1, nextX, weightLanes(nextFx),
                                  _mm_unpacklo_epi64(wy, nextWy), _mm_unpackhi_epi64(wy, nextWy));
}

// Two pixels at a time in 16-bit lanes (pixel 0 in lanes 0-3, pixel 1 in
// 4-7, channels R G B A), with the same sums and rounding as the word forms.
inline __m128i widen(uint64_t twoPixels) {
    return _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(twoPixels)), _mm_setzero_si128());
}
inline uint64_t narrow(__m128i lanes) {
    return uint64_t(_mm_cvtsi128_si64(_mm_packus_epi16(lanes, lanes)));
}

// mul255 in every lane.
inline __m128i mul255Lanes(__m128i x, __m128i y) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// blendNormal for two pixels; `coverage` in every lane.
inline __m128i blendNormalLanes(__m128i dest, __m128i source, __m128i coverage) {
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xFF), 0xFF);
    const __m128i a = mul255Lanes(alpha, coverage);
    const __m128i f = _mm_add_epi16(a, _mm_srli_epi16(a, 7));
    const __m128i opaque = _mm_or_si128(source, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(dest, _mm_sub_epi16(_mm_set1_epi16(256), f)),
                                      _mm_mullo_epi16(opaque, f));
    return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
}
#endif

// Bilinear between texel x and x + 1 of two rows, both inside the picture.
inline uint32_t bilinearInside(const uint8_t* row0, const uint8_t* row1, size_t x, uint32_t fx, uint32_t fy) {
#if defined(__SSE2__)
    return bilinearLanes(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0 + x * 4)),
                         _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row1 + x * 4)), fx, fy);
#else
    return bilinearWords(load(row0 + x * 4), load(row0 + x * 4 + 4), load(row1 + x * 4), load(row1 + x * 4 + 4), fx,
                         fy);
#endif
}

// A texel drawn Normal with its own alpha (`opaque`: known to be 255).
inline void putPlain(uint8_t* out, uint32_t texel, bool opaque) {
    const unsigned a = opaque ? 255 : texel >> 24;
    if (a == 255)
        store(out, texel | 0xFF000000u);
    else if (a != 0)
        store(out, mix(load(out), texel | 0xFF000000u, a + (a >> 7)));
}

// putPlain over `n` texels in a row: four at a time, copied whole where all
// four are opaque and skipped where all four are clear.
inline void putPlainRow(uint8_t* out, const uint8_t* in, size_t n) {
    constexpr uint64_t kAlpha = 0xFF000000FF000000ull;
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        uint64_t first, second;
        std::memcpy(&first, in + i * 4, 8);
        std::memcpy(&second, in + i * 4 + 8, 8);
        if ((first & second & kAlpha) == kAlpha) {
            std::memcpy(out + i * 4, in + i * 4, 16);
        } else if (((first | second) & kAlpha) != 0) {
            for (size_t k = i; k < i + 4; ++k) putPlain(out + k * 4, load(in + k * 4), false);
        }
    }
    for (; i < n; ++i) putPlain(out + i * 4, load(in + i * 4), false);
}

}  // namespace vesu::pixels
