/*
 * Blends linearly from the rotation read at start to the stored end angle.
 */
#include "engine/actions/RotateTo.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace vesu {

RotateTo* RotateTo::create(float duration, float degrees) {
    return createZeroed<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

RotateTo* RotateTo::clone() const {
    return create(getDuration(), end_);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

// The weighted sum gives exactly end_ at t = 1, which start_ + (end_ - start_) * t could miss by
// rounding.
void RotateTo::update(float t) {
    if (Node* target = getTarget()) target->setRotation(start_ * (1.0f - t) + end_ * t);
}

}  // namespace vesu
