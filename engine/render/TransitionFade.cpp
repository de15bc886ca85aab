/*
 * Draws one scene at a time under a black quad whose opacity comes from blackCover. The scenes
 * swap at the midpoint, where the quad is opaque and hides the change.
 */
#include "engine/render/TransitionFade.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/gfx/Renderer.h"

namespace vesu {

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return createZeroed<TransitionFade>(duration, scene);
}

float TransitionFade::blackCover(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t < 0.5f ? t * 2.0f : (1.0f - t) * 2.0f;
}

void TransitionFade::drawProgress(Renderer& renderer, const DrawState& parent, float t) {
    // Without an old scene the new one is shown from the start.
    Scene* shown = t < 0.5f && getOutScene() ? getOutScene() : getInScene();
    shown->visit(renderer, parent);
    // At t = 0.25 the cover is 0.5, and 127.5 rounds to an alpha of 128.
    const auto alpha = uint8_t(std::lround(blackCover(t) * 255.0f));
    if (alpha == 0) return;
    const PixelSize size = renderer.getTargetSize();
    const float w = float(size.width), h = float(size.height);
    const Vertex quad[4] = {{0, 0, 0, 0, 0, 0, 0, alpha},
                            {w, 0, 0, 0, 0, 0, 0, alpha},
                            {w, h, 0, 0, 0, 0, 0, alpha},
                            {0, h, 0, 0, 0, 0, 0, alpha}};
    renderer.drawQuad(nullptr, quad, BlendMode::Normal);
}

}  // namespace vesu
