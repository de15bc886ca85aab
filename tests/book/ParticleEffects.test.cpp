/*
 * Checks the settings and the lifetime of the two particle effects, the touch sparkle and the
 * explosion burst, on an empty scene with no book page loaded. Each test goes through
 * onEmptyScene, which starts the engine, runs a scene for one frame and only then hands both to
 * the test body. The emitters are attached to a node by the tests themselves, because an emitter
 * is expected to age its particles only as the scene steps. The sparkle has to stay attached for
 * reuse, while the burst has to detach itself once it has burnt out.
 */
#include <gtest/gtest.h>

#include "Classes/ExplosionEffect.h"
#include "Classes/TouchEffect.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleExplosion.h"
#include "engine/particles/ParticleFlower.h"
#include "engine/scene/Scene.h"
#include "tests/book/BookHarness.h"
#include "tests/book/FreshProcess.h"

using book::testkit::BookHarness;
using book::testkit::DataFolder;
using book::testkit::inFreshProcess;

namespace {

// Runs body on a running empty scene of a freshly started engine.
void onEmptyScene(const std::function<void(BookHarness&, vesu::Scene*)>& body) {
    // Declared outside the lambda, which captures it by reference, so the folder outlives the
    // harness that works in it.
    DataFolder data;
    inFreshProcess([&] {
        BookHarness book(data.path());
        vesu::Scene* scene = vesu::Scene::create();
        vesu::Director::getInstance()->runWithScene(scene);
        // One frame passes first, so the body starts on a scene that is already running.
        book.step();
        body(book, scene);
    });
}

}  // namespace

TEST(TouchEffect, SparkleSettings) {
    onEmptyScene([](BookHarness&, vesu::Scene*) {
        TouchEffect effect;
        effect.initTouchEffect();
        vesu::ParticleFlower* e = effect.getEmitter();
        ASSERT_NE(e, nullptr);
        EXPECT_NE(e->getTexture(), nullptr) << "ccbResources/Particle/stars.png";
        EXPECT_EQ(e->getTotalParticles(), 200);
        EXPECT_FLOAT_EQ(e->getEmissionRate(), 100);
        EXPECT_FLOAT_EQ(e->getDuration(), -1);
        EXPECT_EQ(e->getPositionVariance(), vesu::Point(25, 25));
        EXPECT_FLOAT_EQ(e->getLife(), 1.25f);
        EXPECT_FLOAT_EQ(e->getLifeVariance(), 0.25f);
        EXPECT_FLOAT_EQ(e->getStartSize(), 50);
        EXPECT_FLOAT_EQ(e->getStartSizeVariance(), 5);
        EXPECT_FLOAT_EQ(e->getEndSize(), 5);
        EXPECT_FLOAT_EQ(e->getEndSizeVariance(), 0);
        EXPECT_FALSE(e->isBlendAdditive()) << "off when built";
        EXPECT_FALSE(e->isAutoRemoveOnFinish());
        // Showing does three things at once: it switches additive blending on, restarts emission
        // and moves the emitter to the touched point.
        effect.showTouchEffect(vesu::Point(300, 200));
        EXPECT_TRUE(e->isBlendAdditive());
        EXPECT_TRUE(e->isActive());
        EXPECT_EQ(e->getPosition(), vesu::Point(300, 200));
    });
}

TEST(TouchEffect, ATapLeavesATrailThatFadesWithinOneAndAHalfSeconds) {
    onEmptyScene([](BookHarness& book, vesu::Scene* scene) {
        TouchEffect effect;
        effect.initTouchEffect();
        effect.hideTouchEffect();
        scene->addChild(effect.getEmitter(), 2);
        effect.showTouchEffect(vesu::Point(400, 300));
        // Six frames of 1/60 s are 0.1 s, so at 100 particles a second about ten are alive when
        // the emitter is stopped.
        book.step(6);
        effect.hideTouchEffect();
        EXPECT_GT(effect.getEmitter()->getParticleCount(), 0);
        int trail = effect.getEmitter()->getParticleCount();
        effect.showTouchEffect(vesu::Point(500, 300));
        // No frame passes between the two readings, so the counts must match exactly; a restart
        // that cleared the particles would give 0.
        EXPECT_EQ(effect.getEmitter()->getParticleCount(), trail) << "a new touch leaves the old trail to fade";
        effect.hideTouchEffect();
        // The longest a particle can live is 1.25 + 0.25 = 1.5 s, so waiting that long after
        // hiding empties the emitter.
        book.advance(1.5f);
        EXPECT_EQ(effect.getEmitter()->getParticleCount(), 0);
        EXPECT_EQ(effect.getEmitter()->getParent(), scene) << "the sparkle stays for the next touch";
    });
}

TEST(ExplosionEffect, BurstSettingsAndItLeavesItsNodeWithinAbout085Seconds) {
    onEmptyScene([](BookHarness& book, vesu::Scene* scene) {
        ExplosionEffect burst;
        vesu::ParticleExplosion* e = burst.getEmitter();
        ASSERT_NE(e, nullptr);
        // The total is a ceiling the burst never gets near: 1024 a second for 0.1 s emits about
        // 102 particles.
        EXPECT_EQ(e->getTotalParticles(), 700);
        EXPECT_FLOAT_EQ(e->getEmissionRate(), 1024);
        EXPECT_FLOAT_EQ(e->getDuration(), 0.1f);
        EXPECT_EQ(e->getPositionVariance(), vesu::Point(10, 10));
        EXPECT_FLOAT_EQ(e->getLife(), 0.5f);
        EXPECT_FLOAT_EQ(e->getStartSize(), 100);
        EXPECT_FLOAT_EQ(e->getEndSize(), 70);
        EXPECT_FLOAT_EQ(e->getSpeed(), 1024);
        EXPECT_FLOAT_EQ(e->getStartColor().r, 0.5f);
        EXPECT_FLOAT_EQ(e->getStartColorVariance().g, 0.5f);
        EXPECT_FLOAT_EQ(e->getEndColor().a, 1.0f);
        EXPECT_TRUE(e->isBlendAdditive());
        EXPECT_TRUE(e->isAutoRemoveOnFinish());

        burst.setPos(1252, 85);
        EXPECT_FLOAT_EQ(burst.getPosX(), 1252);
        EXPECT_FLOAT_EQ(burst.getPosY(), 85);
        vesu::Node* nodeRoot = vesu::Node::create();
        scene->addChild(nodeRoot);
        nodeRoot->addChild(e);
        // Twelve frames are 0.2 s: emission stopped at 0.1 s, but particles with a life of about
        // 0.5 s are still in flight.
        book.step(12);
        EXPECT_GT(e->getParticleCount(), 50) << "about 102 stars in 0.1 s";
        book.advance(0.85f);
        EXPECT_EQ(e->getParent(), nullptr) << "gone from its node";
    });
}
