// How nodes run the actions: pausing with the node, stopping, counting,
// refusing an action that already runs, targets that go away.
#include "engine/actions/ActionManager.h"

#include <gtest/gtest.h>

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "tests/engine/actions/ActionTestKit.h"
#include "tests/support/LogCapture.h"

using namespace vesu;
using testkit::ActionTest;

using RunningActions = ActionTest;

// The action is taken on and counted at once, but its time stands still until onEnter. The 0.5 s
// move needs 30 frames; 40 also cover an action's first frame, which adds no time.
TEST_F(RunningActions, ANodeThatIsNotRunningHoldsItsActionsUntilItEnters) {
    Node* node = Node::create();
    node->retain();  // outside any scene, only the test keeps it
    node->runAction(MoveBy::create(0.5f, Point(10, 0)));
    frames(60);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->onEnter();
    frames(40);
    EXPECT_EQ(node->getPositionX(), 10.0f);
    node->onExit();
    node->release();
}

// Frame 1 counts as time 0, so 31 frames make 30/60 s of a 60-point move, which is 30 points. The
// other half needs 30 more frames; one extra leaves room for float rounding.
TEST_F(RunningActions, LeavingTheSceneWithoutCleanUpPausesAndComingBackResumes) {
    Node* node = addNode();
    // removeChild drops the scene's reference, so the test holds one until addChild has taken the
    // node back.
    node->retain();
    node->runAction(MoveBy::create(1, Point(60, 0)));
    frames(31);
    float paused = node->getPositionX();
    EXPECT_NEAR(paused, 30.0f, 1e-3f);
    scene_->removeChild(node, false);
    frames(60);
    EXPECT_EQ(node->getPositionX(), paused);
    scene_->addChild(node);
    node->release();
    frames(31);
    EXPECT_EQ(node->getPositionX(), 60.0f);
}

// At one point a frame, 11 frames give 10 points because the first adds none. After the pause
// there is no second zero frame: 10 more frames add the full 10.
TEST_F(RunningActions, PauseAndResumeOfTheNode) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1, Point(60, 0)));
    frames(11);
    node->pauseSchedulerAndActions();
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
    node->resumeSchedulerAndActions();
    frames(10);
    EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-3f);
}

// After 46 frames 0.75 s have passed: the 0.5 s move has left the count by itself, while the 1 s
// move and the endless repeat remain.
TEST_F(RunningActions, CountsAndStopAll) {
    Node* node = addNode();
    node->runAction(MoveBy::create(0.5f, Point(10, 0)));
    node->runAction(MoveBy::create(1, Point(0, 10)));
    node->runAction(RepeatForever::create(MoveBy::create(0.2f, Point(0, 0))));
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    frames(46);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    Point stopped = node->getPosition();
    frames(60);
    EXPECT_EQ(node->getPosition(), stopped);
}

// The refusal must leave the first run as it was: that node still gets its 10 points.
TEST_F(RunningActions, TheSameActionOnASecondNodeIsRefused) {
    testkit::LogCapture log;
    Node* first = addNode();
    Node* second = addNode();
    Action* move = MoveBy::create(0.5f, Point(10, 0));
    first->runAction(move);
    second->runAction(move);
    EXPECT_TRUE(log.contains("already running"));
    EXPECT_EQ(second->getNumberOfRunningActions(), 0u);
    frames(40);
    EXPECT_EQ(first->getPositionX(), 10.0f);
    EXPECT_EQ(second->getPositionX(), 0.0f);
}

TEST_F(RunningActions, ANodeDestroyedBetweenFramesTakesItsActionsWithIt) {
    // Running outside a scene: nothing but the node's own death can end its action.
    Node* node = Node::create();
    node->retain();
    node->onEnter();
    int calls = 0;
    // A sequence of one instant has no length, so the repeat runs it once a frame. A fourth call
    // would mean a step after the node's death.
    node->runAction(RepeatForever::create(Sequence::create({CallFunc::create([&] { ++calls; })})));
    frames(3);
    node->release();
    frames(3);
    EXPECT_EQ(calls, 3);
}

TEST_F(RunningActions, ANodeDestroyedByAnotherNodesActionInTheSameFrameIsNeverSteppedAgain) {
    Node* killer = addNode();
    Node* victim = addNode();  // steps after the killer: it started its action later
    int victimSteps = 0;
    // Starts at -1 so that the check for more than 0 also fails if the callback never ran.
    int stepsAtKill = -1;
    victim->runAction(RepeatForever::create(Sequence::create({CallFunc::create([&] { ++victimSteps; })})));
    // The short move lets the victim collect some steps first. The callback copies the counter
    // before the removal, so a later step would make the two numbers differ.
    killer->runAction(Sequence::create({MoveBy::create(2 * testkit::kFrame, Point(1, 0)), CallFunc::create([&] {
                                            stepsAtKill = victimSteps;
                                            victim->removeFromParent();  // its last reference
                                        })}));
    frames(5);
    EXPECT_GT(stepsAtKill, 0);
    EXPECT_EQ(victimSteps, stepsAtKill);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
}

TEST_F(RunningActions, ManyTargetsStoppedInAnyOrderLeaveTheOthersRunning) {
    std::vector<Node*> nodes;
    for (int i = 0; i < 300; ++i) {
        nodes.push_back(addNode());
        nodes.back()->runAction(MoveBy::create(1, Point(60, 0)));
        nodes.back()->runAction(RepeatForever::create(Sequence::create({CallFunc::create([] {})})));
    }
    frames(1);
    for (size_t i = nodes.size(); i-- > 0;)
        if (i % 3 == 0) nodes[i]->stopAllActions();
    for (size_t i = 1; i < nodes.size(); i += 3) nodes[i]->removeFromParent();
    frames(30);
    // Removed nodes are gone, so just i and i + 2 are read. The last i is 297, which keeps i + 2
    // at 299, inside the vector.
    for (size_t i = 0; i < nodes.size(); i += 3) {
        EXPECT_EQ(nodes[i]->getNumberOfRunningActions(), 0u);
        EXPECT_NEAR(nodes[i]->getPositionX(), 0.0f, 1e-3f);
        EXPECT_EQ(nodes[i + 2]->getNumberOfRunningActions(), 2u);
        EXPECT_NEAR(nodes[i + 2]->getPositionX(), 30.0f, 0.01f);
    }
}
