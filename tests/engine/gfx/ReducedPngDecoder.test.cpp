/*
 * Compares ReducedPngDecoder::decode with the plain route of loading the whole picture and calling
 * reducedBy, which must agree byte for byte. pngOf makes the input in memory through libpng's
 * simplified API. Truncated, foreign and empty input must give an empty image and a log line with
 * the name.
 */
#include "engine/gfx/ReducedPngDecoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "tests/support/LogCapture.h"

namespace vesu {
namespace {

// A PNG of width x height in the given libpng format, its pixels a pattern
// with some transparency (for the formats with alpha).
std::string pngOf(int width, int height, png_uint_32 format) {
    // Zeroed first, because libpng expects the fields not set here, its opaque pointer among them,
    // to be null.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(width);
    png.height = png_uint_32(height);
    png.format = format;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    // Neighbouring bytes differ, so a shifted row or swapped channel shows up: byte 7 is (259 +
    // 11) % 256 = 14.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t((i * 37 + i / 7 * 11) % 256);
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call writes the bytes and
    // sets size to the count written, to which the string is then cut.
    EXPECT_TRUE(png_image_write_to_memory(&png, nullptr, &size, 0, pixels.data(), 0, nullptr));
    std::string bytes(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels.data(), 0, nullptr));
    bytes.resize(size);
    return bytes;
}

TEST(ReducedPngDecoder, GivesWhatDecodingWholeAndReducingGives) {
    const struct {
        const char* name;
        int width, height;
        png_uint_32 format;
        int factor;
    } cases[] = {
        {"rgba, even", 64, 48, PNG_FORMAT_RGBA, 4},
        {"rgba, sides not a multiple", 67, 45, PNG_FORMAT_RGBA, 8},
        {"rgb", 50, 31, PNG_FORMAT_RGB, 3},
        {"grey", 40, 40, PNG_FORMAT_GRAY, 5},
        {"grey and alpha", 33, 17, PNG_FORMAT_GA, 2},
        {"one row", 100, 1, PNG_FORMAT_RGBA, 8},
        {"factor past the side", 5, 3, PNG_FORMAT_RGBA, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = pngOf(c.width, c.height, c.format);
        Image whole = Image::loadFromMemory(bytes.data(), bytes.size(), c.name).reducedBy(c.factor);
        Image reduced = ReducedPngDecoder::decode(bytes.data(), bytes.size(), c.factor, c.name);
        // Without this, two failed decodes would both be empty and pass as equal.
        ASSERT_FALSE(whole.isEmpty());
        ASSERT_EQ(reduced.getWidth(), whole.getWidth());
        ASSERT_EQ(reduced.getHeight(), whole.getHeight());
        EXPECT_EQ(std::vector<uint8_t>(reduced.getPixels(), reduced.getPixels() + reduced.getByteCount()),
                  std::vector<uint8_t>(whole.getPixels(), whole.getPixels() + whole.getByteCount()));
    }
}

TEST(ReducedPngDecoder, BrokenDataGivesAnEmptyImageAndALineNamingIt) {
    std::string bytes = pngOf(64, 64, PNG_FORMAT_RGBA);
    for (const std::string& broken : {bytes.substr(0, bytes.size() / 2), std::string("not a picture"), std::string()}) {
        testkit::LogCapture log;
        EXPECT_TRUE(ReducedPngDecoder::decode(broken.data(), broken.size(), 4, "cover.png").isEmpty());
        EXPECT_TRUE(log.contains("IMAGE: cannot decode cover.png"));
    }
}

}  // namespace
}  // namespace vesu
