#include "engine/actions/MoveTo.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace vesu {

MoveTo* MoveTo::create(float duration, const Point& position) {
    return createZeroed<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Point& position) {
    end_ = position;
    return initWithDuration(duration);
}

MoveTo* MoveTo::clone() const {
    return create(getDuration(), end_);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    // Weighted this way, t = 1 gives exactly end_ (start + (end - start) may not).
    if (Node* target = getTarget()) target->setPosition(start_ * (1.0f - t) + end_ * t);
}

}  // namespace vesu
