#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Classes/TGaussianBlur.h"

// The row and column passes of TGaussianBlur<uint8_t>::Filter, made fast.
// Sums run in single precision, two pixels at a time (with AVX2 where the
// processor has it); a value whose rounding the float sum cannot settle is
// taken from CWindow::Apply, so each value is exactly what Apply gives for
// the same taps. The column pass runs a row at a time over a ring of rows,
// so it reads and writes the picture in order. Channel 3 is never written.
// One object per Filter call; any thread.
class GaussianPasses {
public:
    using Window = TGaussianBlur<uint8_t>::CWindow;
    // Values checked together for unsettled ones.
    static constexpr size_t kBlock = 64;

    // Buffers for pictures of width x height with `window` (which must
    // outlive this object). False when memory runs out.
    bool init(const Window& window, unsigned width, unsigned height);

    // One row: `margined` holds the margin, `width` pixels and the margin
    // (CExtension's buffer); channels 0 to 2 go to `out`.
    void blurRow(const uint8_t* margined, uint8_t* out);
    // Every column of `picture` (rows top-down, in place), each mirrored
    // about its end pixels as CExtension mirrors a line.
    void blurColumns(uint8_t* picture);

    // One line's work as plain pointers, for the vector loops.
    struct Line {
        const float* const* before;  // before[j]: the tap j pixels or rows back from the centre
        const float* const* after;   // after[j]: j on
        const float* weights;        // weights[j]: of the taps j from the centre
        unsigned half;
        size_t count;                // values of one line
        int32_t* rounded;            // the value in the low byte; bit 8 set where it is unsettled
        uint8_t* bytes;
        const Window* window;
        uint8_t* column;             // the taps of one unsettled value, a pixel apart
        uint8_t* out;
    };

private:
    // Tap k of 2 half + 1 (the centre is tap half) reads `values`.
    void setTap(unsigned k, const float* values);
    [[nodiscard]] float* ringRow(unsigned row) const;

    unsigned width_ = 0;
    unsigned height_ = 0;
    size_t rowFloats_ = 0;  // one row as floats, and a spare pixel
    void (*blurLine_)(const Line&) = nullptr;
    void (*toFloats_)(const uint8_t* values, size_t count, float* floats) = nullptr;
    Line line_{};
    std::unique_ptr<float[]> weights_;
    std::unique_ptr<const float*[]> before_;
    std::unique_ptr<const float*[]> after_;
    std::unique_ptr<float[]> margined_;  // one row and its margins, as floats
    std::unique_ptr<float[]> ring_;      // 2 half + 1 rows of the picture, as floats
    std::unique_ptr<int32_t[]> rounded_;
    std::unique_ptr<uint8_t[]> bytes_;
    std::unique_ptr<uint8_t[]> column_;
};
