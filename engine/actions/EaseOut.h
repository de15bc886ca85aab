#pragma once

#include "engine/actions/ActionEase.h"

namespace vesu {

// Ends slowly: progress t^(1/rate).
// Engine thread only.
class EaseOut : public ActionEase {
public:
    // Returns null (with a log line) for a null action. A rate that is not
    // above 0 is logged and taken as 1 (no easing).
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut() = default;
    bool init(ActionInterval* action, float rate);

    [[nodiscard]] EaseOut* clone() const override;
    [[nodiscard]] float ease(float t) const override;
    [[nodiscard]] float getRate() const { return rate_; }

private:
    float rate_ = 1.0f;
};

}  // namespace vesu
