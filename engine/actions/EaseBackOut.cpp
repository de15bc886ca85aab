/*
 * Reshapes progress with easeBackOut, which passes 1 before it ends there; a clone wraps its own
 * clone of the inner action.
 */
#include "engine/actions/EaseBackOut.h"

#include "engine/actions/Easing.h"
#include "engine/base/Create.h"

namespace vesu {

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return createZeroed<EaseBackOut>(action);
}

EaseBackOut* EaseBackOut::clone() const {
    return create(static_cast<ActionInterval*>(getInnerAction()->clone()));
}

float EaseBackOut::ease(float t) const {
    return easeBackOut(t);
}

}  // namespace vesu
