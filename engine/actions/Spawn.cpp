/*
 * Runs child actions side by side on one target, turning overall progress into elapsed time and
 * dividing that by each child's own duration. Children that reach their end are stopped and marked
 * finished, so later updates pass over them. Starting and stopping change runs_, which lets
 * update() notice that a child has stopped or restarted the spawn.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace vesu {

namespace {
constexpr float kBelowOne = 0.99999994f;  // progress of a child that has not ended yet
}  // namespace

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createZeroed<Spawn>(actions);
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn::~Spawn() {
    for (Child& child : children_) child.action->release();
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) {
        Log::error("ACTION: Spawn needs at least one action");
        return false;
    }
    if (std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
        Log::error("ACTION: Spawn given a null action; nothing created");
        return false;
    }
    // An action listed twice would be started, updated and stopped as two children while holding
    // one state. The checks finish before the first retain(), so a failed init leaves no
    // references to release.
    for (size_t i = 0; i < actions.size(); ++i) {
        if (std::find(actions.begin() + static_cast<long>(i) + 1, actions.end(), actions[i]) !=
            actions.end()) {
            Log::error("ACTION: Spawn given the same action twice; give it a clone");
            return false;
        }
    }
    float longest = 0.0f;
    for (FiniteTimeAction* action : actions) {
        action->retain();
        children_.push_back({action, false});
        longest = std::max(longest, action->getDuration());
    }
    return initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(children_.size());
    for (const Child& child : children_)
        copies.push_back(static_cast<FiniteTimeAction*>(child.action->clone()));
    return create(copies);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++runs_;
    for (Child& child : children_) {
        child.finished = false;
        child.action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (Child& child : children_) {
        if (!child.finished) child.action->stop();
        // Marking the child finished keeps a second stop() from stopping it again.
        child.finished = true;
    }
    ++runs_;
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!getTarget()) return;
    bool atEnd = t >= 1.0f;
    float time = atEnd ? getDuration() : (t > 0.0f ? t * getDuration() : 0.0f);
    unsigned run = runs_;
    for (Child& child : children_) {
        if (child.finished) continue;
        float length = child.action->getDuration();
        // A child of zero length ends on its first update, as time is at least 0, so the division
        // below is not reached for it.
        bool ends = atEnd || time >= length;
        // With children of 1 and 4 seconds, t = 0.5 is time 2: the first gets 1 and the second 2 /
        // 4 = 0.5.
        child.action->update(ends ? 1.0f : std::clamp(time / length, 0.0f, kBelowOne));
        if (run != runs_) return;  // the child stopped or restarted the spawn
        if (ends) {
            child.action->stop();
            child.finished = true;
        }
    }
}

}  // namespace vesu
