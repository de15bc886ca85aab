#pragma once

#include "engine/actions/Action.h"

namespace vesu {

// Scales the target from its scale when the action starts to the given one,
// uniformly or per axis; at the end the scale is exactly the given one.
// Engine thread only.
class ScaleTo : public ActionInterval {
public:
    // Return null only when out of memory.
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo() = default;
    bool init(float duration, float scale) { return init(duration, scale, scale); }
    bool init(float duration, float scaleX, float scaleY);

    [[nodiscard]] ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float endX_ = 1.0f;
    float endY_ = 1.0f;
    float startX_ = 1.0f;
    float startY_ = 1.0f;
};

}  // namespace vesu
