/*
 * Turns taps, drags and pauses into a queue of steps, which deliver() plays back to the input
 * dispatcher, at most one a call. Several gestures can be queued at once: they run in the order
 * queued. Each step carries its own wait, counted down before the next step is taken.
 */
#include "desktop/Gestures.h"

namespace vesu::desktop {

namespace {

constexpr int kFinger = 0;
constexpr int kFramesHeld = 2;
constexpr int kFramesBetween = 12;
constexpr float kFramesPerSecond = 60.0f;

}  // namespace

void Gestures::touch(InputDispatcher::Phase phase, const Point& pixels, int framesAfter) {
    Step step;
    step.touch = true;
    step.phase = phase;
    step.pixels = pixels;
    step.framesAfter = framesAfter;
    steps_.push_back(step);
}

void Gestures::tapAt(const Point& pixels) {
    touch(InputDispatcher::Phase::Began, pixels, kFramesHeld);
    touch(InputDispatcher::Phase::Ended, pixels, kFramesBetween);
}

void Gestures::drag(const Point& from, const Point& to, int moves) { trace({from, to}, moves); }

void Gestures::trace(const std::vector<Point>& points, int moves, float holdSeconds) {
    if (points.empty()) return;
    touch(InputDispatcher::Phase::Began, points.front(), 1);
    for (size_t leg = 1; leg < points.size(); ++leg) {
        const Point& from = points[leg - 1];
        const Point& to = points[leg];
        for (int i = 1; i <= moves; ++i) {
            float t = float(i) / float(moves);
            touch(InputDispatcher::Phase::Moved, Point(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t), 1);
        }
    }
    // The hold is a longer wait on the step queued last, so the finger rests at the last point
    // before it lifts. With a single point that step is the Began itself.
    if (holdSeconds > 0) steps_.back().framesAfter = framesOf(holdSeconds);
    touch(InputDispatcher::Phase::Ended, points.back(), kFramesBetween);
}

void Gestures::pause(float seconds) {
    Step step;
    step.framesAfter = framesOf(seconds);
    steps_.push_back(step);
}

// Rounds to the nearest frame for times from zero up: 0.33 s is 19.8 frames and gives 20.
int Gestures::framesOf(float seconds) { return int(seconds * kFramesPerSecond + 0.5f); }

void Gestures::deliver(InputDispatcher& input) {
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    if (steps_.empty()) return;
    Step step = steps_.front();
    steps_.pop_front();
    if (step.touch) input.touch(step.phase, kFinger, step.pixels);
    waitFrames_ = step.framesAfter;
}

}  // namespace vesu::desktop
