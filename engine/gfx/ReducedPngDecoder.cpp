/*
 * Shrinks a PNG while reading it: each row from libpng is added into one band of per-block sums,
 * and every factor rows the band is averaged into one output row and cleared. decode owns the
 * buffers and hands them to readReduced, which leaves either by returning or by a longjmp from
 * libpng's error handler. A false result with interlaced set means "decode it whole instead";
 * otherwise it is a failure, explained by why if libpng gave a message.
 */
#include "engine/gfx/ReducedPngDecoder.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"

namespace vesu {

namespace {

// A view of the caller's bytes, which must stay valid for the whole decode.
struct Source {
    const uint8_t* data;
    std::size_t size;
    std::size_t offset = 0;
};

// offset never passes size, so the subtraction cannot wrap; comparing against the remainder also
// avoids overflow in offset + length.
void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->offset) png_error(png, "the data ends early");
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

// libpng requires that an error handler does not return. The message is copied into Decode::why
// before the jump to the setjmp in readReduced.
void failWithMessage(png_structp png, png_const_charp message) {
    auto* why = static_cast<std::string*>(png_get_error_ptr(png));
    *why = message;
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Sums of one band of `factor` input rows, per output pixel: colour weighted by alpha.
struct Band {
    // At the largest factor a block holds 256 * 256 pixels, so a colour sum reaches at most 65536
    // * 255 * 255 = 4261478400, which fits in 32 bits even with the a / 2 added for rounding.
    std::vector<uint32_t> sums;  // r*a, g*a, b*a, a per output pixel
    void clear() { std::fill(sums.begin(), sums.end(), 0u); }
};

void addRow(const uint8_t* row, int width, int factor, Band& band) {
    for (int x = 0; x < width; ++x, row += 4) {
        uint32_t* sum = band.sums.data() + std::size_t(x / factor) * 4;
        sum[0] += uint32_t(row[0]) * row[3];
        sum[1] += uint32_t(row[1]) * row[3];
        sum[2] += uint32_t(row[2]) * row[3];
        sum[3] += row[3];
    }
}

// Colour is divided by the alpha sum, so transparent pixels do not tint the result, while alpha is
// divided by the pixel count. Opaque red beside transparent black gives red 65025 / 255 = 255 and
// alpha (255 + 1) / 2 = 128.
void emitBand(const Band& band, int width, int factor, int rows, uint8_t* out) {
    const int outWidth = (width + factor - 1) / factor;
    for (int x = 0; x < outWidth; ++x, out += 4) {
        const uint32_t* sum = band.sums.data() + std::size_t(x) * 4;
        // The last block may be narrower: width 10 with factor 4 gives columns 4, 4 and 2.
        const uint32_t columns = uint32_t(std::min(factor, width - x * factor));
        const uint32_t count = columns * uint32_t(rows);
        const uint32_t a = sum[3];
        if (a == 0) continue;  // transparent black, as the image starts
        out[0] = uint8_t((sum[0] + a / 2) / a);
        out[1] = uint8_t((sum[1] + a / 2) / a);
        out[2] = uint8_t((sum[2] + a / 2) / a);
        out[3] = uint8_t((a + count / 2) / count);
    }
}

// Everything the decode owns, made before the libpng calls that may jump out.
struct Decode {
    std::string why;
    std::vector<uint8_t> row;
    Band band;
    Image reduced;
    bool interlaced = false;
};

// The libpng part: no object with a destructor is made in here.
bool readReduced(Source& source, int factor, Decode& decode) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &decode.why, failWithMessage, ignoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, readFromMemory);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (width == 0 || height == 0 || width > png_uint_32(Image::kMaxSide) || height > png_uint_32(Image::kMaxSide))
        png_error(png, "no pixels, or more than the largest side allowed");
    // Returned without png_error, so the structs are freed here and why stays empty.
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
        decode.interlaced = true;
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_expand(png);  // palette, low bit depths and tRNS to RGB(A)
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    // Makes png_get_rowbytes report the row after the conversions above; the check that follows
    // guarantees that a row fits the width * 4 buffer.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(width) * 4) png_error(png, "unexpected row layout");

    const int w = int(width), h = int(height);
    decode.row.resize(std::size_t(w) * 4);
    decode.band.sums.assign(std::size_t((w + factor - 1) / factor) * 4, 0u);
    decode.reduced = Image((w + factor - 1) / factor, (h + factor - 1) / factor);
    const std::size_t outRowBytes = std::size_t(decode.reduced.getWidth()) * 4;
    for (int y = 0; y < h; ++y) {
        png_read_row(png, decode.row.data(), nullptr);
        addRow(decode.row.data(), w, factor, decode.band);
        // With 10 rows and factor 4, bands end at y = 3, 7 and 9 with 4, 4 and 2 rows, filling
        // output rows 0, 1 and 2.
        const int bandRows = y % factor + 1;
        if (bandRows == factor || y == h - 1) {
            emitBand(decode.band, w, factor, bandRows, decode.reduced.getPixels() + std::size_t(y / factor) * outRowBytes);
            decode.band.clear();
        }
    }
    // Reads on to the end chunk, so data cut off after the last row still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

Image ReducedPngDecoder::decode(const void* data, std::size_t size, int factor, const std::string& name) {
    if (factor <= 1) return Image::loadFromMemory(data, size, name);
    factor = std::min(factor, kMaxFactor);
    Source source{static_cast<const uint8_t*>(data), size};
    Decode decode;
    // The explicit move is needed because a member of a local is not moved implicitly on return.
    if (data && size > 0 && readReduced(source, factor, decode)) return std::move(decode.reduced);
    if (decode.interlaced) return Image::loadFromMemory(data, size, name).reducedBy(factor);
    Log::error("IMAGE: cannot decode %s: %s", name.c_str(), decode.why.empty() ? "not a PNG" : decode.why.c_str());
    return {};
}

}  // namespace vesu
