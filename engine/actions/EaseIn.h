#pragma once

#include "engine/actions/EaseRate.h"

namespace vesu {

// Starts slowly: the In curve of EaseRate.
struct EaseIn {
    static EaseRate* create(ActionInterval* action, float rate) {
        return EaseRate::create(action, EaseRate::Curve::In, rate);
    }
};

}  // namespace vesu
