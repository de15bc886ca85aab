/*
 * Blurs a picture in two passes, rows first and then columns over the row results. Filter copies
 * each row into one CExtension buffer, mirrors its ends there and passes the buffer to
 * GaussianPasses, which was initialised with the CWindow weights. Checks and allocations come
 * before the first row, so a refused call leaves the output untouched.
 */
#include "Classes/TGaussianBlur.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "Classes/GaussianPasses.h"
#include "engine/base/Log.h"

template <typename T>
bool TGaussianBlur<T>::CWindow::Create(unsigned size) {
    if (size == 0 || size % 2 == 0) return false;
    std::unique_ptr<double[]> weights(new (std::nothrow) double[size]);
    if (!weights) return false;
    const unsigned h = size / 2;
    weights[h] = 1.0;
    for (unsigned j = 1; j <= h; ++j) {
        // With size 7, h is 3 and the spreads are 1, 2 and 3, giving 0.607, 0.135 and 0.011 beside
        // the centre's 1. The sum of 2.506 then scales the centre to 0.399. With size 1 the loop
        // is skipped, so h = 0 never divides.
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
    // The cast cuts towards zero, so the added half rounds: 127.6 becomes 128, while a full 255
    // becomes 255.5 and still fits 8 bits.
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
    // With a margin of 2, the line a b c d e becomes c b a b c d e d c. Sources stay inside the
    // line only while h is less than n.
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
    CExtension line(width, height);
    CWindow window;
    GaussianPasses passes;
    if (!line._Allocate(std::max(width, height), size / 2) || !window.Create(size) ||
        !passes.init(window, width, height)) {
        vesu::Log::error("BLUR: Filter of %u x %u pixels: out of memory", width, height);
        return false;
    }
    T* out = result ? result : data;
    const size_t rowValues = size_t(width) * kChannels;
    for (unsigned y = 0; y < height; ++y) {
        // The row is copied before its output is written, so blurring in place still reads
        // unblurred neighbours.
        line.Paste(data + y * rowValues);
        line.Extend();
        passes.blurRow(line.Buffer(), out + y * rowValues);
    }
    passes.blurColumns(out);
    return true;
}

// GaussianPasses is written for 8-bit channels.
template class TGaussianBlur<uint8_t>;
