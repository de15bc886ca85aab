#pragma once

#include "engine/particles/ParticleSystem.h"

namespace vesu {

// A one-shot burst: every particle leaves within kBurstSeconds, flies out fast
// in all directions, falls a little and burns out from yellow to orange. Then
// the emitter removes itself from its parent. Additive, kept in the world.
// Engine thread only.
class ParticleExplosion : public ParticleSystem {
public:
    static constexpr float kBurstSeconds = 0.1f;

    // The preset's settings for a burst of `totalParticles`.
    [[nodiscard]] static ParticleSettings settings(int totalParticles);
    // Autoreleased and active; null (logged) for a count outside 1..kMaxParticles.
    [[nodiscard]] static ParticleExplosion* create(int totalParticles);

    // Public for createZeroed(); use create().
    ParticleExplosion() = default;
    using ParticleSystem::init;
    bool init(int totalParticles);
};

}  // namespace vesu
