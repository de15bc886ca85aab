#include "engine/scenefile/TimelinePlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/scene/Scene.h"
#include "engine/scenefile/SceneReader.h"
#include "tests/engine/scenefile/SceneTestOwner.h"
#include "tests/support/AppDriver.h"
#include "tests/support/LogCapture.h"

namespace vesu {
namespace {

using testkit::SceneTestOwner;

// The "Owner" fixture on a running scene: "Intro" (1 s, the hero moves from
// x 100 to 200, callbacks "halfway" at 0.5 s and "introDone" at 1 s, then
// "Idle") autoplays; "Wave" turns and scales the hero in 0.5 s.
class TimelinePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneReader* reader = SceneReader::create(testkit::sceneTestLibrary());
        owner = dynamic_cast<SceneTestOwner*>(reader->readNodeGraphFromFile("Owner"));
        ASSERT_NE(owner, nullptr);
        player = reader->getTimelinePlayer();
        ASSERT_NE(player, nullptr);
        player->setCompletionListener([this](TimelinePlayer*, const std::string& name) {
            completed.push_back(name + "@" + std::to_string(owner->events.size()));
        });
        Scene* scene = Scene::create();
        scene->addChild(owner);
        driver.run(scene);  // the scene enters at the end of this frame: no time has passed on the timeline
    }
    int count(const std::string& event) const {
        return int(std::count(owner->events.begin(), owner->events.end(), event));
    }

    testkit::AppDriver driver;
    testkit::SceneFixtureFiles files;
    SceneTestOwner* owner = nullptr;
    TimelinePlayer* player = nullptr;
    std::vector<std::string> completed;
};

TEST_F(TimelinePlayerTest, KeyframesAndCallbacksFollowTheFramesExactly) {
    EXPECT_EQ(player->getRunningSequenceName(), "Intro");
    EXPECT_FLOAT_EQ(owner->hero->getPositionX(), 100);
    driver.step(1);
    EXPECT_NEAR(owner->hero->getPositionX(), 100 + 100.0f / 60, 1e-3);
    driver.step(28);  // 29/60 s: just before the halfway callback
    EXPECT_EQ(count("halfway"), 0);
    driver.step(1);  // 30/60 s
    EXPECT_EQ(count("halfway"), 1);
    EXPECT_NEAR(owner->hero->getPositionX(), 150, 1e-3);
    driver.step(29);  // 59/60 s
    EXPECT_EQ(count("introDone"), 0);
    EXPECT_EQ(player->getLastCompletedSequenceName(), "");
    driver.step(1);  // 1 s: the last pose, the callback, completion and the chained timeline
    EXPECT_EQ(count("introDone"), 1);
    EXPECT_FLOAT_EQ(owner->hero->getPositionX(), 200);
    EXPECT_EQ(player->getLastCompletedSequenceName(), "Intro");
    EXPECT_EQ(player->getRunningSequenceName(), "Idle");
    driver.step(30);
    EXPECT_EQ(player->getLastCompletedSequenceName(), "Idle");
    EXPECT_EQ(player->getRunningSequenceName(), "");
    EXPECT_FALSE(player->isRunning("Idle"));
    driver.step(60);
    EXPECT_EQ(count("halfway"), 1);
    EXPECT_EQ(count("introDone"), 1);
    // The listener heard each completion once, after the last callback of the timeline.
    size_t eventsAtIntroEnd = size_t(std::find(owner->events.begin(), owner->events.end(), "introDone") -
                                     owner->events.begin()) + 1;
    EXPECT_EQ(completed, (std::vector<std::string>{"Intro@" + std::to_string(eventsAtIntroEnd),
                                                   "Idle@" + std::to_string(eventsAtIntroEnd)}));
}

TEST_F(TimelinePlayerTest, RunningATimelineAgainRestartsIt) {
    ASSERT_TRUE(player->runTimeline("Wave"));
    EXPECT_FLOAT_EQ(owner->hero->getScaleX(), 1);  // the first pose at once
    driver.step(15);  // 0.25 s
    EXPECT_FLOAT_EQ(owner->hero->getRotation(), 0);  // instant: holds until the next keyframe
    EXPECT_GT(owner->hero->getScaleX(), 1.5f);        // ease out of rate 3 is past half way at half time
    ASSERT_TRUE(player->runTimeline("Wave"));
    EXPECT_FLOAT_EQ(owner->hero->getScaleX(), 1);
    EXPECT_NEAR(player->getElapsed(), 0, 1e-9);
    driver.step(30);
    EXPECT_FLOAT_EQ(owner->hero->getRotation(), 90);
    EXPECT_FLOAT_EQ(owner->hero->getScaleX(), 2);
    EXPECT_FLOAT_EQ(owner->hero->getScaleY(), 3);
    EXPECT_EQ(player->getLastCompletedSequenceName(), "Wave");
    // Replacing "Intro" mid-way: it never completes, and its callbacks never fire.
    EXPECT_EQ(count("introDone"), 0);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].rfind("Wave@", 0), 0u);
}

TEST_F(TimelinePlayerTest, ACallbackThatRunsAnotherTimelineWinsOverTheChain) {
    owner->onIntroDone = [this] { player->runTimeline("Wave"); };
    driver.step(60);
    EXPECT_EQ(player->getRunningSequenceName(), "Wave");
    EXPECT_EQ(player->getLastCompletedSequenceName(), "");  // "Intro" was replaced, not completed
    driver.step(30);
    EXPECT_EQ(player->getLastCompletedSequenceName(), "Wave");
    EXPECT_EQ(player->getRunningSequenceName(), "");
}

TEST_F(TimelinePlayerTest, StandsStillWhileItsRootIsNotRunning) {
    driver.step(10);
    double elapsed = player->getElapsed();
    owner->retain();
    owner->removeFromParentAndCleanup(false);
    driver.step(30);
    EXPECT_DOUBLE_EQ(player->getElapsed(), elapsed);
    driver.runningScene()->addChild(owner);
    owner->release();
    driver.step(1);
    EXPECT_GT(player->getElapsed(), elapsed);
}

TEST_F(TimelinePlayerTest, UnknownNamesAndStopLeaveADefinedState) {
    testkit::LogCapture log;
    EXPECT_FALSE(player->runTimeline("Nope"));
    EXPECT_TRUE(log.contains("no timeline \"Nope\""));
    EXPECT_EQ(player->getRunningSequenceName(), "Intro");
    player->stop();
    EXPECT_EQ(player->getRunningSequenceName(), "");
    driver.step(120);
    EXPECT_EQ(player->getLastCompletedSequenceName(), "");
    EXPECT_EQ(count("introDone"), 0);
    EXPECT_EQ(player->getAutoplayTimeline(), "Intro");
    EXPECT_EQ(player->getTimelineNames(), (std::vector<std::string>{"Intro", "Idle", "Wave"}));
}

}  // namespace
}  // namespace vesu

namespace vesu {
namespace {

// Book tests build a fresh director per case; a player kept from an earlier
// one must step again on the new director's scheduler once it runs a timeline.
// A track needs frames only while its value changes: before its first
// keyframe, over keyframes of the same value and after its last it holds.
// Visibility changes at a keyframe; the other properties move from one.
TEST(TimelineTrack, IsSteadyUntilItsValueNextChanges) {
    testkit::AppDriver driver;
    const double never = std::numeric_limits<double>::infinity();
    Node* node = Node::create();
    TimelineTrack position(node, TimelineTrack::Property::Position, true);
    for (auto [time, x] : {std::pair{1.0, 0.0f}, {2.0, 0.0f}, {3.0, 10.0f}, {4.0, 10.0f}})
        position.addKeyframe({time, {x, 0, 0, 0}, {}});
    TimelineTrack visible(node, TimelineTrack::Property::Visible, true);
    for (auto [time, shown] : {std::pair{1.0, 0.0f}, {2.0, 1.0f}})
        visible.addKeyframe({time, {shown, 0, 0, 0}, {}});
    struct Case {
        const TimelineTrack* track;
        double time, steadyUntil;
    };
    const Case cases[] = {{&position, 0.0, 2.0},   {&position, 1.5, 2.0},   {&position, 2.5, 2.5},
                          {&position, 3.5, never}, {&position, 9.0, never}, {&visible, 0.5, 2.0},
                          {&visible, 1.5, 2.0},    {&visible, 2.5, never}};
    for (const Case& c : cases)
        EXPECT_EQ(c.track->steadyUntil(c.time), c.steadyUntil)
            << (c.track == &position ? "position" : "visible") << " at " << c.time;
}

TEST(TimelinePlayerDirector, RunsOnTheSchedulerOfTheDirectorOfTheDay) {
    testkit::SceneFixtureFiles files;
    Node* root = nullptr;
    TimelinePlayer* player = nullptr;
    {
        testkit::AppDriver first;
        SceneReader* reader = SceneReader::create(nullptr);
        root = reader->readNodeGraphFromFile("Corners");
        ASSERT_NE(root, nullptr);
        player = reader->getTimelinePlayer();
        root->retain();
        ASSERT_TRUE(player->runTimeline("Slide"));
    }
    testkit::AppDriver second;
    Scene* scene = Scene::create();
    scene->addChild(root);
    root->release();
    second.run(scene);
    ASSERT_TRUE(player->runTimeline("Slide"));
    second.step(30);
    EXPECT_NEAR(player->getElapsed(), 0.5, 1e-3);
}

}  // namespace
}  // namespace vesu
