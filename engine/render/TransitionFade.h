#pragma once

#include "engine/director/TransitionScene.h"

namespace vesu {

// Fade through black: the old scene darkens to black over the first half of
// the duration, the new scene comes out of black over the second half.
// Engine thread only.
class TransitionFade : public TransitionScene {
public:
    // Autoreleased; null (logged) without a scene. A duration below 0 or not a
    // number is taken as 0 (logged).
    [[nodiscard]] static TransitionFade* create(float duration, Scene* scene);

    // Public for createZeroed(); use create().
    TransitionFade() = default;

    // How much black covers the picture at progress t: 0 at both ends, 1 in the middle.
    [[nodiscard]] static float blackCover(float t);

protected:
    void drawProgress(Renderer& renderer, const DrawState& parent, float t) override;
};

}  // namespace vesu
