/*
 * One action for three curves: init() stores the curve and a rate above 0, and ease() picks the
 * matching function for each progress value.
 */
#include "engine/actions/EaseRate.h"

#include "engine/actions/Easing.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace vesu {

EaseRate* EaseRate::create(ActionInterval* action, Curve curve, float rate) {
    return createZeroed<EaseRate>(action, curve, rate);
}

bool EaseRate::init(ActionInterval* action, Curve curve, float rate) {
    // Negated so that NaN is replaced too; a rate of 1 makes all three curves linear.
    if (!(rate > 0.0f)) {
        Log::error("ACTION: ease rate %f is not above 0; using 1", static_cast<double>(rate));
        rate = 1.0f;
    }
    curve_ = curve;
    rate_ = rate;
    return initWithAction(action);
}

EaseRate* EaseRate::clone() const {
    return create(static_cast<ActionInterval*>(getInnerAction()->clone()), curve_, rate_);
}

float EaseRate::ease(float t) const {
    switch (curve_) {
        case Curve::In: return easeIn(t, rate_);
        case Curve::Out: return easeOut(t, rate_);
        case Curve::InOut: return easeInOut(t, rate_);
    }
    // Reached only if curve_ holds a value outside the enum; progress then passes through
    // unchanged.
    return t;
}

}  // namespace vesu
