/*
 * Feeds ReducedJpegDecoder::decode pictures encoded in memory by jpegOf, which must come back at
 * the hand-computed size with their colour kept. Bytes that are not a whole JPEG must instead give
 * an empty image and a log line with the name passed in.
 */
#include "engine/gfx/ReducedJpegDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/LogCapture.h"

namespace vesu {
namespace {

std::string jpegOf(int width, int height, Color4B colour) {
    Image picture(width, height);
    picture.fill(colour);
    std::string bytes;
    EXPECT_TRUE(picture.encode("picture.jpg", bytes));
    return bytes;
}

TEST(ReducedJpegDecoder, EachSideEndsAtLeastTheFactorSmallerAndTheColourStays) {
    const struct {
        int width, height, factor;
        int wantedWidth, wantedHeight;  // libjpeg's 1/2, 1/4 or 1/8, then a whole box factor
    } cases[] = {
        {3000, 2000, 3, 750, 500},  // 1/2 (1500 x 1000), then 2
        {4096, 4096, 8, 512, 512},  // 1/8 exactly
        {1100, 2100, 3, 275, 525},
        {640, 480, 5, 80, 60},  // 1/4 (160 x 120), then 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " by " + std::to_string(c.factor));
        const Color4B colour(200, 120, 40, 255);
        std::string bytes = jpegOf(c.width, c.height, colour);
        Image reduced = ReducedJpegDecoder::decode(bytes.data(), bytes.size(), c.factor, "cover.jpg");
        EXPECT_EQ(reduced.getWidth(), c.wantedWidth);
        EXPECT_EQ(reduced.getHeight(), c.wantedHeight);
        // The bound is the side divided by the factor, rounded up: 1100 by 3 allows 367, and
        // halving twice gives 275.
        EXPECT_LE(reduced.getWidth(), (c.width + c.factor - 1) / c.factor);
        Color4B middle = reduced.getPixel(reduced.getWidth() / 2, reduced.getHeight() / 2);
        // JPEG is lossy, so the three channel differences may add up to 12 instead of having to be
        // zero.
        EXPECT_LE(std::abs(middle.r - colour.r) + std::abs(middle.g - colour.g) + std::abs(middle.b - colour.b), 12);
        EXPECT_EQ(middle.a, 255);
    }
}

TEST(ReducedJpegDecoder, BrokenDataGivesAnEmptyImageAndALineNamingIt) {
    std::string bytes = jpegOf(64, 64, Color4B(1, 2, 3, 255));
    for (const std::string& broken : {std::string("\xFF\xD8\xFF not a picture"), bytes.substr(0, 20), std::string()}) {
        // A fresh capture for each input, so that a line logged for one cannot satisfy the check
        // for the next.
        testkit::LogCapture log;
        EXPECT_TRUE(ReducedJpegDecoder::decode(broken.data(), broken.size(), 4, "cover.jpg").isEmpty());
        EXPECT_TRUE(log.contains("IMAGE: cannot decode cover.jpg"));
    }
}

}  // namespace
}  // namespace vesu
