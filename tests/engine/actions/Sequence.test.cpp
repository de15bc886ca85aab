/*
 * Checks that children run strictly one after another, each ending once, whatever the frame
 * length. Tests that need exact times call startWithTarget, step(0) and then step with the time
 * they want; the others let the director's frames drive the node. Probes record the progress they
 * are given, and an exact 1 marks the end of a child. The later tests end the run from inside a
 * callback, where the node, its actions or both may go away while the sequence is still being
 * stepped.
 */
#include "engine/actions/Sequence.h"

#include <gtest/gtest.h>

#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "tests/engine/actions/ActionTestKit.h"
#include "tests/support/LogCapture.h"

using namespace vesu;
using testkit::ActionTest;
using testkit::countOf;
using testkit::Probe;

using SequenceTest = ActionTest;

// These offsets have no exact float form, so the expected sum is built in the order the moves
// apply: start, first, second. 130 frames cover the 2 s with room to spare.
TEST_F(SequenceTest, TwoMovesLandExactlyOnTheSum) {
    Node* node = addNode();
    node->setPosition(0.3f, 0.1f);
    const Point first(10.7f, -3.3f), second(0.01f, 99.9f);
    node->runAction(Sequence::create({MoveBy::create(1, first), MoveBy::create(1, second)}));
    frames(130);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Point(0.3f, 0.1f) + first + second);
}

// A single step jumps straight to the wanted time, across child borders if need be. At 1.75 s the
// first move and the delay are over and the last move is 0.25/0.5 through, so y is 15. At 9 s the
// node rests at the end position.
TEST_F(SequenceTest, PositionsAtKnownTimes) {
    struct Case {
        float seconds;
        Point expected;
    } cases[] = {
        {0.0f, {0, 0}},    {0.5f, {30, 0}},  {1.0f, {60, 0}},  {1.25f, {60, 0}},
        {1.75f, {60, 15}}, {2.0f, {60, 30}}, {9.0f, {60, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // A new node and sequence for each case, so that no earlier position or elapsed time
        // carries over.
        Node* node = addNode();
        Sequence* sequence = Sequence::create(
            {MoveBy::create(1, Point(60, 0)), DelayTime::create(0.5f), MoveBy::create(0.5f, Point(0, 30))});
        EXPECT_FLOAT_EQ(sequence->getDuration(), 2.0f);
        sequence->startWithTarget(node);
        sequence->step(0);
        sequence->step(c.seconds);
        EXPECT_NEAR(node->getPositionX(), c.expected.x, 1e-4f);
        EXPECT_NEAR(node->getPositionY(), c.expected.y, 1e-4f);
    }
}

TEST_F(SequenceTest, OneLongFrameEndsEveryChildItSpansExactlyOnce) {
    std::vector<float> a, b, c;
    int calls = 0;
    Node* node = addNode();
    Sequence* sequence = Sequence::create({Probe::create(0.1f, &a), CallFunc::create([&] { ++calls; }),
                                           Probe::create(0.1f, &b), Probe::create(0.1f, &c)});
    sequence->startWithTarget(node);
    sequence->step(0);
    sequence->step(0.25f);  // past a and b, half way into c
    EXPECT_EQ(countOf(a, 1.0f), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(countOf(b, 1.0f), 1);
    // back() on an empty vector is undefined, so the test has to stop here if c was not reached.
    ASSERT_FALSE(c.empty());
    EXPECT_NEAR(c.back(), 0.5f, 1e-4f);
    // The first of these steps brings the time to 0.75 s, past the 0.3 s total. The second comes
    // after the end and must not finish any child or make the call again.
    sequence->step(0.5f);
    sequence->step(0.5f);
    EXPECT_TRUE(sequence->isDone());
    EXPECT_EQ(countOf(a, 1.0f), 1);
    EXPECT_EQ(countOf(b, 1.0f), 1);
    EXPECT_EQ(countOf(c, 1.0f), 1);
    EXPECT_EQ(calls, 1);
}

// The leading instant fires on the zero-time first frame. The closing one waits for the 0.5 s
// delay, which is 30 more frames.
TEST_F(SequenceTest, InstantsAtTheStartAndTheEndFireOnceEach) {
    Node* node = addNode();
    int first = 0, last = 0;
    node->runAction(Sequence::create(
        {CallFunc::create([&] { ++first; }), DelayTime::create(0.5f), CallFunc::create([&] { ++last; })}));
    frames(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 0);
    frames(40);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The two valid children were already created when the list is refused. The live count in TearDown
// shows whether they were freed.
TEST_F(SequenceTest, ANullChildIsRefusedAndTheOthersAreNotLeaked) {
    testkit::LogCapture log;
    EXPECT_EQ(Sequence::create({MoveBy::create(1, Point(1, 1)), nullptr, DelayTime::create(1)}), nullptr);
    EXPECT_TRUE(log.contains("ACTION: Sequence given a null action"));
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_TRUE(log.contains("ACTION: Sequence needs at least one action"));
}

TEST_F(SequenceTest, ANodeThatRemovesAndReleasesItselfEndsItsSequenceSafely) {
    Node* node = addNode();
    node->retain();  // the test's own reference, released from inside the sequence
    bool ranAfter = false;
    // After release the node may be gone, so the callback must not touch self again. Returning
    // from it leads back into the sequence, which has to notice that its target has left before
    // starting the next child.
    node->runAction(
        Sequence::create({MoveBy::create(0.1f, Point(5, 0)), CallFuncN::create([](Node* self) {
                              self->removeFromParent();
                              self->release();
                          }),
                          CallFunc::create([&] { ranAfter = true; }), MoveBy::create(1, Point(5, 0))}));
    frames(30);
    EXPECT_FALSE(ranAfter) << "the sequence went on after its node was gone";
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    // TearDown checks that the node and all four actions were freed.
}

TEST_F(SequenceTest, RemoveSelfInTheMiddleStopsTheRest) {
    // With no retain here, the scene's reference is the one that keeps the node, and RemoveSelf
    // gives it up.
    Node* node = addNode();
    bool ranAfter = false;
    node->runAction(Sequence::create(
        {DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { ranAfter = true; })}));
    frames(20);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_FALSE(ranAfter);
}

// The callback is the first child, so the stop comes on the first frame. The probe must not be
// started, as even a progress of 0 would be recorded.
TEST_F(SequenceTest, StoppingFromInsideACallbackStopsTheRest) {
    Node* node = addNode();
    std::vector<float> after;
    node->runAction(Sequence::create(
        {CallFuncN::create([](Node* self) { self->stopAllActions(); }), Probe::create(0.1f, &after)}));
    frames(20);
    EXPECT_TRUE(after.empty());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, CloneRunsTheSameStepsOnAnotherNode) {
    Node* first = addNode();
    Node* second = addNode();
    Sequence* sequence =
        Sequence::create({MoveBy::create(0.25f, Point(4, 0)), MoveBy::create(0.25f, Point(0, 4))});
    first->runAction(sequence);
    // A running action is refused on a second node, so this one needs a copy with its own target
    // and elapsed time.
    second->runAction(sequence->clone());
    // Compares the two in the middle of the first move, 9/60 s in, where a clone with other timing
    // would show.
    frames(10);
    EXPECT_EQ(first->getPosition(), second->getPosition());
    frames(30);
    EXPECT_EQ(second->getPosition(), Point(4, 4));
    EXPECT_EQ(first->getPosition(), Point(4, 4));
}
