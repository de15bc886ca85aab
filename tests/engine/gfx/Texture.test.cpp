/*
 * These tests follow a Texture through its life: creation from a file, an image or as a render
 * target, upload on first draw, loss of the device copy, and replacement of its pixels. Most draw
 * the texture over opaque black with an offscreen renderer and read one pixel back, so a wrong,
 * stale or absent picture shows up as a colour. Refused or failed operations are checked by both
 * their result and the number of log lines they leave.
 */
#include "engine/gfx/Texture.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/AutoreleasePool.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "tests/engine/gfx/GfxTestSupport.h"
#include "tests/support/LogCapture.h"

namespace vesu {
namespace {

using testkit::LogCapture;
using testkit::rectCorners;

class TextureTest : public ::testing::Test {
protected:
    // The tests hold raw Texture pointers and never delete them. The pool is drained only after
    // the test body, when its local renderer is already gone.
    void TearDown() override { AutoreleasePool::current().drain(); }

    // Draws the texture over the whole 8 by 8 frame and returns a pixel inside it. One probe is
    // enough because the pictures are solid colours, whatever their size. A result of (0, 0, 0,
    // 255) is the bare background, meaning nothing visible was drawn.
    Color4B drawAndProbe(Renderer& renderer, const Texture* texture) {
        renderer.beginFrame(Color4B(0, 0, 0, 255));
        renderer.drawQuad(texture, rectCorners(0, 0, 8, 8).data(), BlendMode::Normal);
        return renderer.readPixels().getPixel(2, 2);
    }

    // GoogleTest builds a new fixture for each test, so every test gets its own directory object.
    testkit::TempDir dir;
};

TEST_F(TextureTest, FileTextureKnowsItsSizeWithNoRenderer) {
    // Width and height differ so that swapping them would be noticed.
    ASSERT_TRUE(testkit::solidImage(13, 7, Color4B(1, 2, 3, 255)).saveToFile(dir.file("a.png")));
    Texture* texture = Texture::createFromFile(dir.file("a.png"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelSize(), (PixelSize{13, 7}));
    EXPECT_EQ(texture->getContentSize(), Size(13, 7));
    EXPECT_EQ(texture->getPath(), dir.file("a.png"));
    EXPECT_FALSE(texture->isRenderTarget());
    // Loading needs no renderer; the device copy appears once the texture is drawn.
    EXPECT_FALSE(texture->hasDeviceTexture());
}

TEST_F(TextureTest, MissingOrEmptySourcesGiveNullAndOneLine) {
    LogCapture log;
    EXPECT_EQ(Texture::createFromFile(dir.file("none.png")), nullptr);
    EXPECT_EQ(log.count("none.png"), 1u);
    EXPECT_EQ(Texture::createWithImage(Image()), nullptr);
    // The total covers both failures, so the empty image added exactly one line to that of the
    // missing file.
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(TextureTest, RenderTargetSizesAreWholePixelsAndBadOnesAreRefused) {
    struct Case { float width, height; int expectWidth, expectHeight; };
    // Fractions are cut off, not rounded: 10.7 becomes 10. The upper limit applies to the
    // whole-pixel size, so 8192.9 is accepted as 8192 while 8193 is refused below.
    const Case accepted[] = {{10.7f, 5.2f, 10, 5}, {1.0f, 1.0f, 1, 1}, {8192.9f, 3, 8192, 3}};
    for (const Case& c : accepted) {
        Texture* target = Texture::createRenderTarget(c.width, c.height);
        ASSERT_NE(target, nullptr) << c.width << " x " << c.height;
        EXPECT_TRUE(target->isRenderTarget());
        EXPECT_EQ(target->getPixelSize(), (PixelSize{c.expectWidth, c.expectHeight}));
    }
    // 0.9 is positive but cuts down to 0 pixels. NaN compares false with every number, so a check
    // written only as "less than 1" would let it through.
    const float refused[][2] = {{0, 5}, {5, 0}, {-3, 4}, {4, -0.5f}, {0.9f, 10}, {NAN, 4}, {8193, 2}};
    for (const auto& size : refused) {
        LogCapture log;
        EXPECT_EQ(Texture::createRenderTarget(size[0], size[1]), nullptr) << size[0] << " x " << size[1];
        EXPECT_EQ(log.count("render target"), 1u);
    }
}

TEST_F(TextureTest, LostDeviceCopiesAreRemadeWithTheSamePicture) {
    ASSERT_TRUE(testkit::solidImage(4, 4, Color4B(200, 100, 50, 255)).saveToFile(dir.file("c.png")));
    Texture* fromFile = Texture::createFromFile(dir.file("c.png"));
    Texture* fromPixels = Texture::createWithImage(testkit::solidImage(4, 4, Color4B(10, 220, 30, 255)));
    ASSERT_NE(fromFile, nullptr);
    ASSERT_NE(fromPixels, nullptr);
    auto renderer = OffscreenRenderer::create(8, 8);

    EXPECT_EQ(drawAndProbe(*renderer, fromFile), Color4B(200, 100, 50, 255));
    EXPECT_TRUE(fromFile->hasDeviceTexture());
    renderer->invalidateTextures();  // as after a lost context
    EXPECT_EQ(drawAndProbe(*renderer, fromFile), Color4B(200, 100, 50, 255));
    // This drops the copy of a single texture, where invalidateTextures goes through the renderer.
    // Here the pixels have no file behind them and must still come back.
    fromPixels->releaseDeviceTexture();
    EXPECT_EQ(drawAndProbe(*renderer, fromPixels), Color4B(10, 220, 30, 255));

    // A texture outlives its renderer and draws on the next one.
    renderer = OffscreenRenderer::create(8, 8);
    EXPECT_EQ(drawAndProbe(*renderer, fromFile), Color4B(200, 100, 50, 255));
    EXPECT_EQ(drawAndProbe(*renderer, fromPixels), Color4B(10, 220, 30, 255));
}

TEST_F(TextureTest, ReloadFollowsTheFileAndAVanishedFileDrawsNothing) {
    ASSERT_TRUE(testkit::solidImage(4, 4, Color4B(255, 0, 0, 255)).saveToFile(dir.file("r.png")));
    Texture* texture = Texture::createFromFile(dir.file("r.png"));
    ASSERT_NE(texture, nullptr);
    auto renderer = OffscreenRenderer::create(8, 8);
    EXPECT_EQ(drawAndProbe(*renderer, texture), Color4B(255, 0, 0, 255));

    // Both size and colour change, so the checks tell a full reload from one that refreshes just
    // the pixels or just the size.
    ASSERT_TRUE(testkit::solidImage(6, 5, Color4B(0, 0, 255, 255)).saveToFile(dir.file("r.png")));
    EXPECT_TRUE(texture->reload());
    EXPECT_EQ(texture->getPixelSize(), (PixelSize{6, 5}));
    EXPECT_EQ(drawAndProbe(*renderer, texture), Color4B(0, 0, 255, 255));

    std::filesystem::remove(dir.file("r.png"));
    LogCapture log;
    EXPECT_FALSE(texture->reload());
    // The old blue picture must not linger after a failed reload: the black background shows
    // instead.
    EXPECT_EQ(drawAndProbe(*renderer, texture), Color4B(0, 0, 0, 255));
    EXPECT_EQ(drawAndProbe(*renderer, texture), Color4B(0, 0, 0, 255));
    EXPECT_EQ(log.lines().size(), 1u);  // no retry (and no new line) every frame
}

TEST_F(TextureTest, SetImageReplacesThePixels) {
    Texture* texture = Texture::createWithImage(testkit::solidImage(4, 4, Color4B(255, 0, 0, 255)));
    ASSERT_NE(texture, nullptr);
    auto renderer = OffscreenRenderer::create(8, 8);
    EXPECT_EQ(drawAndProbe(*renderer, texture), Color4B(255, 0, 0, 255));
    EXPECT_TRUE(texture->setImage(testkit::solidImage(4, 4, Color4B(0, 255, 0, 255))));
    EXPECT_EQ(drawAndProbe(*renderer, texture), Color4B(0, 255, 0, 255));
    // The first replacement kept the size at 4 by 4; this one changes it, so the device copy has
    // to follow new dimensions as well as new pixels.
    EXPECT_TRUE(texture->setImage(testkit::solidImage(2, 3, Color4B(0, 0, 255, 255))));
    EXPECT_EQ(texture->getPixelSize(), (PixelSize{2, 3}));
    EXPECT_EQ(drawAndProbe(*renderer, texture), Color4B(0, 0, 255, 255));

    LogCapture log;
    Texture* target = Texture::createRenderTarget(4, 4);
    // A render target refuses an image, and an ordinary texture refuses an empty one. Each refusal
    // logs one line, which makes the two counted below.
    EXPECT_FALSE(target->setImage(testkit::solidImage(4, 4, Color4B())));
    EXPECT_FALSE(texture->setImage(Image()));
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(TextureTest, ARenderTargetComesBackTransparentAfterItsDeviceCopyIsLost) {
    auto renderer = OffscreenRenderer::create(8, 8);
    Texture* target = Texture::createRenderTarget(8, 8);
    ASSERT_TRUE(renderer->pushTarget(target));
    // The clear goes to the target because it is pushed; popTarget must come before the target is
    // drawn as a texture.
    renderer->clear(Color4B(255, 0, 0, 255));
    renderer->popTarget();
    EXPECT_EQ(drawAndProbe(*renderer, target), Color4B(255, 0, 0, 255));
    EXPECT_FALSE(target->isContentLost());
    target->releaseDeviceTexture();
    EXPECT_TRUE(target->isContentLost()) << "its owner must draw it again";
    // Unlike textures made from a file or an image, a target has no source to refill it. It comes
    // back transparent, so the probe reads the background and not the earlier red.
    EXPECT_EQ(drawAndProbe(*renderer, target), Color4B(0, 0, 0, 255));

    // Drawn into again, then lost with the renderer's context.
    ASSERT_TRUE(renderer->pushTarget(target));
    // Pushing and popping is enough to end the lost state, even with nothing drawn in between.
    renderer->popTarget();
    EXPECT_FALSE(target->isContentLost());
    renderer->invalidateTextures();
    EXPECT_TRUE(target->isContentLost());
}

}  // namespace
}  // namespace vesu
