/*
 * Blends each axis linearly from the scale read at start to its stored end value.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace vesu {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return createZeroed<ScaleTo>(duration, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createZeroed<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

// Copies the end scales but not the start ones, which the copy reads from its own target when it
// starts.
ScaleTo* ScaleTo::clone() const {
    return create(getDuration(), endX_, endY_);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

// From 1 to 3, t = 0.25 gives 1 * 0.75 + 3 * 0.25 = 1.5.
void ScaleTo::update(float t) {
    Node* target = getTarget();
    if (!target) return;
    target->setScaleX(startX_ * (1.0f - t) + endX_ * t);
    target->setScaleY(startY_ * (1.0f - t) + endY_ * t);
}

}  // namespace vesu
