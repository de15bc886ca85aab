/*
 * Checks that an endless repeat keeps time over many laps, copes with a lap of no length and can
 * be ended by its own child. Counters in callbacks show how many laps ran, and the director's
 * frames supply the time. Since the repeat does not finish alone, the node has to stop it or go
 * away.
 */
#include "engine/actions/RepeatForever.h"

#include <gtest/gtest.h>

#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "tests/engine/actions/ActionTestKit.h"
#include "tests/support/LogCapture.h"

using namespace vesu;
using testkit::ActionTest;

using RepeatForeverTest = ActionTest;

// 600 timed frames are 10 s, or ten laps of 1 s. The node moves a third of a point a frame, so the
// 0.5 tolerance allows for being one frame early or late.
TEST_F(RepeatForeverTest, KeepsGoingAndNeverReportsDone) {
    Node* node = addNode();
    Action* forever = node->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(0.5f, Point(10, 0)), MoveBy::create(0.5f, Point(-10, 0))})));
    frames(1 + 600);
    EXPECT_FALSE(forever->isDone());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_NEAR(node->getPositionX(), 0.0f, 0.5f) << "after whole laps the node is back home";
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 0.5f);
}

TEST_F(RepeatForeverTest, LeftOverTimeGoesIntoTheNextLapSoLapsKeepTime) {
    // A lap of 0.09 s is 5.4 frames. Carrying the left-over time, 10 s hold
    // 111 laps; rounding each lap up to whole frames would give 100.
    Node* node = addNode();
    int laps = 0;
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.09f), CallFunc::create([&] { ++laps; })})));
    frames(1 + 600);
    // Lap 111 ends at 9.99 s, less than a frame before the end, so float rounding may push it out
    // of the run. That is why 110 also passes.
    EXPECT_GE(laps, 110);
    EXPECT_LE(laps, 111);
}

// An empty lap uses up no time, so filling the frame with laps would not end. The zero-time first
// frame counts too: ten frames, ten calls.
TEST_F(RepeatForeverTest, ALapOfNoDurationRunsOncePerFrame) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create({CallFunc::create([&] { ++calls; })})));
    frames(10);
    EXPECT_EQ(calls, 10);
}

TEST_F(RepeatForeverTest, StopsWhenTheNodeStopsItFromInside) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create({CallFuncN::create([&](Node* self) {
        if (++calls == 3) self->stopAllActions();
    })})));
    frames(10);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(RepeatForeverTest, ANullActionIsRefused) {
    testkit::LogCapture log;
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_TRUE(log.contains("ACTION: RepeatForever given a null action"));
}
