/*
 * Reshapes progress with easeElasticOut and a stored period, which init() keeps above 0 because
 * the curve divides by it.
 */
#include "engine/actions/EaseElasticOut.h"

#include "engine/actions/Easing.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace vesu {

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return createZeroed<EaseElasticOut>(action, period);
}

bool EaseElasticOut::init(ActionInterval* action, float period) {
    // Written as a negated test so that NaN, which fails every comparison, also falls back to the
    // default.
    if (!(period > 0.0f)) {
        Log::error("ACTION: EaseElasticOut period %f is not above 0; using %g", static_cast<double>(period),
                   static_cast<double>(kDefaultPeriod));
        period = kDefaultPeriod;
    }
    period_ = period;
    return initWithAction(action);
}

EaseElasticOut* EaseElasticOut::clone() const {
    return create(static_cast<ActionInterval*>(getInnerAction()->clone()), period_);
}

float EaseElasticOut::ease(float t) const {
    return easeElasticOut(t, period_);
}

}  // namespace vesu
