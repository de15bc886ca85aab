#include "engine/gfx/TextureCache.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/gfx/Texture.h"
#include "tests/engine/gfx/GfxTestSupport.h"
#include "tests/support/LogCapture.h"

namespace vesu {
namespace {

using testkit::LogCapture;

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testkit::solidImage(10, 6, Color4B(255, 0, 0, 255)).saveToFile(dir.file("a.png")));
        ASSERT_TRUE(testkit::solidImage(3, 3, Color4B(0, 255, 0, 255)).saveToFile(dir.file("b.png")));
    }
    void TearDown() override { AutoreleasePool::current().drain(); }

    testkit::TempDir dir;
    TextureCache cache;
};

TEST_F(TextureCacheTest, LoadsOnceThenReusesWithNoRenderer) {
    Texture* first = cache.addImage(dir.file("a.png"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelSize(), (PixelSize{10, 6}));
    std::filesystem::remove(dir.file("a.png"));  // a second decode would now fail
    EXPECT_EQ(cache.addImage(dir.file("a.png")), first);
    EXPECT_EQ(cache.getTextureForKey(dir.file("a.png")), first);
    EXPECT_EQ(cache.getTextureForKey(dir.file("b.png")), nullptr);
    EXPECT_EQ(cache.getTextureCount(), 1u);
    EXPECT_EQ(first->getReferenceCount(), 1u);  // the cache's own
}

TEST_F(TextureCacheTest, FailuresAreNotCachedAndLogOnce) {
    LogCapture log;
    EXPECT_EQ(cache.addImage(dir.file("later.png")), nullptr);
    EXPECT_EQ(log.count("later.png"), 1u);
    EXPECT_EQ(cache.getTextureCount(), 0u);
    ASSERT_TRUE(testkit::solidImage(2, 2, Color4B()).saveToFile(dir.file("later.png")));
    EXPECT_NE(cache.addImage(dir.file("later.png")), nullptr);
}

TEST_F(TextureCacheTest, NamesAreResolvedToPathsBeforeLookup) {
    const std::string folder = dir.file("");
    cache.setPathResolver(
        [folder](const std::string& name) { return name.front() == '/' ? name : folder + name; });
    Texture* byName = cache.addImage("a.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(cache.addImage(dir.file("a.png")), byName);
    EXPECT_EQ(cache.getTextureForKey("a.png"), byName);
    EXPECT_TRUE(cache.removeTextureForKey("a.png"));
    EXPECT_EQ(cache.getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, RemovalDropsTheCacheReferenceOnly) {
    Texture* a = cache.addImage(dir.file("a.png"));
    Texture* b = cache.addImage(dir.file("b.png"));
    Texture* made = cache.addImage(testkit::solidImage(2, 2, Color4B()), "made:1");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(cache.addImage(testkit::solidImage(5, 5, Color4B()), "made:1"), made);
    a->retain();  // a user, like a sprite

    EXPECT_EQ(cache.getTextureCount(), 3u);
    EXPECT_EQ(cache.removeUnusedTextures(), 2u);  // b and made; a is in use
    EXPECT_EQ(cache.getTextureCount(), 1u);
    EXPECT_EQ(cache.getTextureForKey(dir.file("a.png")), a);

    EXPECT_TRUE(cache.removeTexture(a));
    EXPECT_FALSE(cache.removeTexture(a));
    EXPECT_FALSE(cache.removeTextureForKey(dir.file("a.png")));
    EXPECT_EQ(a->getReferenceCount(), 1u);  // still alive for its user
    EXPECT_EQ(a->getPixelWidth(), 10);
    a->release();

    const long before = Ref::liveCount();
    cache.addImage(dir.file("b.png"));
    cache.removeAllTextures();
    EXPECT_EQ(Ref::liveCount(), before);
    (void)b;
}

TEST_F(TextureCacheTest, ReloadAllReDecodesEveryFileAndRemakesDeviceCopies) {
    auto renderer = OffscreenRenderer::create(4, 4);
    Texture* a = cache.addImage(dir.file("a.png"));
    Texture* made = cache.addImage(testkit::solidImage(2, 2, Color4B(0, 0, 255, 255)), "made");
    auto probe = [&](const Texture* texture) {
        renderer->beginFrame(Color4B(0, 0, 0, 255));
        renderer->drawQuad(texture, testkit::rectCorners(0, 0, 4, 4).data(), BlendMode::Normal);
        return renderer->readPixels().getPixel(1, 1);
    };
    EXPECT_EQ(probe(a), Color4B(255, 0, 0, 255));
    EXPECT_EQ(probe(made), Color4B(0, 0, 255, 255));

    ASSERT_TRUE(testkit::solidImage(20, 2, Color4B(0, 255, 0, 255)).saveToFile(dir.file("a.png")));
    EXPECT_EQ(probe(a), Color4B(255, 0, 0, 255));  // the device copy is still the old picture
    EXPECT_EQ(cache.reloadAllTextures(), 2u);
    EXPECT_FALSE(a->hasDeviceTexture());
    EXPECT_FALSE(made->hasDeviceTexture());
    EXPECT_EQ(a->getPixelSize(), (PixelSize{20, 2}));
    EXPECT_EQ(probe(a), Color4B(0, 255, 0, 255));
    EXPECT_EQ(probe(made), Color4B(0, 0, 255, 255));

    cache.releaseAllDeviceTextures();
    EXPECT_FALSE(a->hasDeviceTexture());
}

TEST(TextureCacheInstance, IsOneProcessWideObject) {
    EXPECT_EQ(&TextureCache::getInstance(), &TextureCache::getInstance());
}

}  // namespace
}  // namespace vesu
