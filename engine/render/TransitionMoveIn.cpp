/*
 * Draws the old scene in place and the new one over it, shifted sideways by offsetAt, which
 * shrinks evenly to 0.
 */
#include "engine/render/TransitionMoveIn.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/director/Director.h"

namespace vesu {

TransitionMoveIn* TransitionMoveIn::create(float duration, Scene* scene, From from) {
    return createZeroed<TransitionMoveIn>(duration, scene, from);
}

bool TransitionMoveIn::init(float duration, Scene* scene, From from) {
    from_ = from;
    return TransitionScene::init(duration, scene);
}

float TransitionMoveIn::offsetAt(float t) const {
    const float width = Director::getInstance()->getWinSize().width;
    // With a width of 800 and t = 0.25, rest is 600: the scene sits at -600 from the left, or 600
    // from the right.
    const float rest = width * (1.0f - std::clamp(t, 0.0f, 1.0f));
    return from_ == From::Left ? -rest : rest;
}

void TransitionMoveIn::drawProgress(Renderer& renderer, const DrawState& parent, float t) {
    if (getOutScene() && t < 1.0f) getOutScene()->visit(renderer, parent);
    DrawState shifted = parent;
    shifted.toTarget = parent.toTarget.translated(offsetAt(t), 0.0f);
    getInScene()->visit(renderer, shifted);
}

}  // namespace vesu
