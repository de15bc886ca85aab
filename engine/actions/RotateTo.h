#pragma once

#include "engine/actions/Action.h"

namespace vesu {

// Turns the target from its rotation when the action starts straight to the
// given angle in degrees (clockwise), without wrapping round to the shorter
// way: from 350 to 10 it turns back 340 degrees. Ends exactly on the angle.
// Engine thread only.
class RotateTo : public ActionInterval {
public:
    // Returns null only when out of memory.
    static RotateTo* create(float duration, float degrees);
    RotateTo() = default;
    bool init(float duration, float degrees);

    [[nodiscard]] RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float end_ = 0.0f;
    float start_ = 0.0f;
};

}  // namespace vesu
