/*
 * Reshapes progress with t^(1/rate_), so a rate of 2 turns 0.25 into 0.5.
 */
#include "engine/actions/EaseOut.h"

#include "engine/actions/Easing.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace vesu {

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createZeroed<EaseOut>(action, rate);
}

bool EaseOut::init(ActionInterval* action, float rate) {
    // Zero must not get through, since the curve divides 1 by the rate; the negated test stops NaN
    // as well.
    if (!(rate > 0.0f)) {
        Log::error("ACTION: EaseOut rate %f is not above 0; using 1", static_cast<double>(rate));
        rate = 1.0f;
    }
    rate_ = rate;
    return initWithAction(action);
}

EaseOut* EaseOut::clone() const {
    return create(static_cast<ActionInterval*>(getInnerAction()->clone()), rate_);
}

float EaseOut::ease(float t) const {
    return easeOut(t, rate_);
}

}  // namespace vesu
