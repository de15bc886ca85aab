/*
 * Adds random touches and keys to a run, at most one new stray per call of beforeFrame(). down_
 * and liftIn_ carry a touch from the call that starts it to the call that ends it, and no other
 * stray starts in between. The draws come from one generator in call order, so adding or removing
 * a draw changes the strays that follow for the same seed.
 */
#include "desktop/StrayTouches.h"

#include <cstdio>

#include "desktop/PagePlay.h"
#include "engine/base/Log.h"

namespace vesu::desktop {

namespace {

// Chances in a thousand per frame. A read is some 20000 frames: about a
// hundred single extra fingers, forty pairs, twenty of three, twenty of each
// key; transitions are short, so a tap in them is likelier per frame.
constexpr std::uint32_t kOneFinger = 5;
constexpr std::uint32_t kTwoFingers = 2;
constexpr std::uint32_t kThreeFingers = 1;
constexpr std::uint32_t kBackKey = 1;
constexpr std::uint32_t kMenuKey = 1;
constexpr std::uint32_t kTransitionTap = 60;
// A page with hardly any free place gets fewer fingers instead of an endless search.
constexpr int kTriesForAFreePlace = 20;
constexpr int kShortestHold = 2;   // frames a stray finger stays down ...
constexpr int kLongestHold = 12;   // ... at most

}  // namespace

void StrayTouches::beforeFrame(InputDispatcher& input, Moment moment, const Size& screen, const FreeTest& isFree) {
    screen_ = screen;
    // Lifting comes before the Busy check, so fingers put down in a calm moment still go up once
    // the bot is at work. A liftIn_ of 2 lifts on the second call after the touch began, and that
    // call adds nothing new.
    if (!down_.empty()) {
        if (--liftIn_ > 0) return;
        input.touches(InputDispatcher::Phase::Ended, down_);
        down_.clear();
        return;
    }
    if (moment == Moment::Busy) return;
    std::uint32_t roll = below(1000);
    if (moment == Moment::Transition) {
        if (roll >= kTransitionTap) return;
        down_.push_back({1, PagePlay::pixelsOf(anywhereMiddle())});
        liftIn_ = kShortestHold;
        input.touches(InputDispatcher::Phase::Began, down_);
        log("tap during a transition", down_);
        return;
    }
    // The chances are stacked by subtraction: rolls 0 to 4 give one finger, 5 and 6 two, 7 three,
    // 8 the back key, 9 the menu key, and 10 to 999 nothing. A roll of 6 is 1 after the first
    // subtraction, which is below kTwoFingers.
    if (roll < kOneFinger) return fingersDown(input, 1, isFree);
    roll -= kOneFinger;
    if (roll < kTwoFingers) return fingersDown(input, 2, isFree);
    roll -= kTwoFingers;
    if (roll < kThreeFingers) return fingersDown(input, 3, isFree);
    roll -= kThreeFingers;
    if (roll < kBackKey) return key(input, true);
    roll -= kBackKey;
    if (roll < kMenuKey) return key(input, false);
}

void StrayTouches::fingersDown(InputDispatcher& input, int fingers, const FreeTest& isFree) {
    for (int id = 1; id <= fingers; ++id) {
        Point design;
        // Stopping here may leave fewer fingers than asked for, but their ids still run from 1
        // without a gap.
        if (!pickFree(isFree, design)) break;
        down_.push_back({id, PagePlay::pixelsOf(design)});
    }
    if (down_.empty()) return;
    // below(11) gives 0 to 10, so the hold is 2 to 12 frames. It is set before log(), which prints
    // it.
    liftIn_ = kShortestHold + int(below(kLongestHold - kShortestHold + 1));
    input.touches(InputDispatcher::Phase::Began, down_);
    log(down_.size() == 1 ? "finger" : std::to_string(down_.size()) + " fingers", down_);
}

void StrayTouches::key(InputDispatcher& input, bool back) {
    ++count_;
    Log::info("READ-THROUGH: stray %s key", back ? "back" : "menu");
    if (back) {
        input.keyBack();
    } else {
        input.keyMenu();
    }
}

bool StrayTouches::pickFree(const FreeTest& isFree, Point& design) {
    for (int i = 0; i < kTriesForAFreePlace; ++i) {
        Point place(float(below(std::uint32_t(screen_.width))), float(below(std::uint32_t(screen_.height))));
        if (isFree(place)) {
            design = place;
            return true;
        }
    }
    return false;
}

Point StrayTouches::anywhereMiddle() {
    // Keeps the tap off the edges: on a screen 1000 wide and 600 high, x falls in 200 to 799 and y
    // in 150 to 449.
    return Point(screen_.width * 0.2f + float(below(std::uint32_t(screen_.width * 0.6f))),
                 screen_.height * 0.25f + float(below(std::uint32_t(screen_.height * 0.5f))));
}

void StrayTouches::log(const std::string& what, const std::vector<InputDispatcher::TouchPoint>& points) {
    ++count_;
    std::string where;
    for (const InputDispatcher::TouchPoint& point : points) {
        char text[48];
        std::snprintf(text, sizeof text, " %d at (%.0f, %.0f)", point.id, double(point.at.x), double(point.at.y));
        where += text;
    }
    Log::info("READ-THROUGH: stray %s:%s for %d frames", what.c_str(), where.c_str(), liftIn_);
}

}  // namespace vesu::desktop
