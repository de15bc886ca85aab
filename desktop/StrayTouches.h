#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Point.h"
#include "engine/base/Size.h"
#include "engine/director/InputDispatcher.h"

namespace vesu::desktop {

// What a restless child adds to the reading bot's own touches, drawn from a
// generator seeded by --extra-touches, so one seed gives the same strays on
// the same frames of the same run: now and then one, two or three extra
// fingers (ids 1 to 3, together) down on free places of the page and up a few
// frames later, taps while a scene transition runs, and the back and menu
// keys. Every stray is logged ("READ-THROUGH: stray ..."). The caller says on
// each frame whether it may add one (Moment) and which places of the design
// screen are free (a place that would leave or change the page is not: see
// ReadThrough). Points are design points; the input gets surface pixels.
// Engine thread only.
class StrayTouches {
public:
    enum class Moment {
        Busy,        // the bot's hand is at work, a dialog or the page browser is up: lifts only
        Calm,        // a scene runs and waits (its intro, its narration, its turn)
        Transition,  // a scene transition runs
    };
    using FreeTest = std::function<bool(const Point& design)>;

    explicit StrayTouches(unsigned seed) : random_(seed) {}

    // Lifts the fingers that are due, then maybe adds a stray somewhere on
    // the design screen `screen`.
    void beforeFrame(InputDispatcher& input, Moment moment, const Size& screen, const FreeTest& isFree);
    [[nodiscard]] bool hasFingersDown() const { return !down_.empty(); }
    [[nodiscard]] int getCount() const { return count_; }

private:
    void fingersDown(InputDispatcher& input, int fingers, const FreeTest& isFree);
    void key(InputDispatcher& input, bool back);
    [[nodiscard]] bool pickFree(const FreeTest& isFree, Point& design);
    [[nodiscard]] Point anywhereMiddle();
    [[nodiscard]] std::uint32_t below(std::uint32_t n) { return random_() % n; }
    void log(const std::string& what, const std::vector<InputDispatcher::TouchPoint>& points);

    std::mt19937 random_;
    Size screen_;
    std::vector<InputDispatcher::TouchPoint> down_;  // surface pixels
    int liftIn_ = 0;                                  // frames until down_ lift
    int count_ = 0;
};

}  // namespace vesu::desktop
