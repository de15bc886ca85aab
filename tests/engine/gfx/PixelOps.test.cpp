// The rasterizer's fast pixel forms against the plain ones they stand in for,
// on the same inputs: every one must give the same bytes.
#include "engine/gfx/PixelOps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace vesu::pixels;

namespace {

// Texels with every alpha class (clear, opaque, in between) and extreme channels.
uint32_t texelFrom(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    const uint32_t kinds[4] = {0x00000000u, 0xFF000000u, 0x80000000u, (seed & 0xFF) << 24};
    const uint32_t rgb = (seed >> 4) & 0x00FFFFFFu;
    return (rgb & 0x00FFFFFFu) | kinds[(seed >> 28) & 3];
}

// x * (256 - f) + y * f over 256, rounded, one channel at a time.
uint32_t mixByChannel(uint32_t a, uint32_t b, uint32_t f) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
        out |= ((x * (256 - f) + y * f + 128) >> 8) << shift;
    }
    return out;
}

}  // namespace

TEST(PixelOps, MixingWholeWordsMatchesMixingEachChannel) {
    uint32_t seed = 7;
    for (int k = 0; k < 20000; ++k) {
        const uint32_t a = texelFrom(seed), b = texelFrom(seed), f = k % 257;
        ASSERT_EQ(mix(a, b, f), mixByChannel(a, b, f)) << std::hex << a << " " << b << " " << std::dec << f;
    }
    EXPECT_EQ(mix(0xFFFFFFFFu, 0xFFFFFFFFu, 128), 0xFFFFFFFFu);
    EXPECT_EQ(mix(0x00000000u, 0xFFFFFFFFu, 256), 0xFFFFFFFFu);
}

TEST(PixelOps, BilinearInsideMatchesThreeMixes) {
    // Two rows of a picture; x runs along them with fractions at every 256th.
    uint32_t seed = 99;
    std::vector<uint8_t> rows(2 * 64 * 4);
    for (size_t k = 0; k < rows.size(); k += 4) store(&rows[k], texelFrom(seed));
    const uint8_t* top = rows.data();
    const uint8_t* bottom = rows.data() + 64 * 4;
    for (size_t x = 0; x + 1 < 64; ++x) {
        for (uint32_t fx = 0; fx < 256; fx += 5) {
            for (uint32_t fy = 0; fy < 256; fy += 17) {
                const uint32_t want = mixByChannel(mixByChannel(load(top + x * 4), load(top + x * 4 + 4), fx),
                                                   mixByChannel(load(bottom + x * 4), load(bottom + x * 4 + 4), fx),
                                                   fy);
                ASSERT_EQ(bilinearInside(top, bottom, x, fx, fy), want) << x << " " << fx << " " << fy;
                ASSERT_EQ(bilinearWords(load(top + x * 4), load(top + x * 4 + 4), load(bottom + x * 4),
                                        load(bottom + x * 4 + 4), fx, fy),
                          want);
#if defined(__SSE2__)
                // Paired with a sample elsewhere (other rows, column and fractions) in the high lanes.
                const size_t other = 62 - x;
                const uint32_t otherFx = 255 - fx, otherFy = (fy * 7) & 0xFF;
                const uint64_t pair = narrow(
                    bilinearPairInside16(top, bottom, x, fx, fy, bottom, top, other, otherFx, otherFy));
                ASSERT_EQ(uint32_t(pair), want) << x << " " << fx << " " << fy;
                ASSERT_EQ(uint32_t(pair >> 32), bilinearInside(bottom, top, other, otherFx, otherFy))
                    << other << " " << otherFx << " " << otherFy;
                // On a row of texels (fy 0), mixed across that row alone.
                if (fy == 0) {
                    const uint64_t across =
                        narrow(bilinearPairAcross16(top, x, weightLanes(fx), other, weightLanes(otherFx)));
                    ASSERT_EQ(uint32_t(across), want) << x << " " << fx;
                    ASSERT_EQ(uint32_t(across >> 32), bilinearInside(top, bottom, other, otherFx, 0)) << other;
                }
#endif
            }
        }
    }
}

// Rows of every length up to a few blocks of four, over a busy background,
// with runs of opaque and clear texels and lone translucent ones.
TEST(PixelOps, PlainRowMatchesPixelByPixel) {
    uint32_t seed = 3;
    for (size_t n = 0; n <= 23; ++n) {
        for (int pattern = 0; pattern < 40; ++pattern) {
            std::vector<uint8_t> in(n * 4), fast(n * 4), slow(n * 4);
            for (size_t i = 0; i < n; ++i) {
                uint32_t texel = texelFrom(seed);
                if (pattern % 3 == 0) texel |= 0xFF000000u;              // mostly opaque rows
                if (pattern % 3 == 1 && i % 5 != 0) texel &= 0x00FFFFFFu;  // mostly clear rows
                store(&in[i * 4], texel);
                store(&fast[i * 4], texelFrom(seed));
            }
            slow = fast;
            putPlainRow(fast.data(), in.data(), n);
            for (size_t i = 0; i < n; ++i) putPlain(&slow[i * 4], load(&in[i * 4]), false);
            ASSERT_EQ(fast, slow) << n << " texels, pattern " << pattern;
        }
    }
}

// mul255 is x * y / 255 rounded to the nearest, for every pair of channel values.
TEST(PixelOps, Mul255RoundsTheProductOver255) {
    for (unsigned x = 0; x < 256; ++x)
        for (unsigned y = 0; y < 256; ++y) ASSERT_EQ(mul255(x, y), (x * y * 2 + 255) / 510) << x << " " << y;
}

#if defined(__SSE2__)
// Two pixels blended in 16-bit lanes against modulate and blendNormal word by
// word: every alpha class, white and other colours, coverage from none to full.
TEST(PixelOps, TwoPixelBlendMatchesTheWordForms) {
    uint32_t seed = 11;
    const uint32_t colours[] = {0xFFFFFFFFu, 0x3CB4B4B4u, 0xFFE4F1F6u, 0x64287BC8u, 0x00FFFFFFu};
    for (int k = 0; k < 20000; ++k) {
        const uint32_t texel[2] = {texelFrom(seed), texelFrom(seed)}, dest[2] = {texelFrom(seed), texelFrom(seed)};
        const uint32_t colour = k % 2 ? colours[k / 2 % 5] : texelFrom(seed);
        const unsigned coverage = k % 3 == 0 ? 255 : k % 3 == 1 ? seed >> 24 : 0;
        const uint64_t pack = [](const uint32_t* w) { return uint64_t(w[0]) | uint64_t(w[1]) << 32; }(texel);
        const __m128i source = mul255Lanes(widen(pack), widen(uint64_t(colour) | uint64_t(colour) << 32));
        const uint64_t got = narrow(blendNormalLanes(widen(uint64_t(dest[0]) | uint64_t(dest[1]) << 32), source,
                                                     _mm_set1_epi16(short(coverage))));
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(uint32_t(got >> (32 * i)), blendNormal(dest[i], modulate(texel[i], colour), coverage))
                << std::hex << texel[i] << " " << colour << " " << dest[i] << " " << std::dec << coverage;
    }
}
#endif
