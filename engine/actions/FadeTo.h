#pragma once

#include <cstdint>

#include "engine/actions/Action.h"

namespace vesu {

// Fades the target's opacity from its value when the action starts to the
// given one (0 transparent, 255 opaque). Engine thread only.
class FadeTo : public ActionInterval {
public:
    // Returns null only when out of memory.
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo() = default;
    bool init(float duration, uint8_t opacity);

    [[nodiscard]] FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] uint8_t getEndOpacity() const { return end_; }

private:
    uint8_t end_ = 255;
    uint8_t start_ = 255;
};

}  // namespace vesu
