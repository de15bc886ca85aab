/*
 * Checks children that share one clock: they start together, the longest sets the duration, and
 * shorter ones finish early without being finished again. Probes and a call counter show how often
 * each child ends. Lists with a null or a repeated child give no spawn and a log line.
 */
#include "engine/actions/Spawn.h"

#include <gtest/gtest.h>

#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "tests/engine/actions/ActionTestKit.h"
#include "tests/support/LogCapture.h"

using namespace vesu;
using testkit::ActionTest;
using testkit::countOf;
using testkit::Probe;

using SpawnTest = ActionTest;

// At 0.25 s the move is a quarter through and the fade half through: 255 comes down to 127.5,
// rounded to 128. By 0.75 s the fade is over and must hold 0 while the move goes on.
TEST_F(SpawnTest, ChildrenRunTogetherAndTheShortOneEndsFirst) {
    Node* node = addNode();
    Spawn* spawn = Spawn::create({MoveBy::create(1, Point(10, 0)), FadeTo::create(0.5f, 0)});
    EXPECT_EQ(spawn->getDuration(), 1.0f);
    spawn->startWithTarget(node);
    spawn->step(0);
    spawn->step(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 2.5f);
    EXPECT_EQ(node->getOpacity(), 128);
    spawn->step(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 7.5f);
    EXPECT_EQ(node->getOpacity(), 0);
    spawn->step(0.25f);
    EXPECT_TRUE(spawn->isDone());
    EXPECT_EQ(node->getPositionX(), 10.0f);
}

// The 0.2 s probe ends while the spawn still has 0.3 s to run; those later frames must not hand it
// another 1.
TEST_F(SpawnTest, EachChildEndsExactlyOnce) {
    std::vector<float> shortOne, longOne;
    int calls = 0;
    Node* node = addNode();
    node->runAction(Spawn::create(
        {Probe::create(0.2f, &shortOne), Probe::create(0.5f, &longOne), CallFunc::create([&] { ++calls; })}));
    frames(60);
    EXPECT_EQ(countOf(shortOne, 1.0f), 1);
    EXPECT_EQ(countOf(longOne, 1.0f), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SpawnTest, NullOrRepeatedChildrenAreRefused) {
    testkit::LogCapture log;
    MoveBy* move = MoveBy::create(1, Point(1, 1));
    EXPECT_EQ(Spawn::create({move, nullptr}), nullptr);
    EXPECT_TRUE(log.contains("ACTION: Spawn given a null action"));
    EXPECT_EQ(Spawn::create({move, move}), nullptr);
    EXPECT_TRUE(log.contains("ACTION: Spawn given the same action twice"));
}
