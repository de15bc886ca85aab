#pragma once

#include "engine/actions/EaseRate.h"

namespace vesu {

// Starts and ends slowly: the InOut curve of EaseRate.
struct EaseInOut {
    static EaseRate* create(ActionInterval* action, float rate) {
        return EaseRate::create(action, EaseRate::Curve::InOut, rate);
    }
};

}  // namespace vesu
