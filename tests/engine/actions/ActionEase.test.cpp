// The ease actions feed their inner action eased progress.
#include "engine/actions/ActionEase.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/actions/EaseBackOut.h"
#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/EaseIn.h"
#include "engine/actions/EaseInOut.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/EaseSineInOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "tests/engine/actions/ActionTestKit.h"
#include "tests/support/LogCapture.h"

using namespace vesu;
using testkit::ActionTest;

namespace {

// A one-second move of 100 along x, eased.
struct EaseCase {
    const char* name;
    // Puts the ease around the move it is given, so all cases share the same inner action.
    std::function<ActionEase*(ActionInterval*)> wrap;
    // Time after the clock has started; as the move lasts one second, this is also the progress
    // before easing.
    float seconds;
    float expectedX;
};

// With 100 units in one second, x reads directly as the eased progress in percent.
ActionInterval* hundredAlongX() {
    return MoveBy::create(1, Point(100, 0));
}

}  // namespace

using EaseActions = ActionTest;

TEST_F(EaseActions, PositionsAtKnownTimes) {
    // Rate 2 gives 0.5 squared = 0.25 for EaseIn, the square root of 0.25 = 0.5 for EaseOut, and
    // half of 0.5 squared = 0.125 for the first half of EaseInOut. The elastic and back curves
    // pass the target on their way, hence values above 100.
    const EaseCase cases[] = {
        {"EaseIn 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0.5f, 25.0f},
        {"EaseOut 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 0.25f, 50.0f},
        {"EaseInOut 2, first half", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 0.25f, 12.5f},
        {"EaseInOut 2, second half", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 0.75f, 87.5f},
        {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); }, 0.5f, 101.5625f},
        {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 0.5f, 50.0f},
        {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 0.5f, 108.76975f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        ActionEase* ease = c.wrap(hundredAlongX());
        ASSERT_NE(ease, nullptr);
        EXPECT_EQ(ease->getDuration(), 1.0f);
        ease->startWithTarget(node);
        // The first step only starts the clock, so the time under test goes into the second.
        ease->step(0);
        ease->step(c.seconds);
        EXPECT_NEAR(node->getPositionX(), c.expectedX, 1e-3f);
        // Goes beyond the one second in total, so the progress must be held at its end.
        ease->step(1);
        EXPECT_EQ(node->getPositionX(), 100.0f) << "every ease ends exactly on the inner action's end";
    }
}

TEST_F(EaseActions, AnEasedSequenceEndsExactly) {
    Node* node = addNode();
    node->runAction(EaseInOut::create(
        Sequence::create({MoveBy::create(0.5f, Point(10, 0)), MoveBy::create(0.5f, Point(0, 10))}), 3));
    // One frame starts the clock and 19 count. A linear run would be at 10 * 19 / 30 = 6.33; with
    // rate 3 the progress is 0.127 and x about 2.5.
    frames(20);
    EXPECT_LT(node->getPositionX(), 10.0f * 19 / 30) << "eased in: slower than linear at first";
    frames(50);
    EXPECT_EQ(node->getPosition(), Point(10, 10));
}

// The values differ from the defaults, so a clone that fell back to them would show.
TEST_F(EaseActions, ACloneKeepsItsRateAndPeriod) {
    EaseRate* in = EaseIn::create(hundredAlongX(), 2.5f);
    EaseElasticOut* elastic = EaseElasticOut::create(hundredAlongX(), 0.45f);
    EXPECT_EQ(in->clone()->getRate(), 2.5f);
    EXPECT_EQ(in->clone()->getCurve(), EaseRate::Curve::In);
    EXPECT_EQ(EaseOut::create(hundredAlongX(), 2)->clone()->getCurve(), EaseRate::Curve::Out);
    EXPECT_EQ(elastic->clone()->getPeriod(), 0.45f);
    EXPECT_EQ(EaseElasticOut::create(hundredAlongX())->getPeriod(), 0.3f);
}

TEST_F(EaseActions, BadSettingsAreLoggedAndReplaced) {
    testkit::LogCapture log;
    EXPECT_EQ(EaseIn::create(hundredAlongX(), 0)->getRate(), 1.0f);
    EXPECT_EQ(EaseOut::create(hundredAlongX(), -2)->getRate(), 1.0f);
    EXPECT_EQ(EaseElasticOut::create(hundredAlongX(), 0)->getPeriod(), 0.3f);
    // Each of the three bad settings is logged once, and a usable ease still comes back, with rate
    // 1 or period 0.3.
    EXPECT_EQ(log.count("is not above 0"), 3u);
    // A missing inner action has no replacement, so here the result is null.
    EXPECT_EQ(EaseSineInOut::create(nullptr), nullptr);
    EXPECT_TRUE(log.contains("ACTION: an ease was given a null action"));
}
