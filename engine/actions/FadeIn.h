#pragma once

#include "engine/actions/FadeTo.h"

namespace vesu {

// Fades the target from its current opacity to fully opaque (255).
// Engine thread only.
class FadeIn : public FadeTo {
public:
    // Returns null only when out of memory.
    static FadeIn* create(float duration);
    FadeIn() = default;
    bool init(float duration) { return FadeTo::init(duration, 255); }

    [[nodiscard]] FadeIn* clone() const override;
};

}  // namespace vesu
