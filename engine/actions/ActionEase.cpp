/*
 * Wraps an interval action: the ease keeps the time, and the inner action is never stepped, only
 * handed the eased progress.
 */
#include "engine/actions/ActionEase.h"

#include "engine/base/Log.h"

namespace vesu {

ActionEase::~ActionEase() {
    releaseAndClear(inner_);
}

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        Log::error("ACTION: an ease was given a null action; nothing created");
        return false;
    }
    assignRetained(inner_, action);
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    // Pairs with startWithTarget(), so both actions forget the target together.
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // After stop() the target is null, and a late update is dropped.
    if (getTarget()) inner_->update(ease(t));
}

}  // namespace vesu
