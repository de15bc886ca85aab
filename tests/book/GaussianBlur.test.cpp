/*
 * Checks the blur filter against a second, slower blur written here in plain double arithmetic.
 * The helpers give weights, mirrored indices and rounding to plainBlur, and the filter's bytes
 * must equal its result exactly, not nearly. The first tests look at the weight window and the
 * border buffer by themselves; the later ones run the whole filter on flat, single-pixel, ramp and
 * noise pictures, then on input it must refuse. Noise comes from fixed seeds, so a failure can be
 * repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "Classes/TGaussianBlur.h"
#include "tests/support/LogCapture.h"

using Blur = TGaussianBlur<uint8_t>;

namespace {

// An RGBA picture for the tests: width x height pixels, rows top-down.
struct Picture {
    unsigned width, height;
    std::vector<uint8_t> rgba;

    // The size_t cast makes the product wide before it is multiplied. The value fills alpha too,
    // and a width or height of 0 gives an empty picture.
    Picture(unsigned w, unsigned h, uint8_t value = 0) : width(w), height(h), rgba(size_t(w) * h * 4, value) {}
    // Four bytes a pixel, row after row: in a picture 4 wide, at(1, 2, 3) is byte (2 * 4 + 1) * 4
    // + 3 = 39.
    uint8_t& at(unsigned x, unsigned y, unsigned channel) { return rgba[(size_t(y) * width + x) * 4 + channel]; }
    uint8_t at(unsigned x, unsigned y, unsigned channel) const { return rgba[(size_t(y) * width + x) * 4 + channel]; }
    // The standard fixes the mt19937 sequence for a seed, so the noise is the same on every
    // platform; the cast keeps the low 8 bits. Alpha is filled as well, which lets tests see
    // whether it was touched.
    void fillRandom(unsigned seed) {
        std::mt19937 random(seed);
        for (uint8_t& v : rgba) v = uint8_t(random());
    }
    // With null as the result the filter writes back into rgba, so a test that needs the source
    // must copy it first.
    bool filter(unsigned size) { return Blur().Filter(rgba.data(), nullptr, width, height, size); }
};

// The kernel written out from its definition: exp(-(3 j / h)^2 / 2) for the
// taps j away from the centre, divided by the sum.
std::vector<double> gaussianWeights(int size) {
    // For size 11, h is 5 and the taps run from j = -5 to 5. The end taps weigh exp(-4.5) = 0.0111
    // before the division and about 0.0027 after it.
    const int h = size / 2;
    std::vector<double> w(size);
    double sum = 0;
    for (int k = 0; k < size; ++k) {
        const double j = k - h;
        // Size 1 has h = 0, where the formula would divide 0 by 0 and give NaN, so the only tap
        // gets the full weight.
        w[k] = h == 0 ? 1.0 : std::exp(-(3.0 * j / h) * (3.0 * j / h) / 2.0);
        sum += w[k];
    }
    for (double& v : w) v /= sum;
    return w;
}

// Index of a mirrored border: -1 reads 1, n reads n - 2 (the edge pixel is not repeated).
int mirror(int i, int n) { return i < 0 ? -i : i >= n ? 2 * (n - 1) - i : i; }

// The cast cuts off the fraction, so adding 0.5 first sends 14.5 to 15 and 14.4 to 14. It needs a
// value from 0 to below 255.5, which weights adding up to 1 ensure for byte input.
uint8_t roundHalfUp(double value) { return uint8_t(value + 0.5); }

// The blur done the plain way: every row, then every column of the result,
// each value the double sum in tap order, rounded.
Picture plainBlur(Picture in, int size) {
    const std::vector<double> w = gaussianWeights(size);
    const int h = size / 2, width = int(in.width), height = int(in.height);
    // Starts as a copy so that alpha, which the loops below skip, is carried over unchanged.
    Picture rows = in;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (unsigned c = 0; c < 3; ++c) {
                double sum = 0;
                // Tap k reads the pixel at x - h + k. For x = 0 and size 11 the first tap asks for
                // -5 and the mirror gives 5, so the width must be greater than h.
                for (int k = 0; k < size; ++k) sum += w[k] * in.at(unsigned(mirror(x - h + k, width)), unsigned(y), c);
                rows.at(unsigned(x), unsigned(y), c) = roundHalfUp(sum);
            }
    Picture out = rows;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (unsigned c = 0; c < 3; ++c) {
                double sum = 0;
                // Reads the row pass's rounded bytes, not its exact sums. Keeping full precision
                // between the passes, or taking columns first, could change the last bit and break
                // the exact comparisons.
                for (int k = 0; k < size; ++k) sum += w[k] * rows.at(unsigned(x), unsigned(mirror(y - h + k, height)), c);
                out.at(unsigned(x), unsigned(y), c) = roundHalfUp(sum);
            }
    return out;
}

}  // namespace

TEST(GaussianBlur, ElevenTapWindowHasTheListedWeights) {
    const double listed[11] = {0.0027, 0.0134, 0.0474, 0.1166, 0.2001, 0.2396,
                               0.2001, 0.1166, 0.0474, 0.0134, 0.0027};
    Blur::CWindow window;
    ASSERT_TRUE(window.Create(11));
    ASSERT_EQ(window.Size(), 11u);
    double sum = 0;
    for (unsigned k = 0; k < 11; ++k) {
        // The list is rounded to four decimals, so half a unit of the last one is the tolerance.
        EXPECT_NEAR(window.Weight(k), listed[k], 0.00005) << "tap " << k;
        sum += window.Weight(k);
    }
    EXPECT_NEAR(sum, 1.0, 1e-12);
    Blur::CWindow one;
    ASSERT_TRUE(one.Create(1));
    EXPECT_EQ(one.Weight(0), 1.0);
    // Without an odd number of taps there is no centre tap, so 0 and 10 are both refused.
    EXPECT_FALSE(Blur::CWindow().Create(0));
    EXPECT_FALSE(Blur::CWindow().Create(10));
}

TEST(GaussianBlur, ApplyRoundsTheWeightedSumHalfUp) {
    Blur::CWindow window;
    ASSERT_TRUE(window.Create(3));
    // Weights e^-4.5 / (1 + 2 e^-4.5) at the ends, 1 / (1 + 2 e^-4.5) in the middle.
    const double end = std::exp(-4.5) / (1 + 2 * std::exp(-4.5)), middle = 1 / (1 + 2 * std::exp(-4.5));
    const uint8_t pixels[12] = {255, 0, 0, 9, 100, 0, 0, 9, 255, 0, 0, 9};  // channel 0: 255, 100, 255
    // The weights are about 0.0109, 0.9783 and 0.0109, so the sum is 5.54 + 97.83 = 103.37 and the
    // byte is 103.
    EXPECT_EQ(window.Apply(pixels), uint8_t(255 * end + 100 * middle + 255 * end + 0.5));
    // Apply steps four bytes from tap to tap, so the start address picks the channel: + 1 reads
    // three zeros and + 3 reads three nines.
    EXPECT_EQ(window.Apply(pixels + 1), 0);
    EXPECT_EQ(window.Apply(pixels + 3), 9);
}

TEST(GaussianBlur, ExtensionMirrorsBothEndsWithoutRepeatingTheEdgeAndLogsItsSize) {
    // One row of 4 pixels whose channel 0 counts 10, 11, 12, 13; margin 3.
    Picture row(4, 6);
    // Channel 0 holds the column and channel 1 the row, so the buffer shows which way a paste ran.
    for (unsigned x = 0; x < 4; ++x)
        for (unsigned y = 0; y < 6; ++y) row.at(x, y, 0) = uint8_t(10 + x), row.at(x, y, 1) = uint8_t(20 + y);
    vesu::testkit::LogCapture log;
    Blur::CExtension line(4, 6);
    ASSERT_TRUE(line._Allocate(6, 3));
    EXPECT_TRUE(log.contains("Extension Buffer size 40")) << "(width + 2 margin) * 4";
    line.Paste(row.rgba.data());
    line.Extend();
    // Three mirrored pixels, the four of the row, three mirrored again. A margin of 3 is the most
    // that 4 pixels allow, as the outermost copy is already the far edge.
    const std::vector<int> rowChannel0 = {13, 12, 11, 10, 11, 12, 13, 12, 11, 10};
    for (unsigned i = 0; i < rowChannel0.size(); ++i) EXPECT_EQ(line.Buffer()[i * 4], rowChannel0[i]) << i;

    line.SetVertical(true);
    // Four bytes further on is the pixel at x = 1; in vertical mode the paste goes down from
    // there, one row at a time.
    line.Paste(row.rgba.data() + 4);  // column 1
    line.Extend();
    // Now 3 + 6 + 3 pixels, because the picture is 6 high.
    const std::vector<int> columnChannel1 = {23, 22, 21, 20, 21, 22, 23, 24, 25, 24, 23, 22};
    for (unsigned i = 0; i < columnChannel1.size(); ++i) {
        EXPECT_EQ(line.Buffer()[i * 4 + 1], columnChannel1[i]) << i;
        EXPECT_EQ(line.Buffer()[i * 4], 11) << "column 1 throughout";
    }
}

TEST(GaussianBlur, OneColourStaysThatColour) {
    // The weighted sum of equal values may miss the value by a tiny fraction; rounding must bring
    // it back, also at 0 and 255, where an error could wrap.
    for (uint8_t value : {uint8_t(0), uint8_t(1), uint8_t(127), uint8_t(128), uint8_t(254), uint8_t(255)}) {
        Picture picture(23, 17, value);
        ASSERT_TRUE(picture.filter(11));
        EXPECT_EQ(picture.rgba, Picture(23, 17, value).rgba) << "value " << int(value);
    }
}

TEST(GaussianBlur, ABrightPixelSpreadsAsTheProductsOfTheWeights) {
    Picture picture(31, 29);
    // The pixel is more than 5 away from every border, so no mirrored copy of it adds to the
    // result.
    picture.at(15, 14, 0) = 255;
    picture.at(15, 14, 1) = 200;
    picture.at(15, 14, 3) = 77;
    ASSERT_TRUE(picture.filter(11));
    const std::vector<double> w = gaussianWeights(11);
    for (unsigned y = 0; y < 29; ++y)
        for (unsigned x = 0; x < 31; ++x) {
            // Turns the distance from the bright pixel, -5 to 5, into a tap index from 0 to 10.
            // The weights are symmetric, so the sign of the distance does not matter.
            const int dx = int(x) - 15 + 5, dy = int(y) - 14 + 5;
            const bool inBlock = dx >= 0 && dx < 11 && dy >= 0 && dy < 11;
            for (unsigned c = 0; c < 2; ++c) {
                const double peak = c == 0 ? 255 : 200;
                // The row pass rounds first, then the column pass weighs that value.
                const int expected = inBlock ? roundHalfUp(w[dy] * roundHalfUp(w[dx] * peak)) : 0;
                ASSERT_EQ(picture.at(x, y, c), expected) << "x " << x << " y " << y << " channel " << c;
                if (inBlock) {
                    // The row rounding is off by at most 0.5 and is weighed by at most 0.24, the
                    // column rounding adds at most 0.5 more: about 0.62, within 1.
                    EXPECT_NEAR(picture.at(x, y, c), w[dx] * w[dy] * peak, 1.0);
                }
            }
            EXPECT_EQ(picture.at(x, y, 2), 0);
            EXPECT_EQ(picture.at(x, y, 3), x == 15 && y == 14 ? 77 : 0) << "alpha is not blurred";
        }
    // 0.2396 * 255 = 61.1 becomes 61, and 0.2396 * 61 = 14.6 becomes 15.
    EXPECT_EQ(picture.at(15, 14, 0), 15) << "0.2396 of 0.2396 of 255, rounded at each pass";
}

TEST(GaussianBlur, BordersAreMirroredAtBothEndsOfRowsAndColumns) {
    // A ramp along one axis and nothing across it, so only the pass along the
    // ramp changes anything; its first and last five outputs read the mirror.
    const unsigned length = 14, across = 8;
    // Across the ramp all values are equal, so that pass gives back the same bytes. The 8 pixels
    // there still have to exceed the margin of 5, or the filter would refuse.
    for (bool alongRows : {true, false}) {
        Picture picture(alongRows ? length : across, alongRows ? across : length);
        // Uneven steps make a wrongly mirrored index visible. Adding 40 * c may pass 255 and wrap:
        // i = 9 in channel 2 is 243 + 80 = 323, stored as 67, and the expected sum below wraps the
        // same way.
        auto value = [](int i) { return uint8_t(i * i * 3 % 251); };
        for (unsigned a = 0; a < across; ++a)
            for (unsigned i = 0; i < length; ++i)
                for (unsigned c = 0; c < 3; ++c)
                    (alongRows ? picture.at(i, a, c) : picture.at(a, i, c)) = uint8_t(value(int(i)) + 40 * c);
        ASSERT_TRUE(picture.filter(11));
        const std::vector<double> w = gaussianWeights(11);
        for (unsigned i = 0; i < length; ++i)
            for (unsigned c = 0; c < 3; ++c) {
                double sum = 0;
                for (int k = 0; k < 11; ++k) sum += w[k] * uint8_t(value(mirror(int(i) - 5 + k, length)) + 40 * c);
                for (unsigned a = 0; a < across; ++a)
                    ASSERT_EQ(alongRows ? picture.at(i, a, c) : picture.at(a, i, c), roundHalfUp(sum))
                        << (alongRows ? "row" : "column") << " position " << i << " channel " << c;
            }
    }
}

TEST(GaussianBlur, SizeOneCopiesAndAlphaIsNeverTouched) {
    Picture original(40, 30);
    original.fillRandom(7);
    Picture copy = original;
    // One tap of weight 1 needs no margin and gives every byte back.
    ASSERT_TRUE(copy.filter(1));
    EXPECT_EQ(copy.rgba, original.rgba);

    Picture blurred = original;
    ASSERT_TRUE(blurred.filter(11));
    for (unsigned y = 0; y < 30; ++y)
        for (unsigned x = 0; x < 40; ++x) ASSERT_EQ(blurred.at(x, y, 3), original.at(x, y, 3));
}

TEST(GaussianBlur, RefusalsLeaveThePictureAsItWas) {
    struct Case {
        const char* what;
        unsigned width, height, size;
        bool nullData;
    };
    // Size 11 mirrors 5 pixels, and index -5 reads pixel 5, which exists only from 6 pixels up.
    // Hence 5 is refused here and 6 x 6 is accepted below.
    const Case cases[] = {
        {"null data", 20, 20, 11, true},
        {"no width", 0, 20, 11, false},
        {"no height", 20, 0, 11, false},
        {"size 0", 20, 20, 0, false},
        {"size 10 (even)", 20, 20, 10, false},
        {"3 wide: a margin of 5 has nothing to mirror", 3, 100, 11, false},
        {"3 high", 100, 3, 11, false},
        {"5 wide, margin 5", 5, 20, 11, false},
    };
    for (const Case& c : cases) {
        Picture picture(c.width, c.height);
        picture.fillRandom(3);
        const Picture before = picture;
        vesu::testkit::LogCapture log;
        // Called directly, not through Picture::filter, so that the null case can withhold the
        // data while the picture is still compared afterwards.
        EXPECT_FALSE(Blur().Filter(c.nullData ? nullptr : picture.rgba.data(), nullptr, c.width, c.height, c.size))
            << c.what;
        EXPECT_EQ(picture.rgba, before.rgba) << c.what;
        EXPECT_TRUE(log.contains("BLUR: Filter")) << c.what;
    }
    Picture smallest(6, 6);
    smallest.fillRandom(4);
    const Picture expected = plainBlur(smallest, 11);
    EXPECT_TRUE(smallest.filter(11)) << "6 x 6 leaves one pixel beyond each margin";
    EXPECT_EQ(smallest.rgba, expected.rgba);
}

TEST(GaussianBlur, EqualsThePlainBlurExactlyOnNoiseAndOnTheBackdropSize) {
    // Noise puts thousands of values next to a rounding boundary, where the
    // single-precision sums must defer to the double ones.
    for (unsigned seed : {1u, 2u, 3u}) {
        Picture picture(68, 38);
        picture.fillRandom(seed);
        // Worked out before the filter runs, because the filter overwrites the picture.
        const Picture expected = plainBlur(picture, 11);
        ASSERT_TRUE(picture.filter(11));
        EXPECT_EQ(picture.rgba, expected.rgba) << "seed " << seed;
    }
    // 7 rows are the fewest that size 13 allows, its margin being 6.
    Picture wide(300, 7);
    wide.fillRandom(9);
    for (unsigned size : {3u, 5u, 13u}) {
        Picture picture = wide;
        ASSERT_TRUE(picture.filter(size));
        EXPECT_EQ(picture.rgba, plainBlur(wide, int(size)).rgba) << "size " << size;
    }
}

TEST(GaussianBlur, ASeparateResultLeavesTheSourceAndItsOwnAlpha) {
    Picture source(30, 20);
    source.fillRandom(11);
    const Picture before = source;
    // 99 marks the result's alpha: it must survive, neither overwritten by the source's alpha nor
    // blurred.
    Picture result(30, 20, 99);
    ASSERT_TRUE(Blur().Filter(source.rgba.data(), result.rgba.data(), 30, 20, 11));
    EXPECT_EQ(source.rgba, before.rgba);
    const Picture expected = plainBlur(source, 11);
    for (unsigned y = 0; y < 20; ++y)
        for (unsigned x = 0; x < 30; ++x) {
            for (unsigned c = 0; c < 3; ++c) ASSERT_EQ(result.at(x, y, c), expected.at(x, y, c));
            ASSERT_EQ(result.at(x, y, 3), 99);
        }
}
