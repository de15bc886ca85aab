/*
 * Checks the easing functions as plain maths, with no node or director. A table of curves with
 * fixed parameters is run through the end points and bad input, a second table compares single
 * results with values worked out by hand, and a scan looks at how far two curves go past 1.
 */
#include "engine/actions/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace vesu;

namespace {

// The lambdas bind the extra parameter, so curves with one and two arguments fit the same
// one-argument signature.
struct Curve {
    const char* name;
    std::function<float(float)> ease;
};

const Curve kCurves[] = {
    {"easeIn 2", [](float t) { return easeIn(t, 2.0f); }},
    {"easeOut 3", [](float t) { return easeOut(t, 3.0f); }},
    {"easeInOut 2", [](float t) { return easeInOut(t, 2.0f); }},
    {"easeElasticOut 0.3", [](float t) { return easeElasticOut(t, 0.3f); }},
    {"easeSineInOut", [](float t) { return easeSineInOut(t); }},
    {"easeBackOut", [](float t) { return easeBackOut(t); }},
};

}  // namespace

// Ends are compared exactly, since a finished action must land on its target without rounding.
// Comparisons with NaN are false, so range checks alone would let it through to the formula; it
// has to come out as 0.
TEST(Easing, EveryCurveIsExactlyZeroAndOneAtAndBeyondItsEnds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Curve& curve : kCurves) {
        SCOPED_TRACE(curve.name);
        EXPECT_EQ(curve.ease(0.0f), 0.0f);
        EXPECT_EQ(curve.ease(1.0f), 1.0f);
        EXPECT_EQ(curve.ease(-0.5f), 0.0f);
        EXPECT_EQ(curve.ease(1.5f), 1.0f);
        EXPECT_EQ(curve.ease(nan), 0.0f);
    }
}

// easeOut takes the root where easeIn takes the power: 0.25 with rate 2 gives 0.5. easeInOut
// mirrors its halves, so 0.125 at 0.25 pairs with 0.875 at 0.75.
TEST(Easing, KnownValuesInside) {
    struct Case {
        const char* name;
        float value;
        float expected;
    } cases[] = {
        {"easeIn(0.5, 2)", easeIn(0.5f, 2.0f), 0.25f},
        {"easeIn(0.5, 3)", easeIn(0.5f, 3.0f), 0.125f},
        {"easeOut(0.25, 2)", easeOut(0.25f, 2.0f), 0.5f},
        {"easeInOut(0.25, 2)", easeInOut(0.25f, 2.0f), 0.125f},
        {"easeInOut(0.5, 2)", easeInOut(0.5f, 2.0f), 0.5f},
        {"easeInOut(0.75, 2)", easeInOut(0.75f, 2.0f), 0.875f},
        {"easeSineInOut(0.5)", easeSineInOut(0.5f), 0.5f},
        {"easeSineInOut(0.25)", easeSineInOut(0.25f), 0.5f - 0.5f * std::sqrt(0.5f)},
        // 2^-5 * sin(5 pi / 6) + 1
        {"easeElasticOut(0.5, 0.3)", easeElasticOut(0.5f, 0.3f), 1.015625f},
        {"easeBackOut(0.5)", easeBackOut(0.5f), 1.0876975f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.value, c.expected, 1e-5f) << c.name;
}

// The loop leaves out 0 and 1, where the result is fixed, and samples 0.01 to 0.99.
TEST(Easing, ElasticAndBackOvershootThenSettle) {
    float elasticPeak = 0.0f, backPeak = 0.0f;
    for (int i = 1; i < 100; ++i) {
        float t = static_cast<float>(i) / 100.0f;
        elasticPeak = std::max(elasticPeak, easeElasticOut(t, 0.3f));
        backPeak = std::max(backPeak, easeBackOut(t));
    }
    EXPECT_GT(elasticPeak, 1.3f);
    EXPECT_NEAR(backPeak, 1.1f, 0.005f);
    EXPECT_NEAR(easeElasticOut(0.99f, 0.3f), 1.0f, 0.001f);
}
