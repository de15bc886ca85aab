/*
 * Fills in the settings of an endless stream and leaves the running of it to ParticleSystem.
 * create() reaches init(), which passes them to the base, where a bad count is refused.
 */
#include "engine/particles/ParticleFlower.h"

#include "engine/base/Create.h"

namespace vesu {

ParticleSettings ParticleFlower::settings(int totalParticles) {
    ParticleSettings s;
    s.totalParticles = totalParticles;
    s.life = 3.0f;
    s.lifeVariance = 0.75f;
    // Reads s.life, so life must be set first. 250 particles over 3 s make about 83 a second,
    // which holds close to 250 alive once the first ones start to die.
    s.emissionRate = float(totalParticles) / s.life;
    s.duration = ParticleSettings::kDurationInfinity;
    s.positionVariance = Point(8, 8);
    s.speed = 70.0f;
    s.speedVariance = 15.0f;
    s.angle = 90.0f;
    s.angleVariance = 180.0f;
    // Negative, so it pulls back towards the source.
    s.radialAccel = -40.0f;
    s.tangentialAccel = 30.0f;
    s.tangentialAccelVariance = 10.0f;
    s.startSize = 28.0f;
    s.startSizeVariance = 8.0f;
    s.endSize = 8.0f;
    s.endSizeVariance = 4.0f;
    s.startColor = Color4F(1.0f, 0.75f, 0.45f, 1.0f);
    s.startColorVariance = Color4F(0.1f, 0.2f, 0.3f, 0.0f);
    s.endColor = Color4F(1.0f, 0.45f, 0.75f, 0.0f);
    s.endColorVariance = Color4F(0.0f, 0.1f, 0.1f, 0.0f);
    // No spin: upright squares take the software back-end's fast blit.
    s.additive = true;
    s.positionType = ParticlePositionType::Free;
    return s;
}

ParticleFlower* ParticleFlower::create(int totalParticles) { return createZeroed<ParticleFlower>(totalParticles); }

bool ParticleFlower::init(int totalParticles) { return ParticleSystem::init(settings(totalParticles)); }

}  // namespace vesu
