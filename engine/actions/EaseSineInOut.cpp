/*
 * Reshapes progress with easeSineInOut, which takes no parameter, so a clone needs only its own
 * clone of the inner action.
 */
#include "engine/actions/EaseSineInOut.h"

#include "engine/actions/Easing.h"
#include "engine/base/Create.h"

namespace vesu {

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return createZeroed<EaseSineInOut>(action);
}

EaseSineInOut* EaseSineInOut::clone() const {
    return create(static_cast<ActionInterval*>(getInnerAction()->clone()));
}

float EaseSineInOut::ease(float t) const {
    return easeSineInOut(t);
}

}  // namespace vesu
