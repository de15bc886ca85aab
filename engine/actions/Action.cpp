/*
 * Keeps the clock of actions: interval actions turn elapsed seconds into progress from 0 to 1, and
 * instant ones jump to 1 on their first step.
 */
#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace vesu {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

// originalTarget_ is left as it is, because the action manager looks up an action's entry by it.
void Action::stop() { target_ = nullptr; }

void FiniteTimeAction::setDuration(float seconds) {
    if (std::isnan(seconds) || seconds < 0.0f) {
        Log::error("ACTION: duration %f is not a time; using 0", static_cast<double>(seconds));
        seconds = 0.0f;
    }
    duration_ = seconds;
}

bool ActionInterval::initWithDuration(float seconds) {
    setDuration(seconds);
    elapsed_ = 0.0f;
    firstTick_ = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0f;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    if (firstTick_) {
        // The first frame only starts the clock, so an action started during a
        // frame does not jump ahead by that frame's time.
        firstTick_ = false;
        elapsed_ = 0.0f;
    } else {
        elapsed_ += dt;
    }
    // With a duration of 1 s and steps of 0.25 s, progress runs 0, 0.25, 0.5, 0.75, 1, so five
    // steps are needed. A zero duration gives 1 straight away, which avoids the division.
    float duration = getDuration();
    float t = duration > 0.0f ? std::min(1.0f, elapsed_ / duration) : 1.0f;
    update(std::max(0.0f, t));
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float dt) {
    done_ = true;
    update(1.0f);
}

}  // namespace vesu
