#pragma once

#include "engine/base/Point.h"
#include "engine/director/TransitionScene.h"
#include "engine/render/Vec3.h"

namespace vesu {

class Grid3D;

// A page turn in 3D. Forwards, the old scene lifts at its bottom-right corner
// and rolls over a cylinder whose fold line sweeps to the left, showing the new
// scene beneath; backwards, the new scene unrolls from the left over the old
// one (the forward turn played in reverse). The rolling scene is drawn through
// a Grid3D of kColumns x kRows cells. Engine thread only.
class TransitionPageTurn : public TransitionScene {
public:
    static constexpr int kColumns = 48;
    static constexpr int kRows = 32;
    // Radius of the roll as a share of the design height.
    static constexpr float kRadiusShare = 0.125f;

    // Autoreleased; null (logged) without a scene. A duration below 0 or not a
    // number is taken as 0 (logged).
    [[nodiscard]] static TransitionPageTurn* create(float duration, Scene* scene, bool backwards = false);

    // Public for createZeroed(); use create().
    TransitionPageTurn() = default;
    ~TransitionPageTurn() override;
    using TransitionScene::init;
    bool init(float duration, Scene* scene, bool backwards);

    [[nodiscard]] bool isBackwards() const { return backwards_; }
    [[nodiscard]] Grid3D* getGrid() const { return grid_; }

    // Where the unmoved vertex `v` goes when the page has turned by `turned`
    // (0 flat, 1 gone), on a design screen of `screen`.
    [[nodiscard]] static Vec3 curl(const Vec3& v, float turned, const Size& screen);

protected:
    void drawProgress(Renderer& renderer, const DrawState& parent, float t) override;

private:
    void shapeGrid(float turned);

    Grid3D* grid_ = nullptr;  // retained
    bool backwards_ = false;
    float shapedAt_ = -1.0f;
};

}  // namespace vesu
