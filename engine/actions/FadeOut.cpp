/*
 * Creates fades to opacity 0, so the duration is all that a clone has to carry over.
 */
#include "engine/actions/FadeOut.h"

#include "engine/base/Create.h"

namespace vesu {

FadeOut* FadeOut::create(float duration) {
    return createZeroed<FadeOut>(duration);
}

FadeOut* FadeOut::clone() const {
    return create(getDuration());
}

}  // namespace vesu
