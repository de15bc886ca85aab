/*
 * Plays child actions in turn by mapping overall progress to elapsed time and comparing it with
 * the running end times in ends_. Children that are due get update(1) and stop(), then the one in
 * progress gets its own fraction. A child can stop or restart the sequence from inside its update,
 * so runs_ is compared around the calls.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace vesu {

namespace {
// The largest float below 1: progress of a child that has not ended yet.
constexpr float kBelowOne = 0.99999994f;
}  // namespace

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createZeroed<Sequence>(actions);
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence::~Sequence() {
    for (FiniteTimeAction* action : actions_) action->release();
}

// Both checks come before the first retain(), so a rejected list leaves nothing to release.
// Durations 1, 2 and 0 give ends_ 1, 3, 3.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) {
        Log::error("ACTION: Sequence needs at least one action");
        return false;
    }
    if (std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
        Log::error("ACTION: Sequence given a null action; nothing created");
        return false;
    }
    float end = 0.0f;
    for (FiniteTimeAction* action : actions) {
        action->retain();
        actions_.push_back(action);
        end += action->getDuration();
        ends_.push_back(end);
    }
    return initWithDuration(end);
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions_.size());
    for (FiniteTimeAction* action : actions_)
        copies.push_back(static_cast<FiniteTimeAction*>(action->clone()));
    return create(copies);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
    ++runs_;
}

void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    ++runs_;
    ActionInterval::stop();
}

bool Sequence::updateCurrent(float t) {
    FiniteTimeAction* action = actions_[current_];
    unsigned run = runs_;
    if (!currentStarted_) {
        // Set before the call so that a stop() made during the child's start reaches that child
        // too.
        currentStarted_ = true;
        action->startWithTarget(getTarget());
    }
    action->update(t);
    return run == runs_;
}

// With children of 1 and 2 seconds, t = 0.5 is time 1.5: the first is finished and the second gets
// (1.5 - 1) / 2 = 0.25.
void Sequence::update(float t) {
    if (!getTarget()) return;
    bool atEnd = t >= 1.0f;
    float time = atEnd ? getDuration() : (t > 0.0f ? t * getDuration() : 0.0f);
    while (current_ < actions_.size() && (atEnd || time >= ends_[current_])) {
        if (!updateCurrent(1.0f)) return;
        actions_[current_]->stop();
        currentStarted_ = false;
        ++current_;
    }
    if (current_ == actions_.size()) return;
    float begin = current_ == 0 ? 0.0f : ends_[current_ - 1];
    float length = ends_[current_] - begin;
    float local = length > 0.0f ? (time - begin) / length : 0.0f;
    // Time that swings back before this child's begin is held at 0; update(1) is left to the loop
    // above.
    updateCurrent(std::clamp(local, 0.0f, kBelowOne));
}

}  // namespace vesu
