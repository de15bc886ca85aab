#include "Classes/TGaussianBlur.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

#include "engine/base/Log.h"

namespace {

using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));

// Blurs one line four channels at a time in single precision. A float sum of
// at most 255 per tap stays within about 2e-4 of the double sum of
// CWindow::Apply (the pairs of 8-bit values add exactly, each product and sum
// rounds once, and the float weights are within 2^-24 of the double ones);
// kSlack is several times that. Where a value plus or minus kSlack rounds to
// two different integers, the line asks Apply instead, so every value comes
// out exactly as Apply gives it.
template <typename Blur, typename T>
class FloatLine {
public:
    static_assert(std::is_same<T, uint8_t>::value, "the single-precision bound holds for 8-bit channels");
    static constexpr float kSlack = 1.0f / 1024.0f;

    bool init(const typename Blur::CWindow& window, unsigned longestLine) {
        window_ = &window;
        half_ = window.Size() / 2;
        weights_.reset(new (std::nothrow) float[half_ + 1]);
        pixels_.reset(new (std::nothrow) Float4[longestLine + 2 * half_]);
        if (!weights_ || !pixels_) return false;
        // The window is symmetric: weight h - j is weight h + j.
        for (unsigned j = 0; j <= half_; ++j) weights_[j] = float(window.Weight(half_ + j));
        return true;
    }

    // `buffer` holds the margin, `length` pixels and the margin (CExtension);
    // channels 0 to 2 of output pixel x go to out + x * outStep.
    void blur(const T* buffer, unsigned length, T* out, size_t outStep) const {
        const unsigned padded = length + 2 * half_;
        for (unsigned i = 0; i < padded; ++i) pixels_[i] = toFloat(buffer + i * Blur::kChannels);
        for (unsigned x = 0; x < length; ++x) {
            const Float4* centre = pixels_.get() + x + half_;
            Float4 sum = weights_[0] * centre[0];
            for (unsigned j = 1; j <= half_; ++j) sum += weights_[j] * (centre[-int(j)] + centre[j]);
            const Float4 rounded = sum + 0.5f;
            const Int4 low = __builtin_convertvector(rounded - kSlack, Int4);
            const Int4 high = __builtin_convertvector(rounded + kSlack, Int4);
            T* target = out + x * outStep;
            const T* taps = buffer + size_t(x) * Blur::kChannels;
            for (int c = 0; c < 3; ++c) target[c] = low[c] == high[c] ? T(low[c]) : window_->Apply(taps + c);
        }
    }

private:
    static Float4 toFloat(const T* pixel) {
        using Byte4 = uint8_t __attribute__((vector_size(4)));
        Byte4 bytes;
        std::memcpy(&bytes, pixel, sizeof bytes);
        return __builtin_convertvector(bytes, Float4);
    }

    const typename Blur::CWindow* window_ = nullptr;
    unsigned half_ = 0;
    std::unique_ptr<float[]> weights_;  // centre, then one per pair of taps
    std::unique_ptr<Float4[]> pixels_;
};

}  // namespace

template <typename T>
bool TGaussianBlur<T>::CWindow::Create(unsigned size) {
    if (size == 0 || size % 2 == 0) return false;
    std::unique_ptr<double[]> weights(new (std::nothrow) double[size]);
    if (!weights) return false;
    const unsigned h = size / 2;
    weights[h] = 1.0;
    for (unsigned j = 1; j <= h; ++j) {
        const double spread = 3.0 * j / h;
        weights[h - j] = weights[h + j] = std::exp(-spread * spread / 2.0);
    }
    double sum = 0.0;
    for (unsigned k = 0; k < size; ++k) sum += weights[k];
    for (unsigned k = 0; k < size; ++k) weights[k] /= sum;
    weights_ = std::move(weights);
    size_ = size;
    return true;
}

template <typename T>
T TGaussianBlur<T>::CWindow::Apply(const T* pixel) const {
    double sum = 0.0;
    for (unsigned k = 0; k < size_; ++k) sum += weights_[k] * pixel[k * kChannels];
    return T(sum + rounding_);
}

template <typename T>
bool TGaussianBlur<T>::CExtension::_Allocate(unsigned size, unsigned margin) {
    const size_t values = (size_t(size) + 2 * size_t(margin)) * kChannels;
    buffer_.reset(new (std::nothrow) T[values]);
    if (!buffer_) return false;
    margin_ = margin;
    vesu::Log::info("Extension Buffer size %d", int((width_ + 2 * margin) * kChannels));
    return true;
}

template <typename T>
void TGaussianBlur<T>::CExtension::Paste(const T* line) {
    T* start = buffer_.get() + size_t(margin_) * kChannels;
    if (!vertical_) {
        std::memcpy(start, line, size_t(width_) * kChannels * sizeof(T));
        return;
    }
    const size_t rowValues = size_t(width_) * kChannels;
    for (unsigned y = 0; y < height_; ++y) std::memcpy(start + y * kChannels, line + y * rowValues, kChannels * sizeof(T));
}

template <typename T>
void TGaussianBlur<T>::CExtension::Extend() {
    const size_t n = Length();
    const size_t h = margin_;
    auto copyPixel = [this](size_t from, size_t to) {
        std::memcpy(buffer_.get() + to * kChannels, buffer_.get() + from * kChannels, kChannels * sizeof(T));
    };
    for (size_t i = 0; i < h; ++i) {
        copyPixel(h + 1 + i, h - 1 - i);
        copyPixel(h + n - 2 - i, h + n + i);
    }
}

template <typename T>
bool TGaussianBlur<T>::Filter(T* data, T* result, unsigned width, unsigned height, unsigned size) {
    // Each margin mirrors pixels of its own line, so the line must be longer than the margin.
    if (!data || width == 0 || height == 0 || size == 0 || size % 2 == 0 || size / 2 >= width ||
        size / 2 >= height) {
        vesu::Log::error("BLUR: Filter of %u x %u pixels with %u taps refused", width, height, size);
        return false;
    }
    const unsigned longest = std::max(width, height);
    CExtension line(width, height);
    CWindow window;
    FloatLine<TGaussianBlur<T>, T> fast;
    if (!line._Allocate(longest, size / 2) || !window.Create(size) || !fast.init(window, longest)) {
        vesu::Log::error("BLUR: Filter of %u x %u pixels: out of memory", width, height);
        return false;
    }
    T* out = result ? result : data;
    const size_t rowValues = size_t(width) * kChannels;
    for (unsigned y = 0; y < height; ++y) {
        line.Paste(data + y * rowValues);
        line.Extend();
        fast.blur(line.Buffer(), width, out + y * rowValues, kChannels);
    }
    line.SetVertical(true);
    for (unsigned x = 0; x < width; ++x) {
        line.Paste(out + size_t(x) * kChannels);
        line.Extend();
        fast.blur(line.Buffer(), height, out + size_t(x) * kChannels, rowValues);
    }
    return true;
}

template class TGaussianBlur<uint8_t>;
