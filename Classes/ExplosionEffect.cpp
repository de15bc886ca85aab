/*
 * Builds a short additive particle burst and hangs it on a node. The constructor creates and
 * configures the emitter and keeps one reference to it; burstInto does the whole job with a local
 * object, whose destructor gives that reference back once the parent has the emitter. When
 * creation fails, emitter stays null, and the setters then do nothing and the position getters
 * answer 0.
 */
#include "Classes/ExplosionEffect.h"

#include "Classes/TouchEffect.h"
#include "engine/base/Ref.h"
#include "engine/gfx/TextureCache.h"
#include "engine/particles/ParticleExplosion.h"

ExplosionEffect::ExplosionEffect() { initExplosionEffect(); }

ExplosionEffect::~ExplosionEffect() { vesu::releaseAndClear(emitter); }

void ExplosionEffect::burstInto(vesu::Node* parent, const vesu::Point& position, int z, const char* texture) {
    if (!parent) return;
    ExplosionEffect burst;
    if (!burst.getEmitter()) return;
    if (texture) burst.setTexture(texture);
    burst.setPos(position.x, position.y);
    parent->addChild(burst.getEmitter(), z);
}

bool ExplosionEffect::initExplosionEffect() {
    vesu::ParticleExplosion* burst = vesu::ParticleExplosion::create(kParticles);
    if (!burst) return false;
    burst->setTexture(vesu::TextureCache::getInstance().addImage(TouchEffect::kTexture));
    burst->setTotalParticles(kParticles);
    burst->setEmissionRate(1024);
    burst->setDuration(0.1f);
    burst->setPositionVariance(vesu::Point(10, 10));
    // Each star lives 0.25 to 0.75 s, so the last is gone about 0.85 s after the start.
    burst->setLife(0.5f);
    burst->setLifeVariance(0.25f);
    burst->setStartSize(100);
    burst->setStartSizeVariance(5);
    burst->setEndSize(70);
    burst->setEndSizeVariance(5);
    burst->setSpeed(1024);
    burst->setStartColor(vesu::Color4F(0.5f, 0.5f, 0.5f, 1.0f));
    burst->setStartColorVariance(vesu::Color4F(0.5f, 0.5f, 0.5f, 0.0f));
    // Black adds nothing under additive blending, so the stars fade out although their alpha stays
    // 1.
    burst->setEndColor(vesu::Color4F(0.0f, 0.0f, 0.0f, 1.0f));
    burst->setEndColorVariance(vesu::Color4F(0, 0, 0, 0));
    burst->setBlendAdditive(true);
    burst->setAutoRemoveOnFinish(true);
    vesu::assignRetained(emitter, burst);
    return true;
}

void ExplosionEffect::setTexture(const char* file) {
    if (emitter && file) emitter->setTexture(vesu::TextureCache::getInstance().addImage(file));
}

void ExplosionEffect::setPos(float x, float y) {
    if (emitter) emitter->setPosition(x, y);
}

float ExplosionEffect::getPosX() const { return emitter ? emitter->getPositionX() : 0.0f; }

float ExplosionEffect::getPosY() const { return emitter ? emitter->getPositionY() : 0.0f; }
