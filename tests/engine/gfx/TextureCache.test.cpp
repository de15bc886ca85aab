/*
 * Checks the texture cache against real image files written to a temporary folder. The first tests
 * follow a picture from a path or an in-memory image to a shared texture held by one cache
 * reference, then through removal and reload. The later ones add prefetching: a picture goes from
 * pending to decoded, and addImage then moves it into the cache. Because that work runs beside the
 * test, waitForDecodes has to come before a check that depends on finished decodes. Deleting or
 * rewriting a file midway shows whether pixels came from memory or from disk.
 */
#include "engine/gfx/TextureCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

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
        // The two pictures differ in size, so a mixed-up texture or byte count shows: 10 x 6 is 60
        // pixels, 3 x 3 is 9.
        ASSERT_TRUE(testkit::solidImage(10, 6, Color4B(255, 0, 0, 255)).saveToFile(dir.file("a.png")));
        ASSERT_TRUE(testkit::solidImage(3, 3, Color4B(0, 255, 0, 255)).saveToFile(dir.file("b.png")));
    }
    // Runs before the fixture's members are destroyed, so pooled objects go while the cache and
    // the folder still exist.
    void TearDown() override { AutoreleasePool::current().drain(); }

    // Declared before the cache and so destroyed after it: the folder outlasts the textures loaded
    // from it.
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
    // b.png is on disk but was not loaded: a lookup by key does not read files.
    EXPECT_EQ(cache.getTextureForKey(dir.file("b.png")), nullptr);
    EXPECT_EQ(cache.getTextureCount(), 1u);
    EXPECT_EQ(first->getReferenceCount(), 1u);  // the cache's own
}

TEST_F(TextureCacheTest, FailuresAreNotCachedAndLogOnce) {
    LogCapture log;
    EXPECT_EQ(cache.addImage(dir.file("later.png")), nullptr);
    EXPECT_EQ(log.count("later.png"), 1u);
    EXPECT_EQ(cache.getTextureCount(), 0u);
    // The same path now has a file. Had the failure been remembered under this key, the next
    // addImage would still give null.
    ASSERT_TRUE(testkit::solidImage(2, 2, Color4B()).saveToFile(dir.file("later.png")));
    EXPECT_NE(cache.addImage(dir.file("later.png")), nullptr);
}

TEST_F(TextureCacheTest, NamesAreResolvedToPathsBeforeLookup) {
    // The resolver below joins folder and name with nothing between them, so this string has to
    // end in the separator.
    const std::string folder = dir.file("");
    // Absolute paths pass through unchanged, so "a.png" and its full path end at one key. Names
    // must not be empty, since front() needs a first character.
    cache.setPathResolver(
        [folder](const std::string& name) { return name.front() == '/' ? name : folder + name; });
    Texture* byName = cache.addImage("a.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(cache.addImage(dir.file("a.png")), byName);
    EXPECT_EQ(cache.getTextureForKey("a.png"), byName);
    // Removal resolves the name as well, and takes away the one entry both spellings share.
    EXPECT_TRUE(cache.removeTextureForKey("a.png"));
    EXPECT_EQ(cache.getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, RemovalDropsTheCacheReferenceOnly) {
    Texture* a = cache.addImage(dir.file("a.png"));
    Texture* b = cache.addImage(dir.file("b.png"));
    Texture* made = cache.addImage(testkit::solidImage(2, 2, Color4B()), "made:1");
    ASSERT_NE(made, nullptr);
    // The key is taken, so the 5 x 5 image is ignored and the 2 x 2 texture comes back.
    EXPECT_EQ(cache.addImage(testkit::solidImage(5, 5, Color4B()), "made:1"), made);
    a->retain();  // a user, like a sprite

    EXPECT_EQ(cache.getTextureCount(), 3u);
    // Unused means that the cache's own reference is the last one. The retain above lifts a to
    // two, which spares it.
    EXPECT_EQ(cache.removeUnusedTextures(), 2u);  // b and made; a is in use
    EXPECT_EQ(cache.getTextureCount(), 1u);
    EXPECT_EQ(cache.getTextureForKey(dir.file("a.png")), a);

    EXPECT_TRUE(cache.removeTexture(a));
    // The pointer may still be passed here because the test's own retain keeps the object alive
    // after the cache let go.
    EXPECT_FALSE(cache.removeTexture(a));
    EXPECT_FALSE(cache.removeTextureForKey(dir.file("a.png")));
    EXPECT_EQ(a->getReferenceCount(), 1u);  // still alive for its user
    EXPECT_EQ(a->getPixelWidth(), 10);
    a->release();

    // Counted after a is gone and while the cache is empty, so the load and removal below must
    // balance exactly. A leaked reference, or one left waiting in the autorelease pool, would
    // leave the count higher.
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
    // Stretches the texture over the whole 4 x 4 target and reads one pixel inside it. Drawing
    // also makes the device copy, so each probe changes what hasDeviceTexture reports afterwards.
    auto probe = [&](const Texture* texture) {
        renderer->beginFrame(Color4B(0, 0, 0, 255));
        renderer->drawQuad(texture, testkit::rectCorners(0, 0, 4, 4).data(), BlendMode::Normal);
        return renderer->readPixels().getPixel(1, 1);
    };
    EXPECT_EQ(probe(a), Color4B(255, 0, 0, 255));
    EXPECT_EQ(probe(made), Color4B(0, 0, 255, 255));

    // Both size and colour change, so the checks below can tell new pixels in memory from a new
    // device copy.
    ASSERT_TRUE(testkit::solidImage(20, 2, Color4B(0, 255, 0, 255)).saveToFile(dir.file("a.png")));
    EXPECT_EQ(probe(a), Color4B(255, 0, 0, 255));  // the device copy is still the old picture
    // The count is two because the texture made from an image is included, though it has no file
    // to decode.
    EXPECT_EQ(cache.reloadAllTextures(), 2u);
    EXPECT_FALSE(a->hasDeviceTexture());
    EXPECT_FALSE(made->hasDeviceTexture());
    // The reload works in place: the pointer taken before it stays valid and now reports the new
    // size.
    EXPECT_EQ(a->getPixelSize(), (PixelSize{20, 2}));
    EXPECT_EQ(probe(a), Color4B(0, 255, 0, 255));
    // Its pixels come from the image it was made with, so it draws the same blue once its device
    // copy is made again.
    EXPECT_EQ(probe(made), Color4B(0, 0, 255, 255));

    // The probes above made the device copies anew, so there is one here to release.
    cache.releaseAllDeviceTextures();
    EXPECT_FALSE(a->hasDeviceTexture());
}

TEST(TextureCacheInstance, IsOneProcessWideObject) {
    EXPECT_EQ(&TextureCache::getInstance(), &TextureCache::getInstance());
}

}  // namespace
}  // namespace vesu

namespace vesu {
namespace {

// Pictures asked for ahead of need, decoded on the cache's worker.
class TextureCacheAhead : public TextureCacheTest {
protected:
    // A picture big enough that its decode takes a while (several milliseconds).
    std::string bigPicture(const std::string& name, Color4B color) {
        std::string path = dir.file(name);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns a string.
        EXPECT_TRUE(testkit::solidImage(1366, 768, color).saveToFile(path));
        return path;
    }
};

TEST_F(TextureCacheAhead, APictureDecodedAheadIsTakenWithoutDecodingAgain) {
    cache.prefetch({dir.file("a.png"), dir.file("b.png")}, "Page1");
    cache.waitForDecodes();
    EXPECT_EQ(cache.getDecodedCount(), 2u);
    EXPECT_EQ(cache.getTextureCount(), 0u) << "decoded, not yet cached";
    std::filesystem::remove(dir.file("a.png"));  // a decode now would fail
    // Taking the picture moves it from the decoded store to the cache, so the decoded count below
    // falls from 2 to 1, with b.png left.
    Texture* a = cache.addImage(dir.file("a.png"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPixelSize(), (PixelSize{10, 6}));
    EXPECT_EQ(a->getPath(), dir.file("a.png"));
    EXPECT_EQ(cache.getDecodedCount(), 1u);
    cache.prefetch({dir.file("a.png")}, "Page2");  // cached already: nothing to decode
    EXPECT_EQ(cache.getPendingDecodeCount(), 0u);
}

TEST_F(TextureCacheAhead, ADecodeNeverBringsBackARemovedTextureNorReplacesANewerOne) {
    const std::string photo = bigPicture("photo.png", Color4B(255, 0, 0, 255));
    // Removed (the photo deleted) while its decode waits, runs or is done: the decode is thrown away.
    for (int when = 0; when < 3; ++when) {
        SCOPED_TRACE(when);
        cache.prefetch({photo}, "Dedication");
        // The pause only makes it likely that the decode is under way. The checks hold whichever
        // stage it has reached.
        if (when == 1) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (when == 2) cache.waitForDecodes();
        // How far the decode has come depends on timing, so the test looks at the sum of both
        // counts and not at either one.
        EXPECT_EQ(cache.getPendingDecodeCount() + cache.getDecodedCount(), 1u);
        cache.removeTextureForKey(photo);
        // Without this wait a late result could arrive after the checks and go unnoticed.
        cache.waitForDecodes();
        EXPECT_EQ(cache.getDecodedCount(), 0u);
        EXPECT_EQ(cache.getTextureForKey(photo), nullptr);
    }
    // A new photo picked while the old file's decode runs: the new pixels stay.
    cache.prefetch({photo}, "Dedication");
    // The image is stored under the photo's own path, the key the running decode was asked for.
    // The sizes tell them apart: 4 x 4 here, 1366 x 768 in the file.
    Texture* picked = cache.addImage(testkit::solidImage(4, 4, Color4B(0, 0, 255, 255)), photo);
    cache.waitForDecodes();
    EXPECT_EQ(cache.getDecodedCount(), 0u);
    EXPECT_EQ(cache.getTextureForKey(photo), picked);
    // Asking by path finds the entry already cached and does not go back to the file.
    EXPECT_EQ(cache.addImage(photo), picked);
    EXPECT_EQ(picked->getPixelSize(), (PixelSize{4, 4}));
}

TEST_F(TextureCacheAhead, APictureNeededBeforeItsDecodeIsDoneIsDecodedAtOnce) {
    std::vector<std::string> pictures;
    for (int i = 0; i < 6; ++i) pictures.push_back(bigPicture("p" + std::to_string(i) + ".png", Color4B(9, 9, 9, 255)));
    cache.prefetch(pictures, "Page3");
    Texture* last = cache.addImage(pictures.back());  // still waiting behind the others
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getPixelSize(), (PixelSize{1366, 768}));
    cache.waitForDecodes();
    // Six were asked for and one was taken, which leaves five. The count is the same if the worker
    // had reached the last picture by then.
    EXPECT_EQ(cache.getDecodedCount(), 5u) << "the picture decoded here is not decoded twice";
    EXPECT_EQ(cache.addImage(pictures.back()), last);
}

TEST_F(TextureCacheAhead, PicturesNeededWhileTheWorkersDecodeThemEachComeOutOnceAndRight) {
    // Launch asks for a scene's pictures and builds it at once: each is taken
    // decoded, waited for under way, or decoded here, and never mixed up.
    std::vector<std::string> pictures;
    for (int i = 0; i < 10; ++i) {
        pictures.push_back(dir.file("s" + std::to_string(i) + ".png"));
        // Each picture has its own size, from 600 x 400 to 609 x 409, so a result handed out under
        // the wrong path fails the size check. The red value reaches 180 at most and fits a byte.
        ASSERT_TRUE(testkit::solidImage(600 + i, 400 + i, Color4B(uint8_t(i * 20), 0, 0, 255))
                        .saveToFile(pictures.back()));
    }
    cache.prefetch(pictures, "PageSelection");
    for (int i = 0; i < 10; ++i) {
        // There is no wait before this loop, so it races the worker on purpose.
        Texture* texture = cache.addImage(pictures[size_t(i)]);
        ASSERT_NE(texture, nullptr) << i;
        EXPECT_EQ(texture->getPixelSize(), (PixelSize{600 + i, 400 + i})) << i;
    }
    cache.waitForDecodes();
    EXPECT_EQ(cache.getDecodedCount(), 0u) << "no decode left over untaken";
    EXPECT_EQ(cache.getTextureCount(), 10u);
}

TEST_F(TextureCacheAhead, APictureDecodedAheadDrawsAsOneDecodedHere) {
    ASSERT_TRUE(testkit::quadrantImage(8, 8).saveToFile(dir.file("opaque.png")));
    ASSERT_TRUE(testkit::solidImage(8, 8, Color4B(20, 200, 90, 128)).saveToFile(dir.file("translucent.png")));
    auto renderer = OffscreenRenderer::create(8, 8);
    auto drawn = [&](Texture* texture) {
        renderer->beginFrame(Color4B(0, 0, 0, 255));
        renderer->drawQuad(texture, testkit::rectCorners(0, 0, 8, 8).data(), BlendMode::Normal);
        // Kept in a local because both ends of the copied range must point into the same image.
        Image frame = renderer->readPixels();
        return std::vector<uint8_t>(frame.getPixels(), frame.getPixels() + frame.getByteCount());
    };
    for (const char* name : {"opaque.png", "translucent.png"}) {
        SCOPED_TRACE(name);
        // A separate cache, so that the same path is decoded a second time and not shared with the
        // fixture's cache. It owns decodedHere and lives until the end of this pass.
        TextureCache here;
        Texture* decodedHere = here.addImage(dir.file(name));
        cache.prefetch({dir.file(name)}, "Page1");
        cache.waitForDecodes();
        ASSERT_EQ(cache.getDecodedCount(), 1u);
        Texture* decodedAhead = cache.addImage(dir.file(name));
        ASSERT_NE(decodedAhead, nullptr);
        std::filesystem::remove(dir.file(name));  // drawn from the pixels decoded ahead, not from the file
        EXPECT_EQ(decodedAhead->isOpaque(), decodedHere->isOpaque());
        EXPECT_EQ(drawn(decodedAhead), drawn(decodedHere));
        EXPECT_EQ(drawn(decodedAhead), drawn(decodedHere)) << "drawn again from the device copy";
    }
}

// A picture drawn at a fraction of its size is decoded reduced, whether
// decoded ahead or when needed, to no less than it shows on the screen; it
// keeps its size in points, and the cache counts the pixels it holds.
TEST_F(TextureCacheAhead, APictureDrawnSmallIsDecodedReducedToWhatTheScreenShows) {
    const std::string wall = dir.file("wall.png");
    ASSERT_TRUE(testkit::solidImage(60, 30, Color4B(40, 80, 120, 255)).saveToFile(wall));
    struct Case {
        float drawnScale, pixelsPerPoint;
        int reduction;
    };
    // The expected reduction is 1 / (scale x pixels per point), rounded down and kept within 1 to
    // 8. Scale 0.3 at 1 gives 3.33, so 3; scale 0.25 at 2 gives 2; scale 0.01 gives 100, held at
    // 8. Rounding down keeps at least as many pixels as are shown.
    const Case cases[] = {
        {0.5f, 1, 2}, {0.3f, 1, 3}, {0.5f, 2, 1}, {0.25f, 2, 2}, {0.7f, 1, 1}, {1, 1, 1}, {0.01f, 1, 8},
    };
    for (const Case& c : cases) {
        for (bool ahead : {false, true}) {
            SCOPED_TRACE(testing::Message() << "scale " << c.drawnScale << ", " << c.pixelsPerPoint
                                            << " pixels a point, " << (ahead ? "decoded ahead" : "decoded here"));
            // The path is the same in every pass, so a texture left from the last one would be
            // returned with its old reduction.
            cache.removeAllTextures();
            cache.setPixelsPerPointSource([perPoint = c.pixelsPerPoint] { return perPoint; });
            cache.setDrawnScale(wall, c.drawnScale);
            EXPECT_EQ(cache.getReductionFor(wall), c.reduction);
            if (ahead) {
                cache.prefetch({wall}, "Library");
                cache.waitForDecodes();
                ASSERT_EQ(cache.getDecodedCount(), 1u);
            }
            Texture* texture = cache.addImage(wall);
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(cache.getDecodedCount(), 0u);
            // Division rounds up, so a partial last column or row still gets a pixel: 60 x 30
            // reduced by 8 is (67 / 8) x (37 / 8), which is 8 x 4.
            const PixelSize held{(60 + c.reduction - 1) / c.reduction, (30 + c.reduction - 1) / c.reduction};
            EXPECT_EQ(texture->getPixelSize(), held);
            EXPECT_EQ(texture->getReduction(), c.reduction);
            // Layout depends on this size, so it stays that of the full picture however few pixels
            // are held.
            EXPECT_EQ(texture->getContentSize(), Size(60, 30));
            // Four bytes a pixel: the 8 x 4 picture counts as 128 bytes.
            EXPECT_EQ(cache.getByteCount(), std::size_t(held.width * held.height * 4));
            ASSERT_TRUE(texture->reload());
            EXPECT_EQ(texture->getPixelSize(), held) << "reloaded as it was decoded";
        }
    }
    // A scale of 0 clears the entry. The last case left 0.01 and a reduction of 8, so the 1 below
    // comes from the clearing.
    cache.setDrawnScale(wall, 0);
    EXPECT_EQ(cache.getReductionFor(wall), 1) << "forgotten";
}

TEST_F(TextureCacheAhead, OnlyThePicturesOfTheScenesKeptStay) {
    cache.prefetch({dir.file("a.png")}, "Page1");
    cache.prefetch({dir.file("b.png")}, "Page2");
    cache.waitForDecodes();
    // Moves b.png out of the decoded store, which leaves a.png as the one decode the next call can
    // drop.
    Texture* b = cache.addImage(dir.file("b.png"));
    ASSERT_NE(b, nullptr);
    b->retain();  // on screen
    cache.keepPrefetchedGroups({"Page2", "Page3"});
    EXPECT_EQ(cache.getDecodedCount(), 0u) << "Page1's picture is dropped";
    EXPECT_EQ(cache.getTextureCount(), 1u);
    cache.keepPrefetchedGroups({"Page7"});
    EXPECT_EQ(cache.getTextureForKey(dir.file("b.png")), b) << "in use: kept";
    b->release();
    // The picture is still cached, so this decodes nothing but ties it to Page2 again. The next
    // call then has a group to let go, and with the reference released nothing else holds the
    // picture.
    cache.prefetch({dir.file("b.png")}, "Page2");
    cache.keepPrefetchedGroups({"Page7"});
    EXPECT_EQ(cache.getTextureCount(), 0u) << "no longer in use: dropped";
}

TEST_F(TextureCacheAhead, PicturesLeftBehindGoOnceNobodyHoldsThem) {
    ASSERT_TRUE(testkit::solidImage(5, 5, Color4B(0, 0, 255, 255)).saveToFile(dir.file("c.png")));
    Texture* shared = cache.addImage(dir.file("a.png"));  // the old page's, read ahead for the new one too
    Texture* onScreen = cache.addImage(dir.file("b.png"));
    Texture* leftBehind = cache.addImage(dir.file("c.png"));
    ASSERT_TRUE(shared && onScreen && leftBehind);
    onScreen->retain();
    // Already cached, so the request just records that Page2 wants it. That record is what spares
    // it below, as nobody retains it.
    cache.prefetch({dir.file("a.png")}, "Page2");
    cache.prefetch({dir.file("c.png")}, "Page1");
    leftBehind->retain();  // the old page still runs when the new page's neighbours are read ahead
    // Page1 is let go here, but c.png survives because it is still retained. The release that
    // follows does not remove it either; that takes the later sweep.
    cache.keepPrefetchedGroups({"Page2"});
    leftBehind->release();  // then it is gone
    // 60 + 9 + 25 pixels at four bytes each: 376 bytes.
    EXPECT_EQ(cache.getByteCount(), std::size_t(10 * 6 + 3 * 3 + 5 * 5) * 4);

    EXPECT_EQ(cache.removeTexturesLeftBehind(), 1u);
    EXPECT_EQ(cache.getTextureForKey(dir.file("c.png")), nullptr) << "neither held nor asked ahead: gone";
    EXPECT_EQ(cache.getTextureForKey(dir.file("a.png")), shared) << "asked ahead for a page kept";
    EXPECT_EQ(cache.getTextureForKey(dir.file("b.png")), onScreen) << "held by a node";
    EXPECT_EQ(cache.getByteCount(), std::size_t(10 * 6 + 3 * 3) * 4);
    onScreen->release();
    // With its reference gone, b.png has no group to protect it and is the one texture removed.
    // Only a.png remains.
    EXPECT_EQ(cache.removeTexturesLeftBehind(), 1u);
    EXPECT_EQ(cache.getTextureCount(), 1u);

    cache.prefetch({dir.file("c.png")}, "Page2");  // decoded ahead, not taken yet: counted too
    cache.waitForDecodes();
    // a.png in the cache and c.png in the decoded store: 60 + 25 pixels, 340 bytes.
    EXPECT_EQ(cache.getByteCount(), std::size_t(10 * 6 + 5 * 5) * 4);
}

}  // namespace
}  // namespace vesu
