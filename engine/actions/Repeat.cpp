/*
 * Turns its own progress into laps of the inner action. update() first finishes the laps that are
 * due, each with update(1) and then stop(), and after that shows the current lap part-way. The
 * inner action may stop or restart this repeat, so updateLap() compares runs_ before and after its
 * calls, and update() leaves the laps alone if it changed.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace vesu {

namespace {
constexpr float kBelowOne = 0.99999994f;  // progress of a lap that has not ended yet
}  // namespace

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createZeroed<Repeat>(action, times);
}

Repeat::~Repeat() {
    releaseAndClear(action_);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        Log::error("ACTION: Repeat given a null action; nothing created");
        return false;
    }
    assignRetained(action_, action);
    times_ = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat* Repeat::clone() const {
    return create(static_cast<FiniteTimeAction*>(action_->clone()), times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    lapsDone_ = 0;
    lapStarted_ = false;
    ++runs_;
}

void Repeat::stop() {
    if (lapStarted_) action_->stop();
    lapStarted_ = false;
    ++runs_;
    ActionInterval::stop();
}

bool Repeat::updateLap(float t) {
    unsigned run = runs_;
    if (!lapStarted_) {
        lapStarted_ = true;
        action_->startWithTarget(getTarget());
    }
    action_->update(t);
    return run == runs_;
}

void Repeat::update(float t) {
    if (!getTarget()) return;
    bool atEnd = t >= 1.0f;
    float time = atEnd ? getDuration() : (t > 0.0f ? t * getDuration() : 0.0f);
    float lap = action_->getDuration();
    // atEnd finishes every remaining lap, however time was rounded. With 3 laps of 2 s, t = 0.5 is
    // 3 s: one lap ends and the next stands at 0.5.
    while (lapsDone_ < times_ && (atEnd || time >= lap * static_cast<float>(lapsDone_ + 1))) {
        if (!updateLap(1.0f)) return;
        action_->stop();
        lapStarted_ = false;
        ++lapsDone_;
    }
    if (lapsDone_ == times_) return;
    float local = lap > 0.0f ? (time - lap * static_cast<float>(lapsDone_)) / lap : 0.0f;
    // Kept below 1 so that only the loop above gives a lap its final update(1).
    updateLap(std::clamp(local, 0.0f, kBelowOne));
}

}  // namespace vesu
