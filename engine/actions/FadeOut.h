#pragma once

#include "engine/actions/FadeTo.h"

namespace vesu {

// Fades the target from its current opacity to fully transparent (0).
// Engine thread only.
class FadeOut : public FadeTo {
public:
    // Returns null only when out of memory.
    static FadeOut* create(float duration);
    FadeOut() = default;
    bool init(float duration) { return FadeTo::init(duration, 0); }

    [[nodiscard]] FadeOut* clone() const override;
};

}  // namespace vesu
