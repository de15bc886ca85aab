#pragma once

#include "engine/particles/ParticleSystem.h"

namespace vesu {

// An endless, soft stream: warm petals drift out all round the source, swirl
// a little and fade to pink as they shrink. Additive, kept in the world (Free),
// so a moving emitter leaves a trail. Engine thread only.
class ParticleFlower : public ParticleSystem {
public:
    static constexpr int kDefaultTotalParticles = 250;

    // The preset's settings for an emitter of `totalParticles`.
    [[nodiscard]] static ParticleSettings settings(int totalParticles = kDefaultTotalParticles);
    // Autoreleased and active; null (logged) for a count outside 1..kMaxParticles.
    [[nodiscard]] static ParticleFlower* create(int totalParticles = kDefaultTotalParticles);

    // Public for createZeroed(); use create().
    ParticleFlower() = default;
    using ParticleSystem::init;
    bool init(int totalParticles);
};

}  // namespace vesu
