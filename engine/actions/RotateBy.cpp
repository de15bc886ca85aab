/*
 * Turns a node by computing each rotation afresh from the one read at start, so rounding does not
 * build up over frames.
 */
#include "engine/actions/RotateBy.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace vesu {

RotateBy* RotateBy::create(float duration, float degrees) {
    return createZeroed<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    angle_ = degrees;
    return initWithDuration(duration);
}

RotateBy* RotateBy::clone() const {
    return create(getDuration(), angle_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

// From a start of 30 with angle_ 90, t = 0.5 sets 75.
void RotateBy::update(float t) {
    if (Node* target = getTarget()) target->setRotation(start_ + angle_ * t);
}

}  // namespace vesu
