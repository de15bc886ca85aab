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

void Gestures::drag(const Point& from, const Point& to, int moves) {
    touch(InputDispatcher::Phase::Began, from, 1);
    for (int i = 1; i <= moves; ++i) {
        float t = float(i) / float(moves);
        touch(InputDispatcher::Phase::Moved, Point(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t), 1);
    }
    touch(InputDispatcher::Phase::Ended, to, kFramesBetween);
}

void Gestures::pause(float seconds) {
    Step step;
    step.framesAfter = int(seconds * kFramesPerSecond + 0.5f);
    steps_.push_back(step);
}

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
