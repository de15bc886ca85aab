/*
 * Checks sprites in two groups: headless tests look at sizes, texture rects and bad input with
 * drawing off, and drawing tests take a screenshot and compare single pixels with colours worked
 * out by hand. Most build a Stage, whose constructor empties the texture cache and runs a fresh
 * scene, then add sprites to that scene before the screenshot. Design coordinates have y up while
 * image pixels have y down, and Stage::at converts between them. The textures are made in code
 * with a different colour in each quadrant, so a wrong turn, flip or offset shows up as a wrong
 * colour.
 */
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/gfx/Texture.h"
#include "engine/scene/LayerColor.h"
#include "tests/engine/scene/SceneTestSupport.h"
#include "tests/support/LogCapture.h"

namespace vesu {
namespace {

using testkit::LogCapture;
using testkit::PictureFolder;
using testkit::Stage;

// Opaque, so they can be compared exactly with screenshot pixels. Black is what a stage shows
// where nothing is drawn.
const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);
const Color4B kBlack(0, 0, 0, 255);

// Red top-left, green top-right, blue bottom-left, white bottom-right.
Texture* quadrantTexture(int side = 8) {
    Image image(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Image row 0 is the top, so large y means bottom. With side 8, columns and rows 4 to
            // 7 form the right and bottom halves.
            const bool right = x >= side / 2, bottom = y >= side / 2;
            image.setPixel(x, y, bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed));
        }
    return Texture::createWithImage(image);
}

// With one colour throughout, filtering between texels cannot change a sampled value, which suits
// the tests on blending, tint and order.
Texture* solidTexture(Color4B color, int side = 8) {
    Image image(side, side);
    image.fill(color);
    return Texture::createWithImage(image);
}

// ---- headless: sizes and bad input ----

TEST(SpriteHeadless, ContentSizeComesFromThePictureWithoutARenderer) {
    Stage stage(80, 60, /*draw=*/false);
    PictureFolder folder;
    // Width and height differ, and the width is odd, so swapped sides or a rounded half width
    // would show in the checks below.
    const std::string path = folder.solidPng("wide.png", 37, 12, kRed);

    Sprite* sprite = Sprite::create(path);
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(37, 12));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 37, 12));
    // Centre anchor: the bounding box is centred on the position.
    sprite->setPosition(100, 50);
    // 100 - 37 / 2 = 81.5 and 50 - 12 / 2 = 44.
    EXPECT_EQ(sprite->getBoundingBox(), Rect(81.5f, 44, 37, 12));
    // The cache shares one texture per file.
    EXPECT_EQ(Sprite::create(path)->getTexture(), sprite->getTexture());
}

TEST(SpriteHeadless, TextureRectSetsTheContentSizeAndIsCutToTheTexture) {
    Stage stage(80, 60, false);
    Sprite* sprite = Sprite::createWithTexture(quadrantTexture(8), Rect(4, 0, 4, 4));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(4, 4));

    LogCapture log;
    sprite->setTextureRect(Rect(6, 2, 10, 10));
    // The 8 x 8 texture ends at 8, so the width becomes 8 - 6 = 2 and the height 8 - 2 = 6; the
    // origin stays put.
    EXPECT_EQ(sprite->getTextureRect(), Rect(6, 2, 2, 6));
    EXPECT_EQ(sprite->getContentSize(), Size(2, 6));
    EXPECT_TRUE(log.contains("SCENE: texture rect"));

    // Swapping the displayed frame takes texture and rect together.
    Texture* other = solidTexture(kBlue, 16);
    sprite->setDisplayFrame(other, Rect(0, 0, 16, 5));
    EXPECT_TRUE(sprite->isFrameDisplayed(other, Rect(0, 0, 16, 5)));
    EXPECT_EQ(sprite->getContentSize(), Size(16, 5));
}

TEST(SpriteHeadless, BadPicturesGiveASpriteWithNoTextureAndOneLogLine) {
    Stage stage(80, 60, false);
    PictureFolder folder;
    const std::string corrupt = folder.file("corrupt.png");
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before a sprite reads it.
    std::ofstream(corrupt) << "this is not a picture";
    const std::string missing = folder.file("missing.png");

    for (const std::string& path : {missing, corrupt}) {
        // A new capture for each path keeps the line counts of the two failures apart.
        LogCapture log;
        Sprite* sprite = Sprite::create(path);
        ASSERT_NE(sprite, nullptr) << path;
        EXPECT_EQ(sprite->getTexture(), nullptr) << path;
        EXPECT_EQ(sprite->getContentSize(), Size(0, 0)) << path;
        // Together with the next check this means a single line that names the file: no second
        // report from another layer.
        EXPECT_EQ(log.count(path), 1u) << path;
        EXPECT_EQ(log.lines().size(), 1u) << path;
    }

    LogCapture log;
    // The given rect cannot be cut to anything here, yet the caller still gets a sprite and not
    // null.
    Sprite* nullTexture = Sprite::createWithTexture(nullptr, Rect(0, 0, 4, 4));
    ASSERT_NE(nullTexture, nullptr);
    EXPECT_EQ(nullTexture->getTexture(), nullptr);
    EXPECT_TRUE(log.contains("null texture"));
}

TEST(SpriteHeadless, ASizeGivenInCodeStaysWithoutATexture) {
    Stage stage(80, 60, false);
    Sprite* sprite = Sprite::create();
    sprite->setContentSize(Size(30, 20));
    // Setting no texture must not reset the size to 0 x 0 when there was no texture to begin with.
    sprite->setTexture(nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(30, 20));
    stage.scene->addChild(sprite);
    stage.driver.step();  // nothing to draw and nothing to crash
}

// ---- drawn off-screen ----

struct AnchorCase {
    // A fraction of the picture's size, with (0, 0) at its bottom left; this point of the picture
    // lands on the sprite's position.
    Point anchor;
    float scale;
    Rect expected;  // design space, y up
};

TEST(SpriteDrawing, AnchorAndScalePlaceThePictureOnTheExpectedPixels) {
    // Each rect starts at position - anchor * 8 * scale. For the last case that is 40 - 0.25 * 16
    // = 36 and 30 - 0.75 * 16 = 18, with sides of 16.
    const AnchorCase cases[] = {
        {{0.5f, 0.5f}, 1, Rect(36, 26, 8, 8)},
        {{0, 0}, 1, Rect(40, 30, 8, 8)},
        {{1, 1}, 2, Rect(24, 14, 16, 16)},
        {{0.25f, 0.75f}, 2, Rect(36, 18, 16, 16)},
    };
    for (const AnchorCase& c : cases) {
        // A stage per case, so the sprite of the case before is not in the picture.
        Stage stage;
        Sprite* sprite = Sprite::createWithTexture(quadrantTexture());
        sprite->setAnchorPoint(c.anchor);
        sprite->setScale(c.scale);
        sprite->setPosition(40, 30);
        stage.scene->addChild(sprite);
        const Image frame = stage.driver.screenshot();

        const Rect& r = c.expected;
        // A quarter of the way in from each edge is the middle of a quadrant, away from the seams
        // where colours may mix. In the first case these are x 38 and 42, y 32 and 28.
        const float left = r.getMinX() + r.size.width / 4, right = r.getMaxX() - r.size.width / 4;
        const float top = r.getMaxY() - r.size.height / 4, bottom = r.getMinY() + r.size.height / 4;
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor.x << "," << c.anchor.y << " scale " << c.scale);
        EXPECT_EQ(stage.at(frame, left, top), kRed);
        EXPECT_EQ(stage.at(frame, right, top), kGreen);
        EXPECT_EQ(stage.at(frame, left, bottom), kBlue);
        EXPECT_EQ(stage.at(frame, right, bottom), kWhite);
        // One unit beyond each side must still be background, which catches a picture drawn too
        // large or shifted.
        EXPECT_EQ(stage.at(frame, r.getMinX() - 1, r.getMidY()), kBlack);
        EXPECT_EQ(stage.at(frame, r.getMaxX() + 1, r.getMidY()), kBlack);
        EXPECT_EQ(stage.at(frame, r.getMidX(), r.getMinY() - 1), kBlack);
        EXPECT_EQ(stage.at(frame, r.getMidX(), r.getMaxY() + 1), kBlack);
    }
}

TEST(SpriteDrawing, DesignResolutionScalesOntoTheFrame) {
    // A 40 x 30 design on an 80 x 60 frame: every design unit is two pixels.
    testkit::AppDriver::Options options;
    options.frameWidth = 80;
    options.frameHeight = 60;
    options.designWidth = 40;
    options.designHeight = 30;
    options.draw = true;
    // Built directly because Stage uses the same size for frame and design.
    testkit::AppDriver driver(options);
    Scene* scene = Scene::create();
    driver.run(scene);
    Sprite* sprite = Sprite::createWithTexture(quadrantTexture());
    sprite->setAnchorPoint(Point(0, 0));
    sprite->setPosition(10, 5);  // design x 10..18, y 5..13: pixels x 20..36, y 34..50
    scene->addChild(sprite);
    const Image frame = driver.screenshot();
    // Here getPixel takes image pixels with y down, so no flip is applied: (21, 35) lies one pixel
    // inside the top-left corner at (20, 34).
    EXPECT_EQ(frame.getPixel(21, 35), kRed);
    EXPECT_EQ(frame.getPixel(35, 35), kGreen);
    EXPECT_EQ(frame.getPixel(21, 49), kBlue);
    EXPECT_EQ(frame.getPixel(35, 49), kWhite);
    // Columns 20 to 35 and rows 34 to 49 are covered, so 19 and 37, and rows 33 and 51, lie
    // outside.
    EXPECT_EQ(frame.getPixel(19, 40), kBlack);
    EXPECT_EQ(frame.getPixel(37, 40), kBlack);
    EXPECT_EQ(frame.getPixel(28, 33), kBlack);
    EXPECT_EQ(frame.getPixel(28, 51), kBlack);
}

TEST(SpriteDrawing, RotationTurnsClockwiseAndFlipsMirror) {
    Stage stage;
    Sprite* turned = Sprite::createWithTexture(quadrantTexture());
    turned->setPosition(20, 30);
    // The centre anchor is also the pivot, so the turned picture still covers x 16 to 24 and y 26
    // to 34, and the samples sit two units from its centre.
    turned->setRotation(90);
    Sprite* flipped = Sprite::createWithTexture(quadrantTexture());
    flipped->setPosition(60, 30);
    flipped->setFlipX(true);
    stage.scene->addChild(turned);
    stage.scene->addChild(flipped);
    const Image frame = stage.driver.screenshot();

    // A quarter turn clockwise: top-left red moves to the top-right.
    EXPECT_EQ(stage.at(frame, 22, 32), kRed);
    // The other corners follow round: green goes to the bottom right, white to the bottom left and
    // blue to the top left.
    EXPECT_EQ(stage.at(frame, 22, 28), kGreen);
    EXPECT_EQ(stage.at(frame, 18, 32), kBlue);
    EXPECT_EQ(stage.at(frame, 18, 28), kWhite);
    // Mirrored left to right.
    EXPECT_EQ(stage.at(frame, 58, 32), kGreen);
    EXPECT_EQ(stage.at(frame, 62, 32), kRed);
}

TEST(SpriteDrawing, TextureRectShowsOnlyThatPart) {
    Stage stage;
    Sprite* sprite = Sprite::createWithTexture(quadrantTexture(8), Rect(4, 4, 4, 4));  // the white quadrant
    sprite->setPosition(40, 30);
    sprite->setScale(2);
    stage.scene->addChild(sprite);
    const Image frame = stage.driver.screenshot();
    // Near opposite corners of the 8 x 8 area drawn. Were the whole texture squeezed into it, this
    // one would be red.
    EXPECT_EQ(stage.at(frame, 37, 33), kWhite);
    EXPECT_EQ(stage.at(frame, 43, 27), kWhite);
    // The 4-unit rect at scale 2 ends at x 44. Sized from the full texture it would reach 48 and
    // cover this point.
    EXPECT_EQ(stage.at(frame, 45, 30), kBlack);
}

TEST(SpriteDrawing, AdditiveBlendingAddsToWhatIsBelow) {
    Stage stage;
    // Opaque and not black, so adding to the background and replacing it give different results.
    stage.scene->addChild(LayerColor::create(Color4B(100, 50, 0, 255)));
    Sprite* normal = Sprite::createWithTexture(solidTexture(Color4B(100, 100, 100, 255)));
    normal->setPosition(20, 30);
    Sprite* additive = Sprite::createWithTexture(solidTexture(Color4B(100, 100, 100, 255)));
    additive->setPosition(60, 30);
    additive->setBlendMode(BlendMode::Additive);
    stage.scene->addChild(normal);
    stage.scene->addChild(additive);
    const Image frame = stage.driver.screenshot();

    // This overload of near compares r, g and b but not alpha. Normal blending of an opaque texel
    // replaces the background.
    EXPECT_TRUE(testkit::near(stage.at(frame, 20, 30), Color4B(100, 100, 100, 255), 1)) << stage.at(frame, 20, 30);
    // 100 + 100, 50 + 100 and 0 + 100; the sums stay below 255, so clamping cannot hide an error.
    EXPECT_TRUE(testkit::near(stage.at(frame, 60, 30), Color4B(200, 150, 100, 255), 1)) << stage.at(frame, 60, 30);
    EXPECT_TRUE(testkit::near(stage.at(frame, 40, 30), Color4B(100, 50, 0, 255), 1));
}

TEST(SpriteDrawing, OpacityCascadesToChildrenAndColourTints) {
    Stage stage;
    // A plain node that serves only to pass its opacity down to the two sprites under it.
    Node* half = Node::create();
    half->setOpacity(128);
    Sprite* child = Sprite::createWithTexture(solidTexture(kWhite));
    child->setPosition(20, 30);
    half->addChild(child);
    Sprite* own = Sprite::createWithTexture(solidTexture(kWhite));  // opts out of the cascade
    own->setPosition(40, 30);
    own->setCascadeOpacityEnabled(false);
    half->addChild(own);
    Sprite* tinted = Sprite::createWithTexture(solidTexture(kWhite));
    tinted->setPosition(60, 30);
    tinted->setColor(Color3B(255, 128, 0));
    stage.scene->addChild(half);
    stage.scene->addChild(tinted);
    const Image frame = stage.driver.screenshot();

    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    // White at opacity 128 over black gives about 128 in each colour channel.
    EXPECT_TRUE(testkit::near(stage.at(frame, 20, 30), Color4B(128, 128, 128, 255), 2)) << stage.at(frame, 20, 30);
    EXPECT_EQ(stage.at(frame, 40, 30), kWhite);
    // The tint multiplies the texture colour, so a white texture shows the tint itself. This
    // sprite hangs on the scene and is not dimmed.
    EXPECT_TRUE(testkit::near(stage.at(frame, 60, 30), Color4B(255, 128, 0, 255), 1)) << stage.at(frame, 60, 30);
}

TEST(SpriteDrawing, HigherZDrawsOnTopAndEqualZKeepsAddingOrder) {
    Stage stage;
    Sprite* redHigh = Sprite::createWithTexture(solidTexture(kRed));
    Sprite* greenLow = Sprite::createWithTexture(solidTexture(kGreen));
    // The 8-unit sprites are two units apart and overlap from x 18 to 24, so x 21 shows whichever
    // is on top. The second pair overlaps in the same way around x 61.
    redHigh->setPosition(20, 30);
    greenLow->setPosition(22, 30);
    stage.scene->addChild(redHigh, 1);
    stage.scene->addChild(greenLow, 0);  // added later but lower
    Sprite* blueFirst = Sprite::createWithTexture(solidTexture(kBlue));
    Sprite* whiteSecond = Sprite::createWithTexture(solidTexture(kWhite));
    blueFirst->setPosition(60, 30);
    whiteSecond->setPosition(62, 30);
    stage.scene->addChild(blueFirst, 2);
    stage.scene->addChild(whiteSecond, 2);
    const Image frame = stage.driver.screenshot();

    EXPECT_EQ(stage.at(frame, 21, 30), kRed);
    EXPECT_EQ(stage.at(frame, 61, 30), kWhite);

    // Changing z on a child already in the scene must reorder it for the next frame, without
    // removing and adding it again.
    redHigh->setZOrder(-1);  // now below the green one
    const Image reordered = stage.driver.screenshot();
    EXPECT_EQ(stage.at(reordered, 21, 30), kGreen);
}

// A double-size picture drawn at half scale, decoded at half size: the sprite
// keeps the file's size in points (layout and texture rects are unchanged)
// and draws what the full decode draws, up to filtering.
TEST(SpriteDrawing, APictureDecodedReducedKeepsItsSizeInPointsAndDrawsTheSame) {
    PictureFolder folder;
    Image picture(40, 32);
    // Red fills the top-left 20 x 16 and a gradient the rest, so a shifted or wrongly scaled
    // picture changes many pixels. The largest values, 39 * 6 = 234 and 31 * 8 = 248, still fit in
    // a byte.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 40; ++x)
            picture.setPixel(x, y, x < 20 && y < 16 ? kRed : Color4B(uint8_t(x * 6), uint8_t(y * 8), 90, 255));
    const std::string path = folder.file("double.png");
    ASSERT_TRUE(picture.saveToFile(path));

    struct Shown {
        // The size in points, which must not depend on the decode; the field below holds the
        // decoded size, which must.
        Size contentSize;
        PixelSize pixels;
        Image whole, part;  // frames of the whole picture and of its top-left quarter
    };
    // Each call has its own Stage, which empties the texture cache, so the second call decodes the
    // file again instead of reusing the first texture.
    auto show = [&](float drawnScale) {
        Stage stage;
        // Must come before Sprite::create, which loads the picture and so settles the size it is
        // decoded at.
        TextureCache::getInstance().setDrawnScale(path, drawnScale);
        Sprite* whole = Sprite::create(path);
        // The rect is in points of the file, even when the texture holds only 20 x 16 pixels.
        Sprite* part = Sprite::createWithTexture(whole->getTexture(), Rect(0, 0, 20, 16));
        TextureCache::getInstance().setDrawnScale(path, 1);  // forgets it for the next stage
        Shown shown;
        shown.contentSize = whole->getContentSize();
        shown.pixels = whole->getTexture()->getPixelSize();
        for (Sprite* sprite : {whole, part}) {
            sprite->setScale(0.5f);
            sprite->setPosition(40, 30);
            stage.scene->addChild(sprite);
        }
        // Both sprites sit at the same position, so one is hidden for each screenshot.
        part->setVisible(false);
        shown.whole = stage.driver.screenshot();
        whole->setVisible(false);
        part->setVisible(true);
        shown.part = stage.driver.screenshot();
        return shown;
    };
    const Shown full = show(1), reduced = show(0.5f);
    EXPECT_EQ(full.pixels, (PixelSize{40, 32}));
    // Half of 40 x 32, which shows that the reduced decode really happened and the comparison
    // below is not between two equal textures.
    EXPECT_EQ(reduced.pixels, (PixelSize{20, 16}));
    EXPECT_EQ(reduced.contentSize, full.contentSize);
    EXPECT_EQ(reduced.contentSize, Size(40, 32));

    int worst = 0;
    // Pointers to members let the same loop compare the whole frames first and then the quarter
    // frames.
    for (auto frame : {&Shown::whole, &Shown::part}) {
        const Image &a = full.*frame, &b = reduced.*frame;
        // Equal byte counts keep the index below valid for both images.
        ASSERT_EQ(a.getByteCount(), b.getByteCount());
        for (std::size_t i = 0; i < a.getByteCount(); ++i)
            worst = std::max(worst, std::abs(int(a.getPixels()[i]) - int(b.getPixels()[i])));
    }
    // The largest difference over the bytes of both frame pairs; exact equality would fail on the
    // colours that filtering mixes.
    EXPECT_LE(worst, 8) << "the reduced picture draws as the full one, up to filtering";
    // The centre of the quarter sprite. Read in decoded pixels, the rect would span the whole
    // reduced picture, and this point would fall in the gradient.
    EXPECT_EQ(reduced.part.getPixel(40, 30), kRed) << "the texture rect still picks the red quarter";
}

}  // namespace
}  // namespace vesu
