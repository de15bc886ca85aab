/*
 * Runs a child action a fixed number of times and checks where the node ends, how often each lap
 * finishes and when the repeat is over. Some tests go through the director's frames; the one for
 * long frames calls startWithTarget and step itself to choose the time. A first step of 0 comes
 * before any time counts.
 */
#include "engine/actions/Repeat.h"

#include <gtest/gtest.h>

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "tests/engine/actions/ActionTestKit.h"
#include "tests/support/LogCapture.h"

using namespace vesu;
using testkit::ActionTest;
using testkit::countOf;
using testkit::Probe;

using RepeatTest = ActionTest;

TEST_F(RepeatTest, ThreeLapsEndAfterThreeDurationsExactlyThreeOffsetsAway) {
    Node* node = addNode();
    node->setPosition(0.2f, 0);
    node->runAction(Repeat::create(MoveBy::create(0.5f, Point(10.1f, 0)), 3));
    frames(1 + 89);  // 89/60 s: just short of 1.5 s
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_GT(node->getPositionX(), 29.0f);
    frames(2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // The offsets are added one by one because each lap starts from the rounded position the last
    // one left. 0.2f + 30.3f could differ in the last bit.
    EXPECT_EQ(node->getPositionX(), 0.2f + 10.1f + 10.1f + 10.1f);
}

// 1.25 s over laps of 0.5 s finish two laps and leave 0.25 s, which is progress 0.5 in the third.
// The 5 s step runs far past the end, yet may add just the two missing finishes.
TEST_F(RepeatTest, EveryLapEndsExactlyOnceEvenInOneLongFrame) {
    std::vector<float> seen;
    Node* node = addNode();
    Repeat* repeat = Repeat::create(Probe::create(0.5f, &seen), 4);
    EXPECT_EQ(repeat->getDuration(), 2.0f);
    repeat->startWithTarget(node);
    repeat->step(0);
    repeat->step(1.25f);
    EXPECT_EQ(countOf(seen, 1.0f), 2);
    EXPECT_EQ(repeat->getLapsDone(), 2u);
    EXPECT_NEAR(seen.back(), 0.5f, 1e-5f);
    repeat->step(5.0f);
    EXPECT_TRUE(repeat->isDone());
    EXPECT_EQ(countOf(seen, 1.0f), 4);
}

TEST_F(RepeatTest, InstantsRepeatOnTheFirstFrame) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 3));
    frames(3);
    EXPECT_EQ(calls, 3);
}

TEST_F(RepeatTest, RepeatsOfASequenceRestartItFromWhereTheLastLapEnded) {
    Node* node = addNode();
    int laps = 0;
    node->runAction(Repeat::create(
        Sequence::create({MoveBy::create(0.25f, Point(1, 0)), CallFunc::create([&] { ++laps; })}), 5));
    frames(120);
    EXPECT_EQ(laps, 5);
    EXPECT_EQ(node->getPositionX(), 5.0f);
}

// With zero laps the child gets no progress value, not even 0, and the repeat still leaves the
// node by itself.
TEST_F(RepeatTest, ZeroTimesDoesNothingAndANullActionIsRefused) {
    Node* node = addNode();
    std::vector<float> seen;
    node->runAction(Repeat::create(Probe::create(0.5f, &seen), 0));
    frames(2);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    testkit::LogCapture log;
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_TRUE(log.contains("ACTION: Repeat given a null action"));
}
