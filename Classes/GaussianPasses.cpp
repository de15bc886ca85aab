#include "Classes/GaussianPasses.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__GNUC__) && !defined(__clang__)
// Vectors of 32 bytes are passed differently with and without AVX; they stay
// within this file's always-inlined helpers.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace {

// How far a float sum may be from the double sum of CWindow::Apply, plus 0.5.
// With u = 2^-24 and values up to 255 over weights summing to 1: the two
// values either side of the centre add exactly; the float weights (u each),
// the products (u each), the five additions of the two chains and their
// join (u * 255 each) and adding 0.5 (u * 256) come to under 2041 u, and
// subtracting or adding the slack itself to under 256 u more. 2^-12 is
// 4096 u. A value whose sum, less or more the slack, rounds to two integers
// is unsettled and taken from Apply.
constexpr float kSlack = 1.0f / 4096.0f;

// Two RGBA pixels at a time.
using Float8 = float __attribute__((vector_size(32)));
using Int8 = int32_t __attribute__((vector_size(32)));

// The alpha channel is never written, so its sums never count as unsettled.
constexpr Int8 kColourLanes = {-1, -1, -1, 0, -1, -1, -1, 0};

// The helpers are always inlined: the AVX2 loops keep vectors in registers
// that a call compiled for the baseline would pass in memory.
#define BLUR_INLINE inline __attribute__((always_inline))

BLUR_INLINE Float8 load(const float* values) {
    Float8 v;
    std::memcpy(&v, values, sizeof v);
    return v;
}

BLUR_INLINE void store(int32_t* values, Int8 v) { std::memcpy(values, &v, sizeof v); }

// The value `k` of the line, exactly as CWindow::Apply sums it over the taps.
BLUR_INLINE int32_t exactValue(const GaussianPasses::Line& line, size_t k) {
    const unsigned taps = 2 * line.half + 1;
    for (unsigned t = 0; t < taps; ++t) {
        const float* tap = t <= line.half ? line.before[line.half - t] : line.after[t - line.half];
        line.column[t * 4] = uint8_t(tap[k]);
    }
    return line.window->Apply(line.column);
}

// Sums, settles and writes one line. Half is the window's half width when
// known at compile time (the loop unrolls over local copies of the taps; the
// stores would otherwise make the compiler reload them), 0 otherwise.
template <unsigned Half>
BLUR_INLINE void blurLineOf(const GaussianPasses::Line& line) {
    constexpr unsigned kLocal = Half ? Half + 1 : 1;
    const float* localBefore[kLocal];
    const float* localAfter[kLocal];
    float localWeights[kLocal];
    const float* const* before = line.before;
    const float* const* after = line.after;
    const float* weights = line.weights;
    unsigned half = line.half;
    if (Half) {
        for (unsigned j = 0; j <= Half; ++j) {
            localBefore[j] = before[j];
            localAfter[j] = after[j];
            localWeights[j] = weights[j];
        }
        before = localBefore;
        after = localAfter;
        weights = localWeights;
        half = Half;
    }
    int32_t* __restrict rounded = line.rounded;
    const size_t count = line.count;
    for (size_t block = 0; block < count; block += GaussianPasses::kBlock) {
        const size_t end = std::min(count, block + GaussianPasses::kBlock);
        Int8 anyUnsettled = {};
        for (size_t i = block; i < end; i += 8) {
            // Two chains of products, so that consecutive sums overlap.
            Float8 even = weights[0] * load(before[0] + i);
            Float8 odd = {};
            for (unsigned j = 1; j <= half; ++j) {
                const Float8 term = weights[j] * (load(before[j] + i) + load(after[j] + i));
                if (j % 2) odd += term;
                else even += term;
            }
            const Float8 sum = even + odd;
            const Int8 low = __builtin_convertvector(sum + (0.5f - kSlack), Int8);
            const Int8 unsettled = __builtin_convertvector(sum + (0.5f + kSlack), Int8) - low;
            // The value in the low byte, 1 in bit 8 where it is unsettled.
            store(rounded + i, low | (unsettled << 8));
            anyUnsettled |= unsettled;
        }
        anyUnsettled &= kColourLanes;
        int32_t any = 0;
        for (int lane = 0; lane < 8; ++lane) any |= anyUnsettled[lane];
        if (!any) continue;
        for (size_t k = block; k < end; ++k)
            if ((rounded[k] & 0x100) && k % 4 != 3) rounded[k] = exactValue(line, k);
    }
    // Channels 0 to 2 from the sums, channel 3 as it was.
    uint8_t* __restrict bytes = line.bytes;
    for (size_t i = 0; i < count; ++i) bytes[i] = uint8_t(rounded[i]);
    const uint8_t colourBytes[4] = {0xFF, 0xFF, 0xFF, 0};
    uint32_t colour;
    std::memcpy(&colour, colourBytes, sizeof colour);
    uint8_t* __restrict out = line.out;
    for (size_t i = 0; i < count; i += 4) {
        uint32_t sums, pixel;
        std::memcpy(&sums, bytes + i, sizeof sums);
        std::memcpy(&pixel, out + i, sizeof pixel);
        pixel = (sums & colour) | (pixel & ~colour);
        std::memcpy(out + i, &pixel, sizeof pixel);
    }
}

BLUR_INLINE void toFloatsOf(const uint8_t* __restrict values, size_t count, float* __restrict floats) {
    for (size_t i = 0; i < count; ++i) floats[i] = float(values[i]);
}

// Each loop is built for the baseline and, on x86, for AVX2; GaussianPasses
// picks one when it starts.
template <unsigned Half>
void blurLinePortable(const GaussianPasses::Line& line) { blurLineOf<Half>(line); }
void toFloatsPortable(const uint8_t* values, size_t count, float* floats) { toFloatsOf(values, count, floats); }

#if defined(__x86_64__) || defined(__i386__)
#define BLUR_HAS_AVX2 1
template <unsigned Half>
__attribute__((target("avx2,fma"))) void blurLineAvx2(const GaussianPasses::Line& line) {
    blurLineOf<Half>(line);
}
__attribute__((target("avx2,fma"))) void toFloatsAvx2(const uint8_t* values, size_t count, float* floats) {
    toFloatsOf(values, count, floats);
}
bool hasAvx2() { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"); }
#endif

// Row i of a picture of n rows, mirrored about its first and last row as
// CExtension mirrors a line: -1 is row 1, n is row n - 2.
unsigned mirrored(int i, unsigned n) { return unsigned(i < 0 ? -i : i >= int(n) ? 2 * (int(n) - 1) - i : i); }

template <typename T>
bool allocate(std::unique_ptr<T[]>& buffer, size_t count) {
    buffer.reset(new (std::nothrow) T[count]());
    return buffer != nullptr;
}

}  // namespace

bool GaussianPasses::init(const Window& window, unsigned width, unsigned height) {
    width_ = width;
    height_ = height;
    const unsigned half = window.Size() / 2, taps = window.Size();
    // The book's window has 11 taps; its loop unrolls. Other sizes take the general one.
    blurLine_ = half == 5 ? blurLinePortable<5> : blurLinePortable<0>;
    toFloats_ = toFloatsPortable;
#ifdef BLUR_HAS_AVX2
    if (hasAvx2()) {
        blurLine_ = half == 5 ? blurLineAvx2<5> : blurLineAvx2<0>;
        toFloats_ = toFloatsAvx2;
    }
#endif
    // Lines are summed two pixels at a time: each buffer has a spare pixel.
    rowFloats_ = (size_t(width) + 1) * 4;
    if (!allocate(weights_, half + 1) || !allocate(before_, half + 1) || !allocate(after_, half + 1) ||
        !allocate(margined_, (size_t(width) + 2 * half + 1) * 4) || !allocate(ring_, taps * rowFloats_) ||
        !allocate(rounded_, rowFloats_) || !allocate(bytes_, rowFloats_) || !allocate(column_, size_t(taps) * 4))
        return false;
    // The window is symmetric: weight h - j is weight h + j.
    for (unsigned j = 0; j <= half; ++j) weights_[j] = float(window.Weight(half + j));
    line_ = Line{before_.get(), after_.get(), weights_.get(), half, size_t(width) * 4,
                 rounded_.get(), bytes_.get(), &window, column_.get(), nullptr};
    return true;
}

void GaussianPasses::blurRow(const uint8_t* margined, uint8_t* out) {
    const unsigned half = line_.half;
    toFloats_(margined, (size_t(width_) + 2 * half) * 4, margined_.get());
    for (unsigned k = 0; k <= 2 * half; ++k) setTap(k, margined_.get() + 4 * k);
    line_.out = out;
    blurLine_(line_);
}

void GaussianPasses::blurColumns(uint8_t* picture) {
    const unsigned half = line_.half;
    int converted = -1;
    for (unsigned y = 0; y < height_; ++y) {
        // Rows go into the ring before their own output overwrites them.
        const int needed = int(std::min(height_ - 1, y + half));
        while (converted < needed) {
            ++converted;
            toFloats_(picture + size_t(converted) * line_.count, line_.count, ringRow(unsigned(converted)));
        }
        for (unsigned k = 0; k <= 2 * half; ++k) setTap(k, ringRow(mirrored(int(y) - int(half) + int(k), height_)));
        line_.out = picture + y * line_.count;
        blurLine_(line_);
    }
}

void GaussianPasses::setTap(unsigned k, const float* values) {
    const unsigned half = line_.half;
    if (k <= half) before_[half - k] = values;
    if (k >= half) after_[k - half] = values;
}

float* GaussianPasses::ringRow(unsigned row) const {
    return ring_.get() + (row % (2 * line_.half + 1)) * rowFloats_;
}
