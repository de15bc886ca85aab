#pragma once

#include "engine/actions/ActionEase.h"

namespace vesu {

// Overshoots the end and settles like a spring; period is the length of one
// swing as a fraction of the duration. Engine thread only.
class EaseElasticOut : public ActionEase {
public:
    static constexpr float kDefaultPeriod = 0.3f;

    // Returns null (with a log line) for a null action. A period that is not
    // above 0 is logged and taken as the default.
    static EaseElasticOut* create(ActionInterval* action, float period = kDefaultPeriod);
    EaseElasticOut() = default;
    bool init(ActionInterval* action, float period);

    [[nodiscard]] EaseElasticOut* clone() const override;
    [[nodiscard]] float ease(float t) const override;
    [[nodiscard]] float getPeriod() const { return period_; }

private:
    float period_ = kDefaultPeriod;
};

}  // namespace vesu
