/*
 * Checks how a label is measured, rasterised and drawn. The measuring tests build a Stage with
 * drawing off and compare content sizes and render counts: changes are gathered until the next
 * getTexture, which rasterises at most once for all of them. The drawing tests add a label to the
 * stage's scene, take a screenshot and sort its pixels by colour, so they rest on positions and
 * averages, not on exact glyph shapes.
 */
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/gfx/Texture.h"
#include "tests/engine/scene/SceneTestSupport.h"
#include "tests/support/LogCapture.h"

namespace vesu {
namespace {

using testkit::LogCapture;
using testkit::Stage;

const std::string kFont = TextRenderer::kFallbackFontPath;

TEST(LabelMeasuring, ContentSizeFollowsTheTextWithoutARenderer) {
    Stage stage(80, 60, /*draw=*/false);
    Label* label = Label::create("Halo", kFont, 24);
    ASSERT_NE(label, nullptr);
    const Size one = label->getContentSize();
    EXPECT_GT(one.width, 20);
    EXPECT_GT(one.height, 20);
    EXPECT_LT(one.height, 40);

    label->setString("Halo dunia");
    EXPECT_GT(label->getContentSize().width, one.width);
    label->setString("Halo\ndunia");
    EXPECT_GT(label->getContentSize().height, 1.5f * one.height);

    // Back to the first text, so doubling the size from 24 to 48 should double the width. The
    // tolerance is a fifth of the old width, since glyph widths need not scale exactly: 50 would
    // have to become 90 to 110.
    label->setString("Halo");
    label->setFontSize(48);
    EXPECT_NEAR(label->getContentSize().width, 2 * one.width, 0.2f * one.width);

    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    EXPECT_EQ(label->getRenderCount(), 0u);  // measuring never rasterises
}

TEST(LabelMeasuring, DimensionsFixTheBoxAndWrapLongText) {
    Stage stage(80, 60, false);
    Label* unwrapped = Label::create("satu dua tiga empat lima", kFont, 20);
    // Width 80 is fixed, while height 0 lets the box grow with the lines. Passing 2.5 times the
    // height of one line takes at least three lines.
    Label* wrapped = Label::create("satu dua tiga empat lima", kFont, 20, Size(80, 0), TextAlign::Center);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_GT(unwrapped->getContentSize().width, 80);
    EXPECT_EQ(wrapped->getContentSize().width, 80);
    EXPECT_GT(wrapped->getContentSize().height, 2.5f * unwrapped->getContentSize().height);

    Label* boxed = Label::create("", kFont, 20, Size(120, 40), TextAlign::Right);
    EXPECT_EQ(boxed->getContentSize(), Size(120, 40));
}

TEST(LabelMeasuring, RasterisesOnlyWhenTextFontOrSizeChange) {
    Stage stage(80, 60, false);
    Label* label = Label::create("Kancil", kFont, 20);
    ASSERT_NE(label->getTexture(), nullptr);
    EXPECT_EQ(label->getRenderCount(), 1u);

    // Colour, opacity and position don't alter the bitmap, and the text and size set here equal
    // the current ones, so the next getTexture must reuse it.
    label->setColor(Color3B(255, 0, 0));
    label->setOpacity(100);
    label->setString("Kancil");
    label->setFontSize(20);
    label->setPosition(5, 5);
    (void)label->getTexture();
    EXPECT_EQ(label->getRenderCount(), 1u);

    label->setString("Buaya");
    label->setString("Kancil dan Buaya");  // two changes, one rasterising when next needed
    (void)label->getTexture();
    EXPECT_EQ(label->getRenderCount(), 2u);
    label->setFontSize(30);
    (void)label->getTexture();
    label->setFontName(kFont);  // same font: nothing to do
    (void)label->getTexture();
    EXPECT_EQ(label->getRenderCount(), 3u);
    EXPECT_EQ(label->getTexture()->getContentSize(), label->getContentSize());
}

TEST(LabelMeasuring, BadInputFallsBackOrIsRefused) {
    Stage stage(80, 60, false);
    {
        LogCapture log;
        Label* label = Label::create("Halo", "/no/such/font.ttf", 24);
        ASSERT_NE(label, nullptr);
        EXPECT_GT(label->getContentSize().width, 0);  // drawn in the fallback font
        EXPECT_TRUE(log.contains("/no/such/font.ttf"));
    }
    // Zero, negative and not-a-number sizes all make create return null; the setter further down
    // instead keeps the old 24.
    for (float size : {0.0f, -3.0f, NAN}) {
        LogCapture log;
        EXPECT_EQ(Label::create("Halo", kFont, size), nullptr);
        EXPECT_TRUE(log.contains("SCENE: label font size"));
    }
    Label* label = Label::create("Halo", kFont, 24);
    LogCapture log;
    label->setFontSize(-1);
    EXPECT_EQ(label->getFontSize(), 24);
    EXPECT_TRUE(log.contains("ignored"));
    // An empty text still gives a label, but there is nothing to rasterise, so callers must accept
    // a null texture.
    Label* empty = Label::create("", kFont, 24);
    EXPECT_EQ(empty->getTexture(), nullptr);
}

TEST(LabelDrawing, TextIsDrawnInsideItsBoxInTheNodeColour) {
    Stage stage(200, 60);
    Label* label = Label::create("HHHH", kFont, 32);
    label->setColor(Color3B(255, 0, 0));
    label->setAnchorPoint(Point(0, 0));
    label->setPosition(20, 10);
    stage.scene->addChild(label);
    const Image frame = stage.driver.screenshot();

    const Size size = label->getContentSize();
    int lit = 0, litOutside = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            const Color4B c = frame.getPixel(x, y);
            // Black is background. Whatever remains must be a shade of red, including the soft
            // glyph edges.
            if (c.r == 0 && c.g == 0 && c.b == 0) continue;
            EXPECT_EQ(c.g, 0);
            EXPECT_EQ(c.b, 0);
            // Pixel centres, with y flipped to match the label's position: row 0 becomes 59.5 and
            // row 59 becomes 0.5.
            const float dx = float(x) + 0.5f, dy = 60 - (float(y) + 0.5f);
            const bool inside = dx >= 20 && dx <= 20 + size.width && dy >= 10 && dy <= 10 + size.height;
            ++(inside ? lit : litOutside);
        }
    }
    EXPECT_GT(lit, 100);
    EXPECT_EQ(litOutside, 0);
}

TEST(LabelDrawing, LinesAlignWithinTheGivenWidth) {
    struct Case {
        TextAlign align;
        float minMeanX, maxMeanX;  // where the lit pixels lie on average, in a 300 wide box
    };
    // The ranges are the three thirds of the box; "II" is narrow enough for its mean x to fall
    // clearly inside one.
    const Case cases[] = {{TextAlign::Left, 0, 100}, {TextAlign::Center, 100, 200}, {TextAlign::Right, 200, 300}};
    for (const Case& c : cases) {
        Stage stage(300, 60);
        Label* label = Label::create("II", kFont, 30, Size(300, 0), c.align);
        label->setAnchorPoint(Point(0, 0));
        stage.scene->addChild(label);
        const Image frame = stage.driver.screenshot();
        double sum = 0;
        int lit = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 300; ++x)
                if (frame.getPixel(x, y).r > 128) sum += x, ++lit;
        // Also keeps the divisions below from running with no lit pixels.
        ASSERT_GT(lit, 20) << int(c.align);
        EXPECT_GT(sum / lit, c.minMeanX) << int(c.align);
        EXPECT_LT(sum / lit, c.maxMeanX) << int(c.align);
    }
}

TEST(LabelDrawing, AColourSpanRecoloursItsWordWithoutRasterisingAgain) {
    Stage stage(300, 60);
    Label* label = Label::create("HH MM HH", kFont, 32);
    label->setColor(Color3B(255, 0, 0));
    label->setAnchorPoint(Point(0, 0));
    stage.scene->addChild(label);
    (void)stage.driver.screenshot();
    // Taken after a first screenshot, so the initial rasterising is already counted.
    const unsigned renders = label->getRenderCount();

    // The end index is exclusive: "HH" and the space take 0 to 2, "MM" takes 3 and 4.
    label->setColorSpans({ColorSpan{3, 5, Color3B(0, 0, 255)}});  // "MM"
    const Image frame = stage.driver.screenshot();
    // Blue over the middle word (red only in its glyphs' soft edges), red on both sides of it.
    double blueX = 0, redX = 0;
    int blue = 0, red = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 300; ++x) {
            const Color4B c = frame.getPixel(x, y);
            if (c.b > 128 && c.b > 2 * c.r) blueX += x, ++blue;
            if (c.r > 128 && c.b == 0) redX += x, ++red;
        }
    ASSERT_GT(blue, 50);
    ASSERT_GT(red, 100);
    const float width = label->getContentSize().width;
    // The text is symmetric, so blue in the middle and red on both sides share the same centre. If
    // one red word were lost or recoloured, red's average would move well beyond a tenth of the
    // width.
    EXPECT_NEAR(blueX / blue, width / 2, width / 10);
    EXPECT_NEAR(redX / red, width / 2, width / 10);  // red balanced on both sides
    EXPECT_EQ(label->getRenderCount(), renders);

    label->setColorSpans({});
    const Image plain = stage.driver.screenshot();
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 300; ++x) EXPECT_EQ(plain.getPixel(x, y).b, 0);
    label->setColorSpans({ColorSpan{0, 2, Color3B(0, 0, 255)}});
    label->setString("other");
    EXPECT_TRUE(label->getColorSpans().empty());  // a new text drops the spans
}

}  // namespace
}  // namespace vesu
