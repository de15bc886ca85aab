/*
 * Decodes a JPEG from memory at a reduced size in two stages: readScaled lets libjpeg shrink by a
 * power of two while decoding, then decode divides by what is left through Image::reducedBy. Both
 * work on one Decode held in the caller's frame, so the pixels, the file's size and the error text
 * are still there after a longjmp out of libjpeg.
 */
#include "engine/gfx/ReducedJpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdint>

#include <jpeglib.h>
#include <jerror.h>

#include "engine/base/Log.h"

namespace vesu {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// The cast holds because base is the first member of ErrorManager. libjpeg requires that
// error_exit does not return, so the text is formatted first and control then jumps to the setjmp
// in readScaled.
void failWithMessage(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void ignoreMessage(j_common_ptr) {}

// Everything the decode owns, made before the libjpeg calls that may jump out.
struct Decode {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    Image scaled;
    unsigned fileWidth = 0, fileHeight = 0;
};

// The libjpeg part: no object with a destructor is made in here.
bool readScaled(const unsigned char* data, unsigned long size, int factor, Decode& decode) {
    // Set before jpeg_create_decompress, which can already report an error through it.
    decode.info.err = jpeg_std_error(&decode.errors.base);
    decode.errors.base.error_exit = failWithMessage;
    decode.errors.base.output_message = ignoreMessage;
    if (setjmp(decode.errors.jump)) {
        jpeg_destroy_decompress(&decode.info);
        return false;
    }
    jpeg_create_decompress(&decode.info);
    jpeg_mem_src(&decode.info, data, size);
    jpeg_read_header(&decode.info, TRUE);
    decode.fileWidth = decode.info.image_width;
    decode.fileHeight = decode.info.image_height;
    // ERREXIT ends in failWithMessage, so a refused size takes the same cleanup path as corrupt
    // data.
    if (decode.info.image_width == 0 || decode.info.image_height == 0 ||
        decode.info.image_width > JDIMENSION(Image::kMaxSide) || decode.info.image_height > JDIMENSION(Image::kMaxSide))
        ERREXIT(&decode.info, JERR_IMAGE_TOO_BIG);
    // Picks the largest of 1, 2, 4 and 8 not above factor: 6 gives 4, 20 gives 8.
    unsigned denominator = 1;
    while (denominator < 8 && int(denominator * 2) <= factor) denominator *= 2;
    decode.info.scale_num = 1;
    decode.info.scale_denom = denominator;
    decode.info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&decode.info);
    // The output size is final only once jpeg_start_decompress has applied the scale.
    const int width = int(decode.info.output_width), height = int(decode.info.output_height);
    decode.scaled = Image(width, height);
    while (decode.info.output_scanline < decode.info.output_height) {
        const int y = int(decode.info.output_scanline);
        JSAMPROW rows[1] = {decode.scaled.getPixels() + std::size_t(y) * std::size_t(width) * 4};
        jpeg_read_scanlines(&decode.info, rows, 1);
    }
    jpeg_finish_decompress(&decode.info);
    jpeg_destroy_decompress(&decode.info);
    return true;
}

}  // namespace

Image ReducedJpegDecoder::decode(const void* data, std::size_t size, int factor, const std::string& name) {
    if (factor <= 1) return Image::loadFromMemory(data, size, name);
    Decode decode;
    if (!data || size == 0 ||
        !readScaled(static_cast<const unsigned char*>(data), static_cast<unsigned long>(size), factor, decode)) {
        Log::error("IMAGE: cannot decode %s: %s", name.c_str(), data && size ? decode.errors.message : "no data");
        return {};
    }
    // What libjpeg's scaling left to do, rounded up so each side ends at most side / factor.
    const int width = decode.scaled.getWidth(), height = decode.scaled.getHeight();
    const int wantedWidth = int((decode.fileWidth + unsigned(factor) - 1) / unsigned(factor));
    const int wantedHeight = int((decode.fileHeight + unsigned(factor) - 1) / unsigned(factor));
    // For a 1001-pixel side and factor 3, libjpeg decodes at 1/2 to 501 pixels; the wanted side is
    // 334, so rest stops at 2, where (501 + 1) / 2 = 251 fits.
    int rest = 1;
    while ((width + rest - 1) / rest > wantedWidth || (height + rest - 1) / rest > wantedHeight) ++rest;
    return decode.scaled.reducedBy(rest);
}

}  // namespace vesu
