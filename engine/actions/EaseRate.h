#pragma once

#include "engine/actions/ActionEase.h"

namespace vesu {

// The easing curves with a rate, as one action: In starts slowly (t^rate),
// Out ends slowly (t^(1/rate)), InOut does both (see Easing.h). EaseIn,
// EaseOut and EaseInOut name its three curves.
// Engine thread only.
class EaseRate : public ActionEase {
public:
    enum class Curve { In, Out, InOut };

    // Returns null (with a log line) for a null action. A rate that is not
    // above 0 is logged and taken as 1 (no easing).
    static EaseRate* create(ActionInterval* action, Curve curve, float rate);
    EaseRate() = default;
    bool init(ActionInterval* action, Curve curve, float rate);

    [[nodiscard]] EaseRate* clone() const override;
    [[nodiscard]] float ease(float t) const override;
    [[nodiscard]] Curve getCurve() const { return curve_; }
    [[nodiscard]] float getRate() const { return rate_; }

private:
    Curve curve_ = Curve::In;
    float rate_ = 1.0f;
};

}  // namespace vesu
