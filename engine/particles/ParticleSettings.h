#pragma once

#include <string>

#include "engine/base/Point.h"
#include "engine/gfx/Color.h"

namespace vesu {

// Where living particles are kept, which decides how they follow a moving emitter.
enum class ParticlePositionType {
    // In the world: a particle stays where it was emitted when the emitter
    // (or anything above it) moves afterwards, as a trail does.
    Free,
    // In the emitter's parent: particles follow the parent, not the emitter's own moves.
    Relative,
    // In the emitter: particles move with it.
    Grouped,
};

// Everything an emitter is configured with. Sizes and distances in design
// units, times in seconds, angles in degrees (0 along +x, counter-clockwise),
// colours 0..1. Each `...Variance` widens its value to value +- variance,
// chosen evenly per particle.
struct ParticleSettings {
    // An end size of this keeps each particle at its start size.
    static constexpr float kEndSizeEqualsStart = -1.0f;
    // A duration of this emits until stopped.
    static constexpr float kDurationInfinity = -1.0f;

    int totalParticles = 100;      // most particles alive at once
    float emissionRate = 10.0f;    // particles per second
    float duration = kDurationInfinity;

    Point sourcePosition;          // in the emitter's space
    Point positionVariance;

    float life = 1.0f, lifeVariance = 0.0f;
    float startSize = 16.0f, startSizeVariance = 0.0f;
    float endSize = kEndSizeEqualsStart, endSizeVariance = 0.0f;
    float speed = 50.0f, speedVariance = 0.0f;
    float angle = 90.0f, angleVariance = 0.0f;
    Point gravity;
    float radialAccel = 0.0f, radialAccelVariance = 0.0f;           // away from the emission point
    float tangentialAccel = 0.0f, tangentialAccelVariance = 0.0f;   // counter-clockwise around it
    float startSpin = 0.0f, startSpinVariance = 0.0f;                // degrees, clockwise
    float endSpin = 0.0f, endSpinVariance = 0.0f;

    Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVariance{0, 0, 0, 0};

    bool additive = false;               // additive blending (glows) instead of normal
    bool autoRemoveOnFinish = false;     // leave the parent once stopped and empty
    ParticlePositionType positionType = ParticlePositionType::Free;

    // Picture of one particle, through the texture cache; empty: plain squares.
    std::string texturePath;
};

}  // namespace vesu
