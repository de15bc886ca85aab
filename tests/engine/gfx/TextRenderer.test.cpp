/*
 * These tests pin down how TextRenderer lays out and paints UTF-8 text. Its calls are checked
 * against one another: measured sizes against rendered images, broken lines against their own
 * unwrapped widths, and range boxes against the ink inside them. Expected values are therefore
 * mostly relations such as "wider than" or "no more than the wrap width", not fixed pixel sizes
 * that depend on the font. Each test builds its own renderer and starts from the style helper,
 * changing just the fields it is about.
 */
#include "engine/gfx/TextRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/LogCapture.h"

namespace vesu {
namespace {

using testkit::LogCapture;

// The font must be installed at this path for the tests to exercise it. It is also the face that
// the missing-font test expects as the fallback.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// With the default wrapWidth of 0 a line keeps its natural width, which is why tests measure
// broken lines with plain style() to learn how wide they really are.
TextStyle style(int wrapWidth = 0, TextAlign align = TextAlign::Left) {
    TextStyle s;
    s.fontPath = kDejaVu;
    s.pointSize = 20;
    s.color = Color4B(10, 120, 200, 255);
    s.wrapWidth = wrapWidth;
    s.align = align;
    return s;
}

// Columns holding any ink, as [first, last]; {-1, -1} for none.
std::pair<int, int> inkColumns(const Image& image) {
    int first = -1, last = -1;
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixel(x, y).a > 0) {
                // Columns are visited left to right, so first is set once while last is
                // overwritten by each later inked column. Ink in columns 3, 4 and 9 gives {3, 9};
                // the gap between is not reported.
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

TEST(TextRenderer, MeasuresExactlyWhatItRenders) {
    TextRenderer text;
    struct Case { const char* utf8; TextStyle style; };
    const Case cases[] = {
        {"Selamat pagi", style()},
        {"Once upon a time there was a small turtle", style(120)},
        {"two\nlines", style()},
        {"Kura-kura kecil berjalan ke pantai", style(150, TextAlign::Center)},
        {"Sélamat ñ ü", style(0, TextAlign::Right)},
    };
    for (const Case& c : cases) {
        const PixelSize measured = text.measure(c.utf8, c.style);
        const Image rendered = text.render(c.utf8, c.style);
        // Without this check, a measure and a render that both gave zero would agree and pass.
        EXPECT_GT(measured.width, 0) << c.utf8;
        EXPECT_EQ(measured.width, rendered.getWidth()) << c.utf8;
        EXPECT_EQ(measured.height, rendered.getHeight()) << c.utf8;
        EXPECT_GE(inkColumns(rendered).first, 0) << c.utf8;
    }
}

TEST(TextRenderer, SizeGrowsWithTextLinesAndPoints) {
    TextRenderer text;
    const PixelSize shortText = text.measure("Hi", style());
    const PixelSize longText = text.measure("Hi there", style());
    const PixelSize twoLines = text.measure("Hi\nHi", style());
    TextStyle big = style();
    big.pointSize = 40;
    const PixelSize bigText = text.measure("Hi", big);
    EXPECT_GT(longText.width, shortText.width);
    EXPECT_EQ(longText.height, shortText.height);
    EXPECT_EQ(twoLines.width, shortText.width);
    // Integer arithmetic: a 24 pixel line gives 24 * 3 / 2 = 36, so two lines must be taller than
    // 36. The margin leaves room for line spacing that isn't exactly double.
    EXPECT_GT(twoLines.height, shortText.height * 3 / 2);
    EXPECT_GT(bigText.width, shortText.width * 3 / 2);
    // Empty text has no height either, not the height of one blank line.
    EXPECT_EQ(text.measure("", style()), (PixelSize{0, 0}));
    EXPECT_TRUE(text.render("", style()).isEmpty());
}

TEST(TextRenderer, WrapsAtSpacesWithinTheWidthAndCutsLongWords) {
    TextRenderer text;
    const TextStyle wrapped = style(100);
    const std::vector<std::string> lines = text.breakLines("the quick brown fox jumps over", wrapped);
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LE(text.measure(line, style()).width, 100) << line;
        // A break consumes the space it falls on, so one space goes back between lines. The
        // comparison below works because the source text has single spaces only.
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, "the quick brown fox jumps over");
    // Wrapped text measures as wide as the wrap width itself, not as its longest line, so aligned
    // lines have a fixed block to sit in.
    EXPECT_EQ(text.measure("the quick brown fox jumps over", wrapped).width, 100);

    // One long word of two-byte characters: cut between characters, never inside one.
    std::string word;
    for (int i = 0; i < 30; ++i) word += "é";
    const std::vector<std::string> pieces = text.breakLines(word, wrapped);
    ASSERT_GT(pieces.size(), 1u);
    std::string rejoined;
    for (const std::string& piece : pieces) {
        ASSERT_FALSE(piece.empty());
        // UTF-8 continuation bytes have the form 10xxxxxx. "é" is C3 A9: C3 & C0 is C0 and passes,
        // while a piece starting at A9 would give 80 and fail.
        EXPECT_NE(static_cast<unsigned char>(piece[0]) & 0xc0, 0x80) << "piece starts inside a character";
        EXPECT_LE(text.measure(piece, style()).width, 100);
        // Pieces are joined with nothing between them, since a cut inside a word removes no
        // character.
        rejoined += piece;
    }
    EXPECT_EQ(rejoined, word);
}

// A paragraph's last line holds more than one word wherever the width lets the word before it come down too.
TEST(TextRenderer, NoLastLineHoldsOneWordWhereTheWidthAllowsTwo) {
    TextRenderer text;
    const std::string paragraph = "Once upon a time the princess walked to the pond by the palace wall";
    // The steps of 4 give 96 widths, so the breaks fall in many different places, including those
    // that would strand the last word.
    for (int width = 120; width <= 500; width += 4) {  // every word fits: none is cut
        const TextStyle wrapped = style(width);
        const std::vector<std::string> lines = text.breakLines(paragraph, wrapped);
        SCOPED_TRACE("width " + std::to_string(width));
        std::string joined;
        for (const std::string& line : lines) {
            EXPECT_LE(text.measure(line, style()).width, width) << line;
            joined += (joined.empty() ? "" : " ") + line;
        }
        EXPECT_EQ(joined, paragraph);
        // A single line has no line before it to borrow from, and a space in the last line means
        // it already holds two words or more.
        if (lines.size() < 2 || lines.back().find(' ') != std::string::npos) continue;
        const std::string& before = lines[lines.size() - 2];
        // When the line before is a single word, rfind returns npos, and npos + 1 wraps to 0, so
        // substr takes the whole line.
        const std::string lastTwo = before.substr(before.rfind(' ') + 1) + " " + lines.back();
        // A lone last word is accepted only if it and the word before it are together too wide for
        // one line.
        EXPECT_GT(text.measure(lastTwo, style()).width, width) << "'" << lines.back() << "' alone on the last line";
    }
}

TEST(TextRenderer, AlignsEachLineWithinTheBlock) {
    TextRenderer text;
    const auto left = inkColumns(text.render("ab", style(300, TextAlign::Left)));
    const auto centre = inkColumns(text.render("ab", style(300, TextAlign::Center)));
    const auto right = inkColumns(text.render("ab", style(300, TextAlign::Right)));
    EXPECT_LT(left.first, 10);
    // The midpoint of the ink should sit at 300 / 2 = 150. The tolerance of 6 allows for uneven
    // blank space at the sides of the glyphs.
    EXPECT_NEAR((centre.first + centre.second) / 2.0, 150, 6);
    EXPECT_GT(right.second, 290);
}

TEST(TextRenderer, PaintsTheStyleColourWithCoverageInAlpha) {
    TextRenderer text;
    TextStyle halfAlpha = style();
    halfAlpha.color = Color4B(250, 20, 30, 128);
    const Image image = text.render("Mm", halfAlpha);
    int inked = 0, maxAlpha = 0;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            const Color4B p = image.getPixel(x, y);
            if (p.a == 0) continue;
            ++inked;
            maxAlpha = std::max(maxAlpha, int(p.a));
            // Colour is stored unmultiplied: even at half alpha red stays 250, where a
            // premultiplied image would hold about 125. Glyph edges differ in alpha alone.
            ASSERT_EQ(p.r, 250);
            ASSERT_EQ(p.g, 20);
            ASSERT_EQ(p.b, 30);
        }
    }
    EXPECT_GT(inked, 20);
    EXPECT_EQ(maxAlpha, 128);  // full coverage times the colour's alpha
}

TEST(TextRenderer, MissingFontFallsBackToDejaVuWithOneLine) {
    TextRenderer text;
    TextStyle missing = style();
    missing.fontPath = "/nowhere/Book.ttf";
    // The capture must exist before the first use of the missing path. The measure and the render
    // after it together may log just one line, so the failure is reported once, not per call.
    LogCapture log;
    const PixelSize fallback = text.measure("Halo", missing);
    const Image rendered = text.render("Halo", missing);
    EXPECT_EQ(fallback, text.measure("Halo", style()));
    EXPECT_EQ(rendered.getWidth(), fallback.width);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("/nowhere/Book.ttf"));
}

TEST(TextRenderer, AndikaWhenInstalledMeasuresDifferentlyFromDejaVu) {
    const char* andika = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";
    if (!std::filesystem::exists(andika)) GTEST_SKIP() << "Andika is not installed";
    TextRenderer text;
    TextStyle book = style();
    book.fontPath = andika;
    LogCapture log;
    // Different sizes show that the requested font was really used; a silent fallback would make
    // both equal.
    EXPECT_NE(text.measure("Kura-kura kecil", book), text.measure("Kura-kura kecil", style()));
    EXPECT_TRUE(log.lines().empty());
}

TEST(TextRenderer, RangeBoxesCoverTheInkOfTheirBytesOnEachLine) {
    TextRenderer text;
    const TextStyle wrapped = style(120, TextAlign::Center);
    const std::string words = "one two three four";
    const std::vector<std::string> lines = text.breakLines(words, wrapped);
    // The boxes of a second line are indexed further down, so the text has to wrap here.
    ASSERT_GE(lines.size(), 2u);
    const Image image = text.render(words, wrapped);

    // "two" on the first line: its box holds ink, the gap before it none.
    const std::size_t two = words.find("two");
    // The range is in bytes and excludes its end: "two" starts at 4, so this asks for [4, 7).
    const std::vector<PixelRect> boxes = text.rangeBoxes(words, wrapped, two, two + 3);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].y, 0);
    EXPECT_GT(boxes[0].width, 10);
    // Counts inked pixels in a rectangle whose right and bottom edges are excluded, matching x +
    // width and y + height of a box.
    auto inkIn = [&image](int x0, int x1, int y0, int y1) {
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) ink += image.getPixel(x, y).a > 0;
        return ink;
    };
    EXPECT_GT(inkIn(boxes[0].x, boxes[0].x + boxes[0].width, boxes[0].y, boxes[0].y + boxes[0].height), 20);
    const int bandTop = boxes[0].y, bandBottom = boxes[0].y + boxes[0].height;
    EXPECT_EQ(inkIn(boxes[0].x - 4, boxes[0].x, bandTop, bandBottom), 0);  // the space before it

    // A range across the line break gives one box per line, the second lower down.
    const std::vector<PixelRect> across = text.rangeBoxes(words, wrapped, two, words.size());
    // The range starts on the first line and runs to the end of the text, so it touches every
    // line.
    ASSERT_EQ(across.size(), lines.size());
    EXPECT_GT(across[1].y, across[0].y);
    // An empty range gives no boxes, and neither does one that starts beyond the 18 bytes of the
    // text.
    EXPECT_TRUE(text.rangeBoxes(words, wrapped, 3, 3).empty());
    EXPECT_TRUE(text.rangeBoxes(words, wrapped, 50, 60).empty());
}

}  // namespace
}  // namespace vesu
