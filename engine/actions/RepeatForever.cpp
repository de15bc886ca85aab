#include "engine/actions/RepeatForever.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace vesu {

namespace {
// A frame far longer than a lap would otherwise loop for a long time.
constexpr int kMaxLapsPerStep = 100;
}  // namespace

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createZeroed<RepeatForever>(action);
}

RepeatForever::~RepeatForever() {
    releaseAndClear(action_);
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) {
        Log::error("ACTION: RepeatForever given a null action; nothing created");
        return false;
    }
    assignRetained(action_, action);
    return true;
}

RepeatForever* RepeatForever::clone() const {
    return create(static_cast<ActionInterval*>(action_->clone()));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    ++runs_;
    action_->startWithTarget(target);
}

void RepeatForever::stop() {
    ++runs_;
    action_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!getTarget()) return;
    unsigned run = runs_;
    action_->step(dt);
    for (int laps = 0; laps < kMaxLapsPerStep && run == runs_ && action_->isDone(); ++laps) {
        float leftOver = action_->getElapsed() - action_->getDuration();
        action_->stop();
        action_->startWithTarget(getTarget());
        if (action_->getDuration() <= 0.0f) return;  // the next lap is the next frame's
        action_->step(0.0f);                         // starts the lap's clock (its update(0))
        if (run != runs_) return;
        action_->step(leftOver);
    }
}

}  // namespace vesu
