// The interval actions: values at known times, exact ends, the first frame,
// durations that are not times.
#include "engine/actions/Action.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "tests/engine/actions/ActionTestKit.h"
#include "tests/support/LogCapture.h"

using namespace vesu;
using testkit::ActionTest;

namespace {

using Reading = std::function<float(const Node&)>;
const Reading kX = [](const Node& n) { return n.getPositionX(); };
const Reading kY = [](const Node& n) { return n.getPositionY(); };
const Reading kScaleX = [](const Node& n) { return n.getScaleX(); };
const Reading kScaleY = [](const Node& n) { return n.getScaleY(); };
const Reading kRotation = [](const Node& n) { return n.getRotation(); };
// Opacity is a whole number; reading it as a float lets it share the table with the other values.
const Reading kOpacity = [](const Node& n) { return static_cast<float>(n.getOpacity()); };

struct ValueCase {
    const char* name;
    std::function<ActionInterval*()> make;
    // Time counted after the first step, which is not part of it.
    float seconds;
    Reading read;
    float expected;
};

// Deliberately not zero: if the first step were counted, the half-way MoveBy would be 1.3 s into
// its 2 s and read 75 instead of 60.
constexpr float kIgnoredFirstDt = 0.3f;

// Starts the action on the node and runs it for `seconds` in one step after
// the first (which only starts the clock).
void runFor(ActionInterval* action, Node* node, float seconds) {
    action->startWithTarget(node);
    action->step(kIgnoredFirstDt);
    action->step(seconds);
}

}  // namespace

class IntervalActions : public ActionTest {
protected:
    // The expected values in the table are worked out from this state: position 10,20, rotation 30
    // and opacity 200, with the scale left at its default of 1.
    Node* startingNode() {
        Node* node = addNode();
        node->setPosition(10, 20);
        node->setRotation(30);
        node->setOpacity(200);
        return node;
    }
};

TEST_F(IntervalActions, ValuesAtKnownTimes) {
    // Each value is start + (end - start) * progress. MoveTo at a quarter gives y = 20 + 40 * 0.25
    // = 30. The fades begin at the node's present opacity of 200: FadeIn half way is 227.5,
    // rounded to 228. RotateTo goes straight from 30 to -30, so a quarter of the way is 15.
    const ValueCase cases[] = {
        {"MoveBy half way x", [] { return MoveBy::create(2, Point(100, -40)); }, 1.0f, kX, 60.0f},
        {"MoveBy half way y", [] { return MoveBy::create(2, Point(100, -40)); }, 1.0f, kY, 0.0f},
        {"MoveBy past its end", [] { return MoveBy::create(2, Point(100, -40)); }, 5.0f, kX, 110.0f},
        {"MoveTo half way", [] { return MoveTo::create(2, Point(50, 60)); }, 1.0f, kX, 30.0f},
        {"MoveTo a quarter", [] { return MoveTo::create(2, Point(50, 60)); }, 0.5f, kY, 30.0f},
        {"ScaleTo uniform", [] { return ScaleTo::create(1, 3.0f); }, 0.5f, kScaleY, 2.0f},
        {"ScaleTo x", [] { return ScaleTo::create(1, 2.0f, 4.0f); }, 0.5f, kScaleX, 1.5f},
        {"ScaleTo y", [] { return ScaleTo::create(1, 2.0f, 4.0f); }, 0.5f, kScaleY, 2.5f},
        {"FadeTo half way", [] { return FadeTo::create(1, 100); }, 0.5f, kOpacity, 150.0f},
        {"FadeIn rounds", [] { return FadeIn::create(1); }, 0.5f, kOpacity, 228.0f},
        {"FadeOut a quarter", [] { return FadeOut::create(2); }, 0.5f, kOpacity, 150.0f},
        {"RotateBy half way", [] { return RotateBy::create(1, 90); }, 0.5f, kRotation, 75.0f},
        {"RotateTo straight, no wrap", [] { return RotateTo::create(1, -30); }, 0.25f, kRotation, 15.0f},
        {"DelayTime moves nothing", [] { return DelayTime::create(1); }, 0.5f, kX, 10.0f},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new node for each case, so no case starts from where another ended.
        Node* node = startingNode();
        runFor(c.make(), node, c.seconds);
        EXPECT_FLOAT_EQ(c.read(*node), c.expected);
    }
}

TEST_F(IntervalActions, EndExactlyOnTheirTargetsThroughFrames) {
    Node* node = startingNode();
    // These starts and targets mostly have no exact binary form, so start + difference could miss
    // the target by a last digit. The checks below compare exactly, which needs the end value
    // itself to be set.
    node->setPosition(0.1f, 0.7f);
    node->setScale(0.3f);
    node->runAction(MoveTo::create(1, Point(123.456f, -7.89f)));
    node->runAction(ScaleTo::create(0.7f, 1.7f, 0.9f));
    // Beyond a full turn on purpose: the angle must stay 361.1 and not be brought back to 1.1.
    node->runAction(RotateTo::create(0.9f, 361.1f));
    node->runAction(FadeTo::create(0.4f, 7));
    // 69 counted frames are 1.15 s, longer than the longest of the four actions, which run side by
    // side on different properties.
    frames(70);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Point(123.456f, -7.89f));
    EXPECT_EQ(node->getScaleX(), 1.7f);
    EXPECT_EQ(node->getScaleY(), 0.9f);
    EXPECT_EQ(node->getRotation(), 361.1f);
    EXPECT_EQ(node->getOpacity(), 7);
}

TEST_F(IntervalActions, TheFirstFrameOnlyStartsTheClock) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1, Point(60, 0)));
    frames(1);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    // 60 units in 60 frames is one unit a frame; the tolerance is for the rounding of summed frame
    // times.
    frames(30);  // 30 frames of time after the first
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    frames(29);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "59/60 s have passed";
    // One frame more than the count needs, so a sum of frame times just short of one second cannot
    // fail the test.
    frames(2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPositionX(), 60.0f);
}

TEST_F(IntervalActions, ADurationThatIsNotATimeIsLoggedAndEndsAtOnce) {
    // NaN fails every ordered comparison, so a check for values below zero alone would let it
    // through.
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        testkit::LogCapture log;
        Node* node = addNode();
        MoveBy* move = MoveBy::create(bad, Point(5, 6));
        ASSERT_NE(move, nullptr);
        EXPECT_TRUE(log.contains("ACTION: duration")) << "no log line for a bad duration";
        EXPECT_EQ(move->getDuration(), 0.0f);
        node->runAction(move);
        // With the duration set to 0, a single frame both starts and ends the move, though a first
        // frame otherwise moves nothing.
        frames(1);
        EXPECT_EQ(node->getPosition(), Point(5, 6));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(IntervalActions, CloneStartsFreshFromTheNewTarget) {
    Node* first = addNode();
    Node* second = addNode();
    second->setPosition(100, 100);
    MoveBy* move = MoveBy::create(0.5f, Point(10, -10));
    first->runAction(move);
    // The clone is taken while the original is under way, 9/60 s into its half second and 3 units
    // along.
    frames(10);
    second->runAction(move->clone());
    // 39 counted frames are 0.65 s, enough for a whole fresh half second. A clone that kept the
    // original's starting point would end at 10,-10 instead of 110,90.
    frames(40);
    EXPECT_EQ(first->getPosition(), Point(10, -10));
    EXPECT_EQ(second->getPosition(), Point(110, 90));
}
