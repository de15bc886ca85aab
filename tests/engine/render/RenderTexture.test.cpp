/*
 * Draws nodes into an off-screen texture, reads the pixels back and compares single points with
 * hand-worked values. Most tests start an AppDriver with drawing on, create the texture, call
 * beginWithClear, visitNode and end in that order, then inspect newImage, a saved file or a
 * screenshot. Scene positions count y upwards while image rows count downwards, so the pixel
 * covering y to y + 1 lies in row height - y - 1. The rest cover refused sizes, a driver without a
 * renderer, and clear on its own.
 */
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/gfx/Texture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/PixelProbe.h"
#include "tests/support/AppDriver.h"
#include "tests/support/LogCapture.h"

using namespace vesu;
using testkit::AppDriver;
using testkit::LogCapture;

namespace {

const Color4B kRed(255, 0, 0, 255);
const Color4B kClear(0, 0, 0, 0);

AppDriver::Options drawing(int width = 200, int height = 100) {
    AppDriver::Options options;
    options.frameWidth = width;
    options.frameHeight = height;
    options.draw = true;
    return options;
}

// A layer of `color` over the upper half of a w x h area (y up).
LayerColor* upperHalf(Color4B color, float w, float h) {
    // For 40 x 20 this is a 40 x 10 layer starting at y = 10, which lands in image rows 0 to 9.
    LayerColor* layer = LayerColor::create(color, w, h / 2);
    layer->setPosition(0, h / 2);
    return layer;
}

}  // namespace

TEST(RenderTexture, ReadBackIsTopDownAndTheSpriteShowsItUpright) {
    AppDriver app(drawing());
    Scene* scene = Scene::create();
    app.run(scene);
    RenderTexture* rt = RenderTexture::create(40, 20);
    ASSERT_NE(rt, nullptr);
    ASSERT_TRUE(rt->beginWithClear(kClear));
    rt->visitNode(upperHalf(kRed, 40, 20));
    rt->end();

    Image image = rt->newImage();
    ASSERT_EQ(image.getWidth(), 40);
    ASSERT_EQ(image.getHeight(), 20);
    EXPECT_EQ(image.getPixel(20, 2), kRed);     // row 0 is the top
    EXPECT_EQ(image.getPixel(20, 17), kClear);  // the lower half was not drawn

    // Centred on its position, the sprite shows the red half on top.
    rt->setPosition(100, 50);
    // At (100, 50) the 40 x 20 sprite spans x 80 to 120 and screen rows 40 to 59, red in rows 40
    // to 49. An upside-down sprite would swap the two colours probed at rows 45 and 55.
    scene->addChild(rt);
    Image shot = app.screenshot();
    EXPECT_EQ(shot.getPixel(100, 45), kRed);  // screen y 45 is design y 55, above the centre
    EXPECT_EQ(shot.getPixel(100, 55), Color4B(0, 0, 0, 255));
    EXPECT_EQ(shot.getPixel(75, 45), Color4B(0, 0, 0, 255));  // outside the 40-wide sprite
}

// If the parent's position counted, the block would start at (510, 502), far outside the 20 x 10
// texture, and no red would be read back.
TEST(RenderTexture, PlacesTheNodeByItsOwnTransformOnly) {
    AppDriver app(drawing());
    Node* parent = Node::create();
    parent->setPosition(500, 500);  // ignored inside the texture
    LayerColor* block = LayerColor::create(kRed, 4, 4);
    block->setPosition(10, 2);
    parent->addChild(block);
    RenderTexture* rt = RenderTexture::create(20, 10);
    ASSERT_TRUE(rt->beginWithClear(kClear));
    rt->visitNode(block);
    rt->end();
    Image image = rt->newImage();
    // Design (10..14, 2..6) is pixels x 10..13, rows 10-6 = 4 .. 10-2-1 = 7.
    EXPECT_EQ(image.getPixel(10, 4), kRed);
    EXPECT_EQ(image.getPixel(13, 7), kRed);
    EXPECT_EQ(image.getPixel(9, 5), kClear);
    EXPECT_EQ(image.getPixel(12, 8), kClear);
    EXPECT_EQ(image.getPixel(12, 3), kClear);
}

TEST(RenderTexture, SavedPngKeepsAlphaAndFractionsAreDropped) {
    AppDriver app(drawing());
    // 301.7 x 200.2 units make a 301 x 200 picture, as a photo save does.
    RenderTexture* rt = RenderTexture::create(301.7f, 200.2f);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getPixelWidth(), 301);
    EXPECT_EQ(rt->getPixelHeight(), 200);
    ASSERT_TRUE(rt->beginWithClear(kClear));
    // The layer covers rows 0 to 99, so row 10 is inside it and row 190 must stay fully
    // transparent.
    rt->visitNode(upperHalf(Color4B(0, 200, 255, 96), 301, 200));
    rt->end();
    Image drawn = rt->newImage();
    const Color4B translucent = drawn.getPixel(150, 10);
    EXPECT_NEAR(translucent.a, 96, 2);

    const std::string png = testkit::tempPath("alpha.png");
    ASSERT_TRUE(rt->saveToFile(png));
    Image loaded = Image::loadFromFile(png);
    ASSERT_EQ(loaded.getWidth(), 301);
    ASSERT_EQ(loaded.getHeight(), 200);
    // Tolerance 0 demands an exact PNG round trip. A size mismatch makes countDifferent return -1,
    // which fails here as well.
    EXPECT_EQ(testkit::countDifferent(drawn, loaded, 0), 0);
    EXPECT_EQ(loaded.getPixel(150, 190).a, 0);
    std::remove(png.c_str());

    const std::string jpeg = testkit::tempPath("photo.jpg");
    EXPECT_TRUE(rt->saveToFile(jpeg));
    EXPECT_EQ(Image::loadFromFile(jpeg).getWidth(), 301);
    std::remove(jpeg.c_str());
    LogCapture log;
    EXPECT_FALSE(rt->saveToFile(testkit::tempPath("photo.tiff")));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(RenderTexture, SpriteWithAnchorAtOriginFillsItsOwnSizedTexture) {
    AppDriver app(drawing());
    Image picture(30, 20);
    picture.fill(Color4B(10, 250, 10, 255));
    Sprite* photo = Sprite::createWithTexture(Texture::createWithImage(picture));
    ASSERT_NE(photo, nullptr);
    // With the anchor at the origin and the position left alone, the photo's lower-left corner
    // sits on the texture's. The probes take opposite corners, so a shift either way leaves one of
    // them clear.
    photo->setAnchorPoint(Point(0, 0));
    RenderTexture* rt = RenderTexture::create(photo->getContentSize().width, photo->getContentSize().height);
    ASSERT_TRUE(rt->beginWithClear(kClear));
    rt->visitNode(photo);
    rt->end();
    Image image = rt->newImage();
    EXPECT_EQ(image.getPixel(0, 0), Color4B(10, 250, 10, 255));
    EXPECT_EQ(image.getPixel(29, 19), Color4B(10, 250, 10, 255));
}

TEST(RenderTexture, RefusesSizesBelowOnePixelOrNotANumber) {
    AppDriver app(drawing());
    // Each pair has one bad side. 0.9 loses its fraction and becomes 0 pixels, NAN and INFINITY
    // have no pixel count, and 9000 is refused for being too large.
    const Size bad[] = {{0, 10}, {-5, 10}, {10, 0}, {10, -1}, {0.9f, 3}, {NAN, 10}, {10, INFINITY}, {9000, 10}};
    for (const Size& size : bad) {
        LogCapture log;
        EXPECT_EQ(RenderTexture::create(size.width, size.height), nullptr) << size.width << " x " << size.height;
        EXPECT_EQ(log.count("RENDER: render texture of"), 1u) << size.width << " x " << size.height;
    }
}

TEST(RenderTexture, WithoutARendererDrawingFailsWithALogLine) {
    AppDriver app;  // logic only: no renderer
    RenderTexture* rt = RenderTexture::create(8, 8);
    ASSERT_NE(rt, nullptr);
    LogCapture log;
    EXPECT_FALSE(rt->begin());
    // begin has returned false, yet visitNode and end are still called: with no pass open they
    // must do nothing worse than log.
    rt->visitNode(LayerColor::create(kRed));
    rt->end();
    EXPECT_TRUE(rt->newImage().isEmpty());
    EXPECT_FALSE(rt->saveToFile(testkit::tempPath("none.png")));
    EXPECT_TRUE(log.contains("no renderer"));
    EXPECT_TRUE(log.contains("outside begin/end"));
}

TEST(RenderTexture, ClearOutsideBeginFillsTheTexture) {
    AppDriver app(drawing());
    RenderTexture* rt = RenderTexture::create(6, 6);
    rt->clear(Color4B(1, 2, 3, 4));
    EXPECT_EQ(rt->newImage().getPixel(5, 5), Color4B(1, 2, 3, 4));
    EXPECT_FALSE(rt->isDrawing());
}
