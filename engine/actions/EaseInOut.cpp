/*
 * Reshapes progress with easeInOut and a stored rate: at rate 2, progress 0.25 becomes 0.125 and
 * 0.75 becomes 0.875.
 */
#include "engine/actions/EaseInOut.h"

#include "engine/actions/Easing.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace vesu {

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return createZeroed<EaseInOut>(action, rate);
}

bool EaseInOut::init(ActionInterval* action, float rate) {
    // NaN is not above 0 either, so it too becomes 1, which makes both halves a straight line.
    if (!(rate > 0.0f)) {
        Log::error("ACTION: EaseInOut rate %f is not above 0; using 1", static_cast<double>(rate));
        rate = 1.0f;
    }
    rate_ = rate;
    return initWithAction(action);
}

EaseInOut* EaseInOut::clone() const {
    return create(static_cast<ActionInterval*>(getInnerAction()->clone()), rate_);
}

float EaseInOut::ease(float t) const {
    return easeInOut(t, rate_);
}

}  // namespace vesu
