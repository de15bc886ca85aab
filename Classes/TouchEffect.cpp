/*
 * Keeps one particle emitter alive across touches, moving it to the finger and starting or
 * stopping its stream. initTouchEffect has to succeed first; until then showing and hiding do
 * nothing. The object holds its own reference to the emitter, dropped in the destructor.
 */
#include "Classes/TouchEffect.h"

#include "engine/gfx/TextureCache.h"
#include "engine/particles/ParticleFlower.h"
#include "engine/scene/Touch.h"

TouchEffect::~TouchEffect() { vesu::releaseAndClear(emitter); }

void TouchEffect::setEmitter(vesu::ParticleFlower* flower) { vesu::assignRetained(emitter, flower); }

void TouchEffect::initTouchEffect() {
    vesu::ParticleFlower* flower = vesu::ParticleFlower::create();
    if (!flower) return;
    flower->setTexture(vesu::TextureCache::getInstance().addImage(kTexture));
    flower->setTotalParticles(200);
    flower->setEmissionRate(100);
    flower->setDuration(-1);
    flower->setPositionVariance(vesu::Point(25, 25));
    flower->setLife(1.25f);
    flower->setLifeVariance(0.25f);
    flower->setStartSize(50);
    flower->setStartSizeVariance(5);
    flower->setEndSize(5);
    flower->setEndSizeVariance(0);
    flower->setBlendAdditive(false);
    // The emitter has to outlive each stop, because the next touch starts the same one again.
    flower->setAutoRemoveOnFinish(false);
    setEmitter(flower);
}

void TouchEffect::showTouchEffect(const vesu::Point& point) {
    if (!emitter) return;
    emitter->setPosition(point);
    emitter->setBlendAdditive(true);
    // Touch moves arrive here repeatedly; a running emitter is only moved, not restarted.
    if (!emitter->isActive()) emitter->startSystem();
}

void TouchEffect::hideTouchEffect() {
    if (emitter) emitter->stopSystem();
}

void TouchEffect::showAtTouch(const vesu::TouchSet& touches) {
    if (!touches.empty()) showTouchEffect(touches.front()->getLocation());
}

void TouchEffect::hideForTouch(const vesu::TouchSet& touches) {
    if (!touches.empty()) hideTouchEffect();
}
