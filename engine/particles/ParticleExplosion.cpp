/*
 * Fills in the settings of a short burst and leaves the running of it to ParticleSystem. create()
 * reaches init(), which passes them to the base, where a bad count is refused.
 */
#include "engine/particles/ParticleExplosion.h"

#include "engine/base/Create.h"

namespace vesu {

ParticleSettings ParticleExplosion::settings(int totalParticles) {
    ParticleSettings s;
    s.totalParticles = totalParticles;
    s.duration = kBurstSeconds;
    // 100 particles over 0.1 s make 1000 a second, so the whole count falls due just as the
    // duration ends.
    s.emissionRate = float(totalParticles) / kBurstSeconds;
    s.life = 0.8f;
    s.lifeVariance = 0.3f;
    s.speed = 160.0f;
    s.speedVariance = 60.0f;
    // 90 +- 180 spans -90..270 degrees, the full circle.
    s.angle = 90.0f;
    s.angleVariance = 180.0f;
    s.gravity = Point(0, -120);
    s.startSize = 20.0f;
    s.startSizeVariance = 6.0f;
    s.endSize = 4.0f;
    s.endSizeVariance = 2.0f;
    s.startColor = Color4F(1.0f, 0.9f, 0.5f, 1.0f);
    s.startColorVariance = Color4F(0.0f, 0.1f, 0.3f, 0.0f);
    s.endColor = Color4F(1.0f, 0.4f, 0.1f, 0.0f);
    // No spin: upright squares take the software back-end's fast blit.
    s.additive = true;
    s.autoRemoveOnFinish = true;
    s.positionType = ParticlePositionType::Free;
    return s;
}

ParticleExplosion* ParticleExplosion::create(int totalParticles) {
    return createZeroed<ParticleExplosion>(totalParticles);
}

bool ParticleExplosion::init(int totalParticles) { return ParticleSystem::init(settings(totalParticles)); }

}  // namespace vesu
