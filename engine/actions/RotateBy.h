#pragma once

#include "engine/actions/Action.h"

namespace vesu {

// Turns the target by an angle in degrees (clockwise) over a duration, from
// its rotation when the action starts. Engine thread only.
class RotateBy : public ActionInterval {
public:
    // Returns null only when out of memory.
    static RotateBy* create(float duration, float degrees);
    RotateBy() = default;
    bool init(float duration, float degrees);

    [[nodiscard]] RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float angle_ = 0.0f;
    float start_ = 0.0f;
};

}  // namespace vesu
