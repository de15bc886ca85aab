/*
 * Reshapes progress with t^rate_, so a rate of 2 turns 0.5 into 0.25.
 */
#include "engine/actions/EaseIn.h"

#include "engine/actions/Easing.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace vesu {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return createZeroed<EaseIn>(action, rate);
}

bool EaseIn::init(ActionInterval* action, float rate) {
    // The negation also catches NaN, which a plain rate <= 0 would let through; a rate of 1 leaves
    // progress unchanged.
    if (!(rate > 0.0f)) {
        Log::error("ACTION: EaseIn rate %f is not above 0; using 1", static_cast<double>(rate));
        rate = 1.0f;
    }
    rate_ = rate;
    return initWithAction(action);
}

EaseIn* EaseIn::clone() const {
    return create(static_cast<ActionInterval*>(getInnerAction()->clone()), rate_);
}

float EaseIn::ease(float t) const {
    return easeIn(t, rate_);
}

}  // namespace vesu
