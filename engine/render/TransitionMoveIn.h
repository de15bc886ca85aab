#pragma once

#include "engine/director/TransitionScene.h"

namespace vesu {

// The new scene slides in over the old one, from the left or the right edge of
// the design screen, at an even speed. Engine thread only.
class TransitionMoveIn : public TransitionScene {
public:
    enum class From { Left, Right };

    // Autoreleased; null (logged) without a scene. A duration below 0 or not a
    // number is taken as 0 (logged).
    [[nodiscard]] static TransitionMoveIn* create(float duration, Scene* scene, From from);

    // Public for createZeroed(); use create().
    TransitionMoveIn() = default;
    using TransitionScene::init;
    bool init(float duration, Scene* scene, From from);

    [[nodiscard]] From getFrom() const { return from_; }
    // The new scene's horizontal offset in design units at progress t.
    [[nodiscard]] float offsetAt(float t) const;

protected:
    void drawProgress(Renderer& renderer, const DrawState& parent, float t) override;

private:
    From from_ = From::Left;
};

}  // namespace vesu
