/*
 * Runs the clock against real sleeps, so the lower bound, the cap and a fixed step are checked
 * tightly while the other upper bounds leave slack for a busy machine.
 */
#include "engine/director/FrameClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vesu {
namespace {

TEST(FrameClock, StepsAreTheTimeBetweenFramesAndAStallIsCapped) {
    FrameClock clock;
    EXPECT_EQ(clock.nextStep(), 0.0) << "a clock never started starts at the first frame";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double step = clock.nextStep();
    EXPECT_GE(step, 0.020);
    EXPECT_LT(step, FrameClock::kMaxStepSeconds);
    // Reaches the cap only while kMaxStepSeconds is no more than 0.3, the length of this sleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(clock.nextStep(), FrameClock::kMaxStepSeconds);
    // Back from the background: the time away is not a frame's.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    clock.start();
    EXPECT_LT(clock.nextStep(), 0.1);
}

TEST(FrameClock, AFixedStepIsExactUntilRealTimeIsAskedForAgain) {
    FrameClock clock;
    clock.start();
    clock.setFixedStep(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(clock.nextStep(), 1.0 / 60);
    EXPECT_EQ(clock.nextStep(), 1.0 / 60);
    // A negative step reads back as 0, the setting that stands for real time.
    clock.setFixedStep(-1);
    EXPECT_EQ(clock.getFixedStep(), 0.0);
    clock.setFixedStep(0);
    EXPECT_LT(clock.nextStep(), FrameClock::kMaxStepSeconds);
}

}  // namespace
}  // namespace vesu
