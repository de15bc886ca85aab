// Listing a scene file's pictures without building it, and decoding them ahead.
#include "engine/scenefile/ScenePictures.h"

#include <gtest/gtest.h>

#include "engine/gfx/TextureCache.h"
#include "engine/scenefile/SceneReader.h"
#include "tests/engine/scenefile/SceneTestOwner.h"
#include "tests/support/AppDriver.h"
#include "tests/support/LogCapture.h"

using namespace vesu;

namespace {

// The texture cache is shared by the whole process, so it is emptied before and after each test.
// Without that, pictures left by one test would change the counts in the next.
class ScenePicturesTest : public ::testing::Test {
protected:
    void SetUp() override { TextureCache::getInstance().removeAllTextures(); }
    void TearDown() override { TextureCache::getInstance().removeAllTextures(); }

    testkit::AppDriver driver;
    testkit::SceneFixtureFiles files;
    testkit::LogCapture log;
};

TEST_F(ScenePicturesTest, ListsEveryPictureOnceSubFilesIncludedWithoutBuildingNodes) {
    // Counting live objects before and after shows that listing reads the file without making
    // nodes.
    const long liveBefore = Ref::liveCount();
    EXPECT_EQ(ScenePictures::list("Owner"),
              (std::vector<std::string>{"pictures/box.png", "pictures/button.png", "pictures/button_down.png"}));
    EXPECT_EQ(Ref::liveCount(), liveBefore) << "no node was made";
    EXPECT_TRUE(ScenePictures::list("bad/CycleA").empty()) << "two files that include each other end";
    EXPECT_TRUE(ScenePictures::list("NoSuchScene").empty());
    EXPECT_TRUE(ScenePictures::list("bad/NotJson").empty());
}

TEST_F(ScenePicturesTest, ALoadedSceneTakesThePicturesDecodedAheadAndFarScenesAreDropped) {
    TextureCache& cache = TextureCache::getInstance();
    ScenePictures::readAhead(cache, {"Owner"});
    // Decoding may still be under way when readAhead returns; the count of 3 is reliable only
    // after this wait.
    cache.waitForDecodes();
    EXPECT_EQ(cache.getDecodedCount(), 3u);
    Node* root = SceneReader::create(testkit::sceneTestLibrary())->readNodeGraphFromFile("Owner");
    ASSERT_NE(root, nullptr);
    // Loading moves the three pictures from the decoded set into textures: 3 and 0 become 0 and 3.
    EXPECT_EQ(cache.getDecodedCount(), 0u) << "every picture came from the decodes";
    EXPECT_EQ(cache.getTextureCount(), 3u);

    // Bird needs only a picture that Owner's load has already cached, so nothing new is decoded.
    ScenePictures::readAhead(cache, {"Bird"});  // the reader has moved on; Owner's tree is still alive
    EXPECT_EQ(cache.getTextureCount(), 3u) << "pictures in use stay";
    EXPECT_EQ(cache.getPendingDecodeCount() + cache.getDecodedCount(), 0u) << "button.png is cached already";
}

}  // namespace
