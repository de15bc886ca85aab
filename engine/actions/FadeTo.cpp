/*
 * Blends the target's opacity from the value read in startWithTarget() to end_. A clone carries
 * only the duration and end_, so it reads its own start when it runs.
 */
#include "engine/actions/FadeTo.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace vesu {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createZeroed<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const {
    return create(getDuration(), end_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    Node* target = getTarget();
    if (!target) return;
    // Rounded because the cast to uint8_t alone would drop the fraction: 0 to 255 at t = 0.5 is
    // 127.5, which gives 128, not 127.
    float value = std::round(static_cast<float>(start_) + (static_cast<float>(end_) - start_) * t);
    // Overshooting easings can leave the 0-255 range.
    target->setOpacity(static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f)));
}

}  // namespace vesu
