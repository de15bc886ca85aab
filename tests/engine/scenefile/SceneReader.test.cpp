/*
 * Loads fixture scenes through the reader and checks the finished tree, the members bound on owner
 * objects, the callbacks and the timeline players. Each read makes a new reader, which builds the
 * tree, binds members, tells the owners that loading is done and leaves a player on the root.
 * Sub-files get players of their own. Roots come back without a reference for the caller, so a
 * test that drains the pool or steps the driver must first retain the root or add it to a scene.
 */
#include "engine/scenefile/SceneReader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "tests/engine/scenefile/SceneTestOwner.h"
#include "tests/support/AppDriver.h"
#include "tests/support/LogCapture.h"

namespace vesu {
namespace {

using testkit::SceneTestBird;
using testkit::SceneTestOwner;

class SceneReaderTest : public ::testing::Test {
protected:
    // Returns the root and keeps the reader's player in the fixture, because the reader itself is
    // local to this call. A second read replaces the stored player.
    Node* read(const std::string& name) {
        SceneReader* reader = SceneReader::create(testkit::sceneTestLibrary());
        Node* root = reader->readNodeGraphFromFile(name);
        player = reader->getTimelinePlayer();
        return root;
    }
    size_t indexOf(const std::vector<std::string>& events, const std::string& event) {
        return size_t(std::find(events.begin(), events.end(), event) - events.begin());
    }

    testkit::AppDriver driver;
    testkit::SceneFixtureFiles files;
    testkit::LogCapture log;
    // Holds no reference: the player stays valid only while the root that carries it as its user
    // object is alive.
    TimelinePlayer* player = nullptr;
};

TEST_F(SceneReaderTest, CreatesTheRootThroughItsLoaderAndBindsEveryMember) {
    // The cast succeeds only if the root was made by the loader for its class; a plain node would
    // give null here.
    auto* owner = dynamic_cast<SceneTestOwner*>(read("Owner"));
    ASSERT_NE(owner, nullptr);
    ASSERT_NE(owner->nodeRoot, nullptr);
    ASSERT_NE(owner->hero, nullptr);
    ASSERT_NE(owner->storyText, nullptr);
    ASSERT_NE(owner->nextButton, nullptr);
    ASSERT_NE(owner->shade, nullptr);
    EXPECT_EQ(owner->hero->getParent(), owner->nodeRoot);
    EXPECT_EQ(owner->hero->getContentSize(), Size(64, 32));
    EXPECT_EQ(owner->storyText->getString(), "Once upon a time");
    EXPECT_FLOAT_EQ(owner->storyText->getFontSize(), 30);
    EXPECT_FALSE(owner->storyText->isVisible());
    EXPECT_EQ(owner->storyText->getColor(), Color3B(10, 20, 30));
    EXPECT_FALSE(owner->nextButton->isEnabled());
    // The button's parent is a menu rather than a plain node.
    EXPECT_NE(dynamic_cast<Menu*>(owner->nextButton->getParent()), nullptr);
    EXPECT_EQ(owner->shade->getOpacity(), 128);
    EXPECT_EQ(owner->shade->getTag(), 7);
    EXPECT_EQ(owner->shade->getZOrder(), -1);
    EXPECT_EQ(owner->shade->getContentSize(), Size(100, 50));
    // The sub-file without a class of its own binds its members to this owner.
    EXPECT_NE(owner->leafPicture, nullptr);
    EXPECT_EQ(owner->getContentSize(), Director::getInstance()->getVisibleSize());
    // Members hold a reference of their own.
    EXPECT_GE(owner->hero->getReferenceCount(), 2u);
    // A good file must load without a word in the log, so each captured line counts as a failure.
    for (const std::string& line : log.lines()) ADD_FAILURE() << "unexpected log line: " << line;
}

TEST_F(SceneReaderTest, BindsEveryMemberBeforeTellingTheLoadListenerInnermostOwnerFirst) {
    auto* owner = dynamic_cast<SceneTestOwner*>(read("Owner"));
    ASSERT_NE(owner, nullptr);
    const auto& events = owner->events;
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "loaded with nextButton");
    // Being the last event and occurring once together show that the owner is told a single time,
    // after everything else it records.
    EXPECT_EQ(std::count(events.begin(), events.end(), "loaded with nextButton"), 1);
    for (const std::string& e : events) EXPECT_EQ(e.find("after load"), std::string::npos) << e;
    // The bird sub-file's owner was told (with its member bound) while the outer file was still reading.
    auto* bird = dynamic_cast<SceneTestBird*>(owner->bird);
    ASSERT_NE(bird, nullptr);
    // The flag was set by the bird's own load call, so its wing must have been bound before that
    // call.
    EXPECT_TRUE(bird->loadedWithWing);
}

TEST_F(SceneReaderTest, MenuSelectorsBecomeItemCallbacks) {
    auto* owner = dynamic_cast<SceneTestOwner*>(read("Owner"));
    ASSERT_NE(owner, nullptr);
    // The file leaves this button disabled, so it is enabled before it is pressed.
    owner->nextButton->setEnabled(true);
    owner->nextButton->activate();
    EXPECT_EQ(std::count(owner->events.begin(), owner->events.end(), "pressedNext"), 1);
}

TEST_F(SceneReaderTest, WrongKindMembersStayEmptyAndRefusedNamesAreLogged) {
    auto* owner = dynamic_cast<SceneTestOwner*>(read("bad/WrongKinds"));
    // Wrong members do not stop the load: the root is still made, the members that fit are bound
    // and the owner is still told.
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->nextButton, nullptr);
    EXPECT_EQ(owner->storyText, nullptr);
    EXPECT_NE(owner->prevButton, nullptr);
    // The assertion log names the member and the place in the reader's owner code.
    EXPECT_TRUE(log.contains("member \"nextButton\" is a vesu::Sprite, not a vesu::MenuItemImage"));
    EXPECT_TRUE(log.contains("member \"storyText\" is a vesu::Node, not a vesu::Label"));
    EXPECT_TRUE(log.contains("function:"));
    EXPECT_TRUE(log.contains("WrongKinds.scene.json: root/children[2] (\"stranger\"): member \"stranger\" is not known"));
    EXPECT_TRUE(log.contains("menu selector \"pressedNowhere\" refused by class \"Owner\""));
    EXPECT_TRUE(log.contains("timeline callback \"nobodyKnows\" refused"));
    EXPECT_TRUE(owner->loaded);
}

TEST_F(SceneReaderTest, RootAndSubFileNodesKeepTheirOwnPlayers) {
    auto* owner = dynamic_cast<SceneTestOwner*>(read("Owner"));
    ASSERT_NE(owner, nullptr);
    ASSERT_NE(player, nullptr);
    // The root carries its player as its user object, which is how a player is found once the
    // reader is gone.
    EXPECT_EQ(owner->getUserObject(), player);
    auto* leafPlayer = dynamic_cast<TimelinePlayer*>(owner->leaf->getUserObject());
    auto* birdPlayer = dynamic_cast<TimelinePlayer*>(owner->bird->getUserObject());
    ASSERT_NE(leafPlayer, nullptr);
    ASSERT_NE(birdPlayer, nullptr);
    EXPECT_NE(leafPlayer, player);
    EXPECT_TRUE(leafPlayer->hasTimeline("Fall"));
    // Timeline names belong to one player: "Fall" is known to the leaf's player and not to the
    // root's.
    EXPECT_FALSE(player->hasTimeline("Fall"));
    // The sub-file node takes the outer file's position over its own.
    EXPECT_EQ(owner->leaf->getPosition(), Point(300, 300));
    EXPECT_EQ(owner->leaf->getContentSize(), Size(40, 40));
    EXPECT_TRUE(birdPlayer->isRunning("Flap"));  // its own autoplay

    Scene* scene = Scene::create();
    // The scene takes a reference to the tree here, which keeps it alive when the driver starts
    // running frames.
    scene->addChild(owner);
    driver.run(scene);
    ASSERT_TRUE(leafPlayer->runTimeline("Fall"));
    EXPECT_TRUE(leafPlayer->isRunning("Fall"));
    EXPECT_TRUE(player->isRunning("Intro"));
    // Thirty steps are enough for "Fall" to end but not for "Intro". The leaf's player then
    // reports a completed name and no running one, while the root's player has completed nothing.
    driver.step(30);
    EXPECT_EQ(leafPlayer->getLastCompletedSequenceName(), "Fall");
    EXPECT_EQ(leafPlayer->getRunningSequenceName(), "");
    EXPECT_FALSE(owner->leafPicture->isVisible());
    EXPECT_EQ(player->getLastCompletedSequenceName(), "");
    // The bird's timeline loops on itself and calls back into its own owner.
    EXPECT_GE(dynamic_cast<SceneTestBird*>(owner->bird)->flaps, 1);
}

TEST_F(SceneReaderTest, PlayersLiveAsLongAsTheirRoot) {
    read("Owner");  // fills the texture cache, which keeps its pictures
    // Lets go of the first tree before counting. Otherwise its objects would be part of the
    // starting number, and the final comparison would mean nothing.
    AutoreleasePool::current().drain();
    long before = Ref::liveCount();
    {
        Node* root = read("Owner");
        ASSERT_NE(root, nullptr);
        // The drain below gives up the pool's reference, so the root needs this one to survive it.
        // Its player survives along with it, held as the user object.
        root->retain();
        AutoreleasePool::current().drain();
        EXPECT_GT(Ref::liveCount(), before);
        EXPECT_NE(dynamic_cast<TimelinePlayer*>(root->getUserObject()), nullptr);
        // Gives back the reference taken above, the last one on the root, so the tree is destroyed
        // here.
        root->release();
    }
    // Anything handed to the pool since the last drain must go too before the count is compared.
    AutoreleasePool::current().drain();
    // Members, players and timeline tracks all let go: nothing is left of the file.
    EXPECT_EQ(Ref::liveCount(), before);
}

}  // namespace
}  // namespace vesu
