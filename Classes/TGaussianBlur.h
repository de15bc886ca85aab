#pragma once

#include <cstdint>
#include <memory>

// A separable Gaussian blur of RGBA pictures: four channels of type T per
// pixel, rows top-down, no row padding. Channels 0 to 2 are blurred and
// rounded; channel 3 (alpha) is left as it was. Both ends of every row and
// column are mirrored about their edge pixel, which is not repeated.
//
// Each output value is exactly the sum, in double precision and in tap
// order, of weight times input, plus 0.5, cut to an integer (CWindow::Apply).
// Filter reaches it faster: it sums in single precision and falls back to
// Apply for the few values whose rounding that cannot settle.
//
// Instantiated for uint8_t (the book's pictures). Any thread; objects share nothing.
template <typename T>
class TGaussianBlur {
public:
    static constexpr unsigned kChannels = 4;

    // The normalised kernel of `size` taps: a Gaussian whose standard
    // deviation is (size / 2) / 3 taps, its weights summing to 1.
    class CWindow {
    public:
        // False (nothing kept) for a size that is 0 or even, or when memory runs out.
        bool Create(unsigned size);
        // One channel weighted over Size() consecutive pixels, the first at
        // `pixel` (pixels are kChannels values apart), plus 0.5, cut to an integer.
        [[nodiscard]] T Apply(const T* pixel) const;
        [[nodiscard]] unsigned Size() const { return size_; }
        // Tap 0 to Size() - 1; the centre tap is Size() / 2.
        [[nodiscard]] double Weight(unsigned tap) const { return weights_[tap]; }

    private:
        std::unique_ptr<double[]> weights_;
        unsigned size_ = 0;
        double rounding_ = 0.5;
    };

    // One line of the picture (a row, or when vertical a column) in a buffer
    // with `margin` mirrored pixels before and after it.
    class CExtension {
    public:
        CExtension(unsigned width, unsigned height) : width_(width), height_(height) {}

        // Room for `size` pixels (the longest line) plus both margins. Logs
        // "Extension Buffer size %d". False when memory runs out.
        bool _Allocate(unsigned size, unsigned margin);
        // Copies one line after the left margin: width pixels from `line` on,
        // or when vertical height pixels, one from each row of the picture.
        void Paste(const T* line);
        // Fills both margins by mirroring the line about its end pixels. The
        // line must be longer than the margin.
        void Extend();

        void SetVertical(bool vertical) { vertical_ = vertical; }
        [[nodiscard]] bool IsVertical() const { return vertical_; }
        [[nodiscard]] unsigned Margin() const { return margin_; }
        // Pixels of the current line: width for rows, height for columns.
        [[nodiscard]] unsigned Length() const { return vertical_ ? height_ : width_; }
        // The margin, the line, the margin: (Length() + 2 Margin()) pixels.
        [[nodiscard]] const T* Buffer() const { return buffer_.get(); }

    private:
        unsigned width_;
        unsigned height_;
        std::unique_ptr<T[]> buffer_;
        unsigned margin_ = 0;
        bool vertical_ = false;
    };

    // Blurs `data` (width x height pixels) with a window of `size` taps into
    // `result` (the same size), or in place when `result` is null. Channel 3
    // of the output is never written: a separate `result` keeps its own alpha.
    // False (logged), with nothing written, when data is null, a side is 0,
    // size is 0 or even, size / 2 is not less than each side, or memory runs out.
    bool Filter(T* data, T* result, unsigned width, unsigned height, unsigned size);
};
