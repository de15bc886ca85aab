#pragma once

#include "engine/actions/ActionEase.h"

namespace vesu {

// Starts slowly: progress t^rate.
// Engine thread only.
class EaseIn : public ActionEase {
public:
    // Returns null (with a log line) for a null action. A rate that is not
    // above 0 is logged and taken as 1 (no easing).
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn() = default;
    bool init(ActionInterval* action, float rate);

    [[nodiscard]] EaseIn* clone() const override;
    [[nodiscard]] float ease(float t) const override;
    [[nodiscard]] float getRate() const { return rate_; }

private:
    float rate_ = 1.0f;
};

}  // namespace vesu
