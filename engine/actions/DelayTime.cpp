/*
 * Creates and copies a wait that carries nothing but its duration, so a clone needs only that.
 */
#include "engine/actions/DelayTime.h"

#include "engine/base/Create.h"

namespace vesu {

DelayTime* DelayTime::create(float duration) {
    return createZeroed<DelayTime>(duration);
}

DelayTime* DelayTime::clone() const {
    return create(getDuration());
}

}  // namespace vesu
