#pragma once

#include "engine/scene/Scene.h"

namespace vesu {

// A scene that shows the change from the running scene to a new one over a
// duration, then hands the new scene to the director. Subclasses give the
// look by drawing the two scenes according to the progress (0 to 1).
// Touches are ignored while a transition runs.
class TransitionScene : public Scene {
public:
    // The plain transition: the new scene replaces the old at the end.
    TransitionScene() = default;
    static TransitionScene* create(float duration, Scene* inScene);
    ~TransitionScene() override;
    bool init(float duration, Scene* inScene);

    [[nodiscard]] bool isTransition() const override { return true; }
    [[nodiscard]] Scene* getInScene() const { return inScene_; }
    [[nodiscard]] Scene* getOutScene() const { return outScene_; }
    [[nodiscard]] float getDuration() const { return duration_; }
    [[nodiscard]] float getProgress() const;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const DrawState& parent) override;

protected:
    // Draws both scenes as they look at progress t; by default the old one
    // until the end.
    virtual void drawProgress(Renderer& renderer, const DrawState& parent, float t);
    // Called once with t = 1 before the new scene takes over.
    virtual void finishLook() {}

private:
    void step(float dt);
    void finish();

    Scene* inScene_ = nullptr;   // retained
    Scene* outScene_ = nullptr;  // retained
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    bool finished_ = false;
};

}  // namespace vesu
