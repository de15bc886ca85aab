/*
 * Drives a scheduler by hand: steps are registered on bare targets, update() is fed chosen frame
 * times, and the calls are counted, so results do not depend on a real clock. The tables use times
 * that are exact in binary, which lets them expect exact counts and waits. Other tests change the
 * schedule or the target's state between updates or from inside a step. The last one goes through
 * a Node's member function and the app driver instead.
 */
#include "engine/director/Scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/scene/Node.h"
#include "engine/base/Create.h"
#include "tests/support/AppDriver.h"
#include "tests/support/LogCapture.h"

using namespace vesu;

namespace {

// Stands in for a node. The scheduler tells targets apart by address, so the pointer given to
// schedule() must be the one used later to resume or unschedule.
struct Target : Ref {};

}  // namespace

TEST(Scheduler, IntervalRepeatAndDelayTable) {
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        int frames;  // of 1/8 s, exact in binary
        int expectedCalls;
    };
    // The repeat value counts the calls after the first: 2 gives three calls, 0 gives one. A
    // delayed step runs on the frame that reaches its delay. In the last row 0.375 s is three
    // frames of 0.125 s, so frames 3 to 8 make six calls; in the fourth row three frames stop
    // short of 0.5 s and make none.
    const Case cases[] = {
        {"every frame", 0, Scheduler::kRepeatForever, 0, 10, 10},
        {"every 0.25 s over 1 s", 0.25f, Scheduler::kRepeatForever, 0, 8, 4},
        {"once after 0.5 s", 0, 0, 0.5f, 8, 1},
        {"once, not yet due", 0, 0, 0.5f, 3, 0},
        {"three times in all", 0.125f, 2, 0, 8, 3},
        {"delay then each frame", 0, Scheduler::kRepeatForever, 0.375f, 8, 6},
    };
    for (const Case& c : cases) {
        Scheduler scheduler;
        Target target;
        int calls = 0;
        // The final argument is the paused state; false lets the step tick from the first update.
        scheduler.schedule(&target, "s", [&](float) { ++calls; }, c.interval, c.repeat, c.delay, false);
        for (int i = 0; i < c.frames; ++i) scheduler.update(0.125f);
        EXPECT_EQ(calls, c.expectedCalls) << c.name;
    }
}

// How long the steps can go without a frame: until a timed step is due, what a
// per-frame step says of itself (every frame when it says nothing); paused
// targets count for nothing; the time scale stretches the wait.
TEST(Scheduler, SaysHowLongItsStepsCanGoWithoutAFrame) {
    const float never = Scheduler::kUntilInput;
    struct Case {
        const char* name;
        std::function<void(Scheduler&, Target&)> setUp;
        float expected;
    };
    auto step = [](float) {};
    const Case cases[] = {
        {"nothing scheduled", [](Scheduler&, Target&) {}, never},
        {"a 1 s step after 0.25 s",
         [&](Scheduler& s, Target& t) {
             // The update uses up 0.25 s of the 1 s interval, which leaves 0.75 s to wait.
             s.schedule(&t, "poll", step, 1.0f, Scheduler::kRepeatForever, 0, false);
             s.update(0.25f);
         },
         0.75f},
        {"once after a delay of 0.5 s",
         [&](Scheduler& s, Target& t) { s.schedule(&t, "once", step, 0, 0, 0.5f, false); }, 0.5f},
        {"a per-frame update that says nothing",
         [&](Scheduler& s, Target& t) { s.scheduleUpdate(&t, 0, step, false); }, 0.0f},
        {"a per-frame update that rests 2.5 s",
         [&](Scheduler& s, Target& t) {
             s.scheduleUpdate(&t, 0, step, false);
             s.setRest(&t, "", [] { return 2.5f; });
         },
         2.5f},
        {"a per-frame step that waits for input",
         [&](Scheduler& s, Target& t) {
             s.schedule(&t, "hint", step, 0, Scheduler::kRepeatForever, 0, false);
             s.setRest(&t, "hint", [never] { return never; });
         },
         never},
        {"the soonest of two",
         [&](Scheduler& s, Target& t) {
             // The timer alone could wait 1 s, but the per-frame step rests just 0.25 s, and the
             // smaller wait wins.
             s.schedule(&t, "poll", step, 1.0f, Scheduler::kRepeatForever, 0, false);
             s.scheduleUpdate(&t, 0, step, false);
             s.setRest(&t, "", [] { return 0.25f; });
         },
         0.25f},
        {"a paused target's every-frame step",
         [&](Scheduler& s, Target& t) {
             s.schedule(&t, "tick", step, 0, Scheduler::kRepeatForever, 0, true);
         },
         never},
        {"a 1 s step at twice the speed",
         [&](Scheduler& s, Target& t) {
             // The step is due after 1 s of scaled time, and at scale 2 that passes in 1 / 2 = 0.5
             // s of frame time.
             s.schedule(&t, "poll", step, 1.0f, Scheduler::kRepeatForever, 0, false);
             s.setTimeScale(2.0f);
         },
         0.5f},
    };
    for (const Case& c : cases) {
        Scheduler scheduler;
        Target target;
        c.setUp(scheduler, target);
        EXPECT_FLOAT_EQ(scheduler.secondsUntilNextStep(), c.expected) << c.name;
    }
}

TEST(Scheduler, OneSecondStepKeepsItsBeat) {
    Scheduler scheduler;
    Target target;
    int calls = 0;
    scheduler.schedule(&target, "poll", [&](float) { ++calls; }, 1.0f, Scheduler::kRepeatForever, 0, false);
    // Six hundred float steps of 1/60 s add up to 10 s give or take rounding, so the tenth call
    // may fall just past the last frame. Both 9 and 10 are accepted.
    for (int i = 0; i < 600; ++i) scheduler.update(1.0f / 60.0f);
    EXPECT_GE(calls, 9);
    EXPECT_LE(calls, 10);
}

TEST(Scheduler, UpdatesRunByPriorityBeforeTimers) {
    Scheduler scheduler;
    Target a, b, c;
    std::string order;
    // Registered in the reverse of the expected order, so that "-5T" can only come from sorting:
    // lower priority numbers first, then the timer.
    scheduler.schedule(&c, "timer", [&](float) { order += "T"; }, 0, Scheduler::kRepeatForever, 0, false);
    scheduler.scheduleUpdate(&a, 5, [&](float) { order += "5"; }, false);
    scheduler.scheduleUpdate(&b, -1, [&](float) { order += "-"; }, false);
    scheduler.update(0.016f);
    EXPECT_EQ(order, "-5T");
}

TEST(Scheduler, UnschedulingFromInsideTheStepIsSafe) {
    Scheduler scheduler;
    Target target, other;
    int selfCalls = 0, otherCalls = 0;
    // This step edits the schedule while update() is going through it. It removes itself, removes
    // a target registered after it, and adds a new step. The removal has to count within the same
    // update, or "other" would still be called once on the first frame.
    scheduler.schedule(&target, "self", [&](float) {
        ++selfCalls;
        scheduler.unschedule(&target, "self");
        scheduler.unscheduleAllForTarget(&other);
        scheduler.schedule(&target, "added", [&](float) {}, 0, Scheduler::kRepeatForever, 0, false);
    }, 0, Scheduler::kRepeatForever, 0, false);
    scheduler.schedule(&other, "other", [&](float) { ++otherCalls; }, 0, Scheduler::kRepeatForever, 0, false);
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(otherCalls, 0);
    EXPECT_TRUE(scheduler.isScheduled(&target, "added"));
    EXPECT_FALSE(scheduler.isScheduled(&target, "self"));
}

TEST(Scheduler, PausedTargetsDoNotTick) {
    Scheduler scheduler;
    Target target;
    int calls = 0;
    scheduler.schedule(&target, "s", [&](float) { ++calls; }, 0, Scheduler::kRepeatForever, 0, true);
    scheduler.update(0.1f);
    EXPECT_EQ(calls, 0);
    // The frame spent paused is not made up for: one update after resuming gives one call.
    scheduler.resumeTarget(&target);
    scheduler.update(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST(Scheduler, BadTimesAreLoggedAndTakenAsZero) {
    testkit::LogCapture log;
    Scheduler scheduler;
    Target target;
    int calls = 0;
    // With the interval and the delay both taken as 0 and no repeats, the step runs once, on the
    // first update.
    scheduler.schedule(&target, "nan", [&](float) { ++calls; }, std::nanf(""), 0, -3.0f, false);
    scheduler.update(0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.contains("SCHEDULER: interval"));
    EXPECT_TRUE(log.contains("SCHEDULER: delay"));
    scheduler.update(std::nanf(""));
    EXPECT_TRUE(log.contains("frame time"));
}

TEST(Scheduler, NodeMemberFunctionSteps) {
    struct Ticker : Node {
        int ticks = 0;
        void tick(float) { ++ticks; }
    };
    testkit::AppDriver app;
    auto* ticker = createZeroed<Ticker>();
    // The ticker has no parent to hold it, so the test keeps its own reference while frames run;
    // release() at the end gives it back.
    ticker->retain();
    ticker->onEnter();  // running without a scene, as a long-lived manager does
    ticker->schedule(&Ticker::tick, 0.5f);
    EXPECT_TRUE(ticker->isScheduled(&Ticker::tick));
    // Goes slightly past 1 s so that rounding in the frame times cannot push the second 0.5 s beat
    // out of reach.
    app.advance(1.01f);
    EXPECT_EQ(ticker->ticks, 2);
    ticker->unschedule(&Ticker::tick);
    // Another second would bring two more ticks if the step were still scheduled.
    app.advance(1.0f);
    EXPECT_EQ(ticker->ticks, 2);
    ticker->onExit();
    ticker->release();
}
