/*
 * Creates fades to full opacity; a clone needs only the duration, since init() fixes the end
 * value.
 */
#include "engine/actions/FadeIn.h"

#include "engine/base/Create.h"

namespace vesu {

FadeIn* FadeIn::create(float duration) {
    return createZeroed<FadeIn>(duration);
}

FadeIn* FadeIn::clone() const {
    return create(getDuration());
}

}  // namespace vesu
