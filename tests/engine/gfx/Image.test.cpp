/*
 * Checks pictures in memory, on disk and on their way between the two. Round trips save a known
 * pattern into a temporary folder, load it back and compare, exactly for PNG and within a
 * tolerance for JPEG. The failure tests look at the log as well as the result, with a fresh
 * LogCapture where lines are counted per file. The header reader is tested apart from the decoder,
 * and flipping and reducing are checked on small pictures whose results can be worked out by hand.
 */
#include "engine/gfx/Image.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include <cstring>

#include "engine/gfx/ImageHeader.h"
#include "tests/engine/gfx/GfxTestSupport.h"
#include "tests/support/LogCapture.h"

namespace vesu {
namespace {

using testkit::LogCapture;
using testkit::TempDir;

// The largest values are 216, 240, 216 and 244, so no channel wraps. Alpha is 40x + y with y below
// 5, hence different for each pixel, and a moved or swapped pixel shows up. Column 0 has alphas 0
// to 4 over non-zero green, which would be lost if colours were multiplied by alpha on the way.
Image patternWithAlpha() {
    Image image(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            image.setPixel(x, y, Color4B(uint8_t(x * 36), uint8_t(y * 60), uint8_t(x * y * 9), uint8_t(x * 40 + y)));
    return image;
}

TEST(Image, PngRoundTripKeepsEveryPixelAndAlpha) {
    TempDir dir;
    const Image original = patternWithAlpha();
    ASSERT_TRUE(original.saveToFile(dir.file("pattern.png")));
    const Image loaded = Image::loadFromFile(dir.file("pattern.png"));
    ASSERT_EQ(loaded.getWidth(), 7);
    ASSERT_EQ(loaded.getHeight(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(loaded.getPixel(x, y), original.getPixel(x, y)) << x << "," << y;
}

TEST(Image, JpegRoundTripStaysCloseAndIsOpaque) {
    TempDir dir;
    Image gradient(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) gradient.setPixel(x, y, Color4B(uint8_t(x * 4), uint8_t(y * 5), 128, 255));
    // The upper-case extension is deliberate: the format must be recognised whatever the case of
    // the letters.
    ASSERT_TRUE(gradient.saveToFile(dir.file("gradient.JPEG")));
    const Image loaded = Image::loadFromFile(dir.file("gradient.JPEG"));
    ASSERT_EQ(loaded.getWidth(), 64);
    ASSERT_EQ(loaded.getHeight(), 48);
    double totalError = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            Color4B a = gradient.getPixel(x, y), b = loaded.getPixel(x, y);
            // JPEG is lossy, so a single pixel gets a loose bound of 12, while the mean error over
            // all 64 x 48 x 3 channel values must stay under 2. A small shift across the whole
            // picture would pass the first check and fail the second.
            EXPECT_TRUE(testkit::near(a, b, 12)) << x << "," << y << " " << a << " vs " << b;
            totalError += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
    }
    EXPECT_LT(totalError / (64 * 48 * 3), 2.0);
}

TEST(Image, MemoryDecodeMatchesFileDecode) {
    TempDir dir;
    ASSERT_TRUE(patternWithAlpha().saveToFile(dir.file("p.png")));
    const std::vector<uint8_t> bytes = testkit::readBytes(dir.file("p.png"));
    const Image fromMemory = Image::loadFromMemory(bytes.data(), bytes.size(), "p.png");
    const Image fromFile = Image::loadFromFile(dir.file("p.png"));
    // Two failed decodes would also be equal, so an empty result is ruled out first. The byte
    // counts must agree before memcmp, which reads the file picture's length from both buffers.
    ASSERT_FALSE(fromMemory.isEmpty());
    ASSERT_EQ(fromMemory.getByteCount(), fromFile.getByteCount());
    EXPECT_EQ(0, std::memcmp(fromMemory.getPixels(), fromFile.getPixels(), fromFile.getByteCount()));
}

TEST(Image, SaveRefusesEmptyImagesAndUnknownExtensions) {
    TempDir dir;
    LogCapture log;
    EXPECT_FALSE(Image().saveToFile(dir.file("empty.png")));
    EXPECT_FALSE(patternWithAlpha().saveToFile(dir.file("picture.tiff")));
    EXPECT_FALSE(patternWithAlpha().saveToFile(dir.file("noextension")));
    EXPECT_FALSE(patternWithAlpha().saveToFile(dir.file("missing-folder/p.png")));
    // One line for each of the four refusals. The last has a good extension and fails because its
    // folder does not exist.
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_FALSE(std::filesystem::exists(dir.file("picture.tiff")));
}

// Each bad file gives an empty image and exactly one log line naming it.
TEST(Image, BadFilesGiveEmptyImageAndOneLineNamingTheFile) {
    TempDir dir;
    TempDir source;
    ASSERT_TRUE(patternWithAlpha().saveToFile(source.file("good.png")));
    std::vector<uint8_t> png = testkit::readBytes(source.file("good.png"));
    // The first half keeps the PNG header, so the size can still be read and the failure comes
    // later, in the pixel data.
    std::vector<uint8_t> truncated(png.begin(), png.begin() + long(png.size() / 2));
    testkit::writeBytes(dir.file("garbage.png"), {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
    testkit::writeBytes(dir.file("truncated.png"), truncated);
    testkit::writeBytes(dir.file("zero.png"), {});
    std::vector<uint8_t> damaged = png;
    // XOR with a non-zero value changes each of the 16 bytes it touches, while the file keeps its
    // length and its header.
    for (size_t i = damaged.size() / 2; i < damaged.size() / 2 + 16; ++i) damaged[i] ^= 0x5a;  // inside the pixels
    testkit::writeBytes(dir.file("damaged.png"), damaged);
    std::filesystem::create_directory(dir.file("folder.png"));

    // The decoder's own messages must come through the engine log, not straight to stderr.
    const std::string stderrFile = dir.file("stderr.txt");
    // Empties the buffer first, so text written earlier goes to the real stderr and is not counted
    // against the decoder.
    std::fflush(stderr);
    // The swap is made on descriptor 2 itself, which also catches what C libraries print. The
    // duplicate is what lets stderr be restored afterwards.
    const int savedStderr = dup(2);
    const int capture = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(capture, 2);
    for (const char* name : {"missing.png", "garbage.png", "truncated.png", "damaged.png", "zero.png", "folder.png"}) {
        LogCapture log;
        const Image image = Image::loadFromFile(dir.file(name));
        EXPECT_TRUE(image.isEmpty()) << name;
        EXPECT_EQ(image.getWidth(), 0) << name;
        ASSERT_EQ(log.lines().size(), 1u) << name;
        EXPECT_TRUE(log.contains(dir.file(name))) << log.lines()[0];
    }
    // Flushed while descriptor 2 still points at the file; otherwise buffered decoder text would
    // escape to the real stderr and the size check would miss it.
    std::fflush(stderr);
    dup2(savedStderr, 2);
    close(savedStderr);
    close(capture);
    EXPECT_EQ(testkit::readBytes(stderrFile).size(), 0u) << "untagged decoder output on stderr";
}

TEST(Image, PicturesLargerThanTheLimitAreRefusedAndTheLimitItselfLoads) {
    TempDir dir;
    // Building and saving a picture over the limit both work; it is loading that refuses it.
    ASSERT_TRUE(Image(Image::kMaxSide + 1, 1).saveToFile(dir.file("wide.png")));
    ASSERT_TRUE(Image(1, Image::kMaxSide + 1).saveToFile(dir.file("tall.jpg")));
    ASSERT_TRUE(Image(Image::kMaxSide, 1).saveToFile(dir.file("limit.png")));
    for (const char* name : {"wide.png", "tall.jpg"}) {
        LogCapture log;
        EXPECT_TRUE(Image::loadFromFile(dir.file(name)).isEmpty()) << name;
        ASSERT_EQ(log.lines().size(), 1u) << name;
        // 8193 is kMaxSide + 1, so this text has to change along with the limit.
        EXPECT_TRUE(log.contains("8193")) << log.lines()[0];
        EXPECT_TRUE(log.contains("refused")) << log.lines()[0];
    }
    EXPECT_EQ(Image::loadFromFile(dir.file("limit.png")).getWidth(), Image::kMaxSide);
}

// A header claiming a huge picture with no pixel data behind it: refused as
// oversize, which shows the size came from the header before any decoding.
TEST(Image, OversizeIsRefusedFromTheHeaderAlone) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                0,    1,   0,   0,   0,    0,    0x9c, 0x40, 8, 6, 0, 0, 0};  // 65536 x 40000
    LogCapture log;
    // At four bytes a pixel this picture would take about 10 GB, so the size has to be judged
    // before any pixel memory is set aside.
    EXPECT_TRUE(Image::loadFromMemory(png.data(), png.size(), "huge.png").isEmpty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("huge.png is 65536 x 40000 pixels")) << log.lines()[0];
}

TEST(ImageHeader, ReadsSizesOfTheFormatsItKnows) {
    TempDir dir;
    // The sides differ so that a swapped width and height would be noticed.
    const Image picture(13, 9);
    ASSERT_TRUE(picture.saveToFile(dir.file("a.png")));
    ASSERT_TRUE(picture.saveToFile(dir.file("a.jpg")));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 13, 9, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_EQ(SDL_SaveBMP(surface, dir.file("a.bmp").c_str()), 0);
    SDL_FreeSurface(surface);
    // These 13 bytes have no picture behind them, which is enough because readSize needs just the
    // header.
    testkit::writeBytes(dir.file("a.gif"), {'G', 'I', 'F', '8', '9', 'a', 13, 0, 9, 0, 0, 0, 0});

    for (const char* name : {"a.png", "a.jpg", "a.bmp", "a.gif"}) {
        const std::vector<uint8_t> bytes = testkit::readBytes(dir.file(name));
        int width = 0, height = 0;
        ASSERT_TRUE(ImageHeader::readSize(bytes.data(), bytes.size(), width, height)) << name;
        EXPECT_EQ(width, 13) << name;
        EXPECT_EQ(height, 9) << name;
    }
    const uint8_t unknown[] = {'h', 'e', 'l', 'l', 'o'};
    int width = 0, height = 0;
    EXPECT_FALSE(ImageHeader::readSize(unknown, sizeof unknown, width, height));
    EXPECT_FALSE(ImageHeader::readSize(nullptr, 0, width, height));
}

TEST(Image, PixelAccessFlipAndSizeChecks) {
    Image image(2, 3);
    image.setPixel(1, 0, Color4B(9, 8, 7, 6));
    // Writes outside the picture are dropped, and reads outside it give a clear pixel.
    image.setPixel(5, 5, Color4B(1, 1, 1, 1));  // ignored
    EXPECT_EQ(image.getPixel(-1, 0), Color4B(0, 0, 0, 0));
    // With three rows, row 0 trades places with row 2 and the middle row stays.
    image.flipVertically();
    EXPECT_EQ(image.getPixel(1, 2), Color4B(9, 8, 7, 6));
    EXPECT_EQ(image.getPixel(1, 0), Color4B(0, 0, 0, 0));

    LogCapture log;
    // A 2 x 2 picture needs 2 x 2 x 4 = 16 bytes; a buffer of 15 is refused with a log line.
    EXPECT_TRUE(Image(2, 2, std::vector<uint8_t>(15)).isEmpty());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(Image(0, 5).isEmpty());
    EXPECT_TRUE(Image(-3, 5).isEmpty());
}

// Each pixel of a reduced picture is the average of its block; a block cut by
// the edge averages what it holds, and transparent pixels lend no colour.
TEST(Image, ReducedByAveragesEachBlock) {
    // Neither side divides by 2, so the reduced size rounds up to 3 x 2, and the last column and
    // row come from blocks cut by the edge.
    Image image(5, 3);
    image.fill(Color4B(200, 100, 0, 255));
    image.setPixel(0, 0, Color4B(0, 0, 0, 255));     // one dark pixel of the first 2 x 2 block
    image.setPixel(2, 0, Color4B(255, 255, 255, 0));  // a transparent white in the second
    image.setPixel(3, 0, Color4B(255, 255, 255, 0));
    image.setPixel(4, 2, Color4B(100, 50, 0, 128));   // the corner block is this one pixel

    const Image reduced = image.reducedBy(2);
    ASSERT_EQ(reduced.getWidth(), 3);
    ASSERT_EQ(reduced.getHeight(), 2);
    struct Case {
        int x, y;
        Color4B expected;
    };
    // First block: 3 x 200 / 4 = 150 and 3 x 100 / 4 = 75. Second block: alpha is 2 x 255 / 4 =
    // 127.5, rounded to 128, and the colour is weighted by alpha, so the two transparent whites do
    // not brighten it.
    const Case cases[] = {
        {0, 0, Color4B(150, 75, 0, 255)},   // three of four at (200, 100, 0)
        {1, 0, Color4B(200, 100, 0, 128)},  // the colour of the two opaque pixels, half covered
        {2, 0, Color4B(200, 100, 0, 255)},  // a block one pixel wide
        {2, 1, Color4B(100, 50, 0, 128)},
    };
    for (const Case& c : cases) EXPECT_EQ(reduced.getPixel(c.x, c.y), c.expected) << c.x << "," << c.y;

    Image clear(4, 4);
    // A block with no opacity at all has no weight to divide by and must come out as clear black.
    EXPECT_EQ(clear.reducedBy(4).getPixel(0, 0), Color4B(0, 0, 0, 0));
    const Image same = image.reducedBy(1);
    EXPECT_EQ(same.getWidth(), 5);
    EXPECT_EQ(std::memcmp(same.getPixels(), image.getPixels(), image.getByteCount()), 0);
    EXPECT_TRUE(Image().reducedBy(3).isEmpty());
}

}  // namespace
}  // namespace vesu
