#pragma once

#include "engine/actions/ActionEase.h"

namespace vesu {

// Starts and ends slowly: easeIn for the first half, its mirror for the second.
// Engine thread only.
class EaseInOut : public ActionEase {
public:
    // Returns null (with a log line) for a null action. A rate that is not
    // above 0 is logged and taken as 1 (no easing).
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut() = default;
    bool init(ActionInterval* action, float rate);

    [[nodiscard]] EaseInOut* clone() const override;
    [[nodiscard]] float ease(float t) const override;
    [[nodiscard]] float getRate() const { return rate_; }

private:
    float rate_ = 1.0f;
};

}  // namespace vesu
