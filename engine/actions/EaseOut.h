#pragma once

#include "engine/actions/EaseRate.h"

namespace vesu {

// Ends slowly: the Out curve of EaseRate.
struct EaseOut {
    static EaseRate* create(ActionInterval* action, float rate) {
        return EaseRate::create(action, EaseRate::Curve::Out, rate);
    }
};

}  // namespace vesu
