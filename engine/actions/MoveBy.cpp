/*
 * Works out each position from the start point, not by adding steps, so rounding errors do not
 * build up: from x = 10 with offset 40, t = 0.5 gives 30.
 */
#include "engine/actions/MoveBy.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace vesu {

MoveBy* MoveBy::create(float duration, const Point& offset) {
    return createZeroed<MoveBy>(duration, offset);
}

bool MoveBy::init(float duration, const Point& offset) {
    offset_ = offset;
    return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const {
    return create(getDuration(), offset_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start, not in init(), so a second run moves on from where the target is then.
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (Node* target = getTarget()) target->setPosition(start_ + offset_ * t);
}

}  // namespace vesu
