#pragma once

#include <deque>
#include <vector>

#include "engine/base/Point.h"
#include "engine/director/InputDispatcher.h"

namespace vesu::desktop {

// A reader's hand: taps and drags queued as touch events of finger 0 and
// handed to the engine's input one step a frame, with pauses between them.
// Points are surface pixels. Engine thread only.
class Gestures {
public:
    // Down, two frames later up, then a short pause (a menu item sees a press).
    void tapAt(const Point& pixels);
    // Down at `from`, `moves` moves one a frame to `to`, up there, a short pause.
    void drag(const Point& from, const Point& to, int moves = 12);
    // Down at the first point, `moves` moves one a frame to each next point,
    // held still `holdSeconds` at the last, up there, a short pause.
    void trace(const std::vector<Point>& points, int moves, float holdSeconds = 0);
    void pause(float seconds);
    // True when every queued step has been delivered.
    [[nodiscard]] bool isIdle() const { return steps_.empty() && waitFrames_ == 0; }
    // The steps (touches and pauses) not delivered yet.
    [[nodiscard]] size_t stepsLeft() const { return steps_.size(); }
    // Delivers what is due this frame.
    void deliver(InputDispatcher& input);

private:
    struct Step {
        bool touch = false;
        InputDispatcher::Phase phase = InputDispatcher::Phase::Began;
        Point pixels;
        int framesAfter = 0;
    };
    void touch(InputDispatcher::Phase phase, const Point& pixels, int framesAfter);
    [[nodiscard]] static int framesOf(float seconds);

    std::deque<Step> steps_;
    int waitFrames_ = 0;
};

}  // namespace vesu::desktop
