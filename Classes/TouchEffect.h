#pragma once

#include "engine/base/Point.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace vesu {
class ParticleFlower;
}

// The sparkle that follows the child's finger: a flower-style emitter the
// scene manager carries from scene to scene. Engine thread only.
class TouchEffect : public vesu::Ref {
public:
    static constexpr const char* kTexture = "ccbResources/Particle/stars.png";

    TouchEffect() = default;
    ~TouchEffect() override;

    virtual vesu::ParticleFlower* getEmitter() const { return emitter; }
    // Keeps one reference to the new emitter and lets the old one go.
    virtual void setEmitter(vesu::ParticleFlower* flower);

    // A fresh emitter with the sparkle's settings.
    void initTouchEffect();
    // Moves the emitter to point (screen coordinates) and lets it stream.
    void showTouchEffect(const vesu::Point& point);
    // No new stars; the living ones run out where they are.
    void hideTouchEffect();

    // What every scene does with the sparkle: on touch begin and move it is
    // shown at any one touch of the set, on touch end it is hidden (nothing
    // happens for an empty set).
    void showAtTouch(const vesu::TouchSet& touches);
    void hideForTouch(const vesu::TouchSet& touches);

private:
    vesu::ParticleFlower* emitter = nullptr;
};
