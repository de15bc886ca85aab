/*
 * Checks particle emitters by running them in an AppDriver with fixed frames of 1/60 s, then
 * reading particle counts, positions or screenshot pixels. An emitter is built from
 * ParticleSettings or by the flower and explosion presets, put in a scene with sceneWith, and
 * stepped. Expected values follow from rate, life, speed and acceleration, with margins for where
 * a frame boundary falls. Random presets are seeded where the outcome depends on chance. Bad
 * settings must be refused with a log line that names them.
 */
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/particles/ParticleExplosion.h"
#include "engine/particles/ParticleFlower.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/PixelProbe.h"
#include "tests/support/AppDriver.h"
#include "tests/support/LogCapture.h"

using namespace vesu;
using testkit::AppDriver;
using testkit::LogCapture;

namespace {

// Expected counts and distances below are worked out for this step, so changing it shifts them.
constexpr float kFrame = 1.0f / 60.0f;

// Particle counts after each of `checkpoints` seconds of running.
std::vector<int> countsAt(AppDriver& app, ParticleSystem* emitter, const std::vector<float>& checkpoints) {
    std::vector<int> counts;
    float elapsed = 0;
    for (float at : checkpoints) {
        // The half frame absorbs rounding in the running sum. For a checkpoint of 0.5 s the loop
        // stops after 30 steps, even if 30 times 1/60 adds up to slightly less than 0.5. Elapsed
        // carries over from one checkpoint to the next, so the list must be in rising order.
        while (elapsed + kFrame / 2 < at) {
            app.step(1, kFrame);
            elapsed += kFrame;
        }
        counts.push_back(emitter->getParticleCount());
    }
    return counts;
}

Scene* sceneWith(Node* node) {
    Scene* scene = Scene::create();
    scene->addChild(node);
    return scene;
}

// Still white squares that live long: where they are is where they were emitted.
ParticleSettings stillSquares() {
    // At 30 a second a run of 20 frames gives about 10 squares. The life of 10 s outlasts the runs
    // here, so squares die only in tests that shorten it.
    ParticleSettings s;
    s.totalParticles = 50;
    s.emissionRate = 30;
    s.life = 10;
    s.speed = 0;
    s.startSize = 12;
    s.startColor = Color4F(1, 1, 1, 1);
    s.endColor = Color4F(1, 1, 1, 1);
    return s;
}

}  // namespace

TEST(ParticleFlower, StreamsWithoutEndUpToItsTotal) {
    AppDriver app;
    ParticleFlower* flower = ParticleFlower::create();
    ASSERT_NE(flower, nullptr);
    flower->setRandomSeed(7);
    app.run(sceneWith(flower));
    // 250 particles living 3 +- 0.75 s, emitted at 250 / 3 a second: none dies
    // before 2.25 s, so the count grows evenly, then settles just under the total.
    const std::vector<int> counts = countsAt(app, flower, {0.5f, 1.0f, 2.0f, 6.0f, 20.0f});
    // The rate is 250 / 3, about 83.3 a second: 41.7 after 0.5 s, 83.3 after 1 s and 166.7 after 2
    // s.
    EXPECT_NEAR(counts[0], 41, 2);
    EXPECT_NEAR(counts[1], 83, 2);
    EXPECT_NEAR(counts[2], 166, 2);
    // By 6 s the first particles have died and their places are filled again. The count may hover
    // below 250 but must not pass it.
    EXPECT_GT(counts[3], 200);
    EXPECT_LE(counts[3], 250);
    EXPECT_GT(counts[4], 200);
    EXPECT_TRUE(flower->isActive());
    EXPECT_EQ(flower->getDuration(), ParticleSettings::kDurationInfinity);
}

TEST(ParticleExplosion, BurstsOnceRunsOutAndLeavesItsParent) {
    AppDriver app;
    Node* root = Node::create();
    ParticleExplosion* burst = ParticleExplosion::create(700);
    ASSERT_NE(burst, nullptr);
    burst->setRandomSeed(11);
    root->addChild(burst);
    burst->retain();  // so the test may look at it after it has left
    app.run(sceneWith(root));
    // All 700 leave within the 0.1 s burst, then none is added; lives end by 1.1 s.
    const std::vector<int> counts = countsAt(app, burst, {0.05f, 0.15f, 0.45f, 1.2f});
    // 700 over 0.1 s is 7000 a second. The first checkpoint falls after three frames, so about 350
    // are out.
    EXPECT_GT(counts[0], 300);
    EXPECT_LT(counts[0], 700);
    EXPECT_EQ(counts[1], 700);
    EXPECT_FALSE(burst->isActive());
    EXPECT_GT(counts[2], 600);
    EXPECT_LE(counts[2], 700);
    EXPECT_EQ(counts[3], 0);
    // The emitter takes itself out of its parent once it is empty. Without the retain above, burst
    // could be destroyed by then and this read would be invalid.
    EXPECT_EQ(burst->getParent(), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    burst->release();
}

TEST(ParticleExplosion, FliesOutFromItsPlaceAndFades) {
    AppDriver::Options options;
    options.frameWidth = 400;
    options.frameHeight = 300;
    options.draw = true;
    AppDriver app(options);
    ParticleExplosion* burst = ParticleExplosion::create(300);
    burst->setRandomSeed(5);
    burst->setPosition(200, 150);
    app.run(sceneWith(burst));
    // 18 frames are 0.3 s: the burst is over, and its particles have spread but are still alive.
    app.step(18, kFrame);
    const Image shot = app.screenshot();
    testkit::keepShot(shot, "particle_burst");
    // Lit round the place of the burst, dark at the corners.
    EXPECT_GT(testkit::meanBrightness(shot, 120, 70, 160, 160), 20.0);
    // The bright region above runs from 120 to 280 across and 70 to 230 down, centred on the burst
    // at (200, 150). This corner lies out of the particles' reach.
    EXPECT_LT(testkit::meanBrightness(shot, 0, 0, 40, 40), 1.0);
    // 78 frames in all make 1.3 s, past the longest life, so the same region must be dark again.
    app.step(60, kFrame);
    EXPECT_LT(testkit::meanBrightness(app.screenshot(), 120, 70, 160, 160), 1.0);
}

TEST(ParticleExplosion, AtASlowerRateTheBurstEmitsRateTimesDuration) {
    AppDriver app;
    ParticleExplosion* burst = ParticleExplosion::create(700);
    // 1024 a second for the 0.1 s burst gives 102.4 particles, far fewer than the total of 700.
    // The shortest life is 0.5 - 0.25 = 0.25 s, so none has died when they are counted at 0.2 s.
    burst->setEmissionRate(1024);
    burst->setLife(0.5f);
    burst->setLifeVariance(0.25f);
    app.run(sceneWith(burst));
    const std::vector<int> counts = countsAt(app, burst, {0.2f});
    EXPECT_NEAR(counts[0], 102, 3);
}

TEST(ParticleSystem, TheSameSeedGivesTheSameParticles) {
    auto positions = [](uint32_t seed) {
        // Each call runs an app of its own, so nothing but the seed can carry a difference from
        // one run to the next.
        AppDriver app;
        ParticleFlower* flower = ParticleFlower::create();
        flower->setRandomSeed(seed);
        app.run(sceneWith(flower));
        app.step(30, kFrame);
        std::vector<float> xs;
        for (int i = 0; i < flower->getParticleCount(); ++i) xs.push_back(flower->getParticlePosition(i).x);
        return xs;
    };
    // The floats are compared exactly: the same seed and the same steps must repeat the same
    // arithmetic.
    EXPECT_EQ(positions(3), positions(3));
    EXPECT_NE(positions(3), positions(4));
}

TEST(ParticleSystem, StoppedItEmitsNoMoreAndTheLivingRunOut) {
    AppDriver app;
    ParticleSettings s = stillSquares();
    s.life = 1;
    ParticleSystem* emitter = ParticleSystem::createWithSettings(s);
    app.run(sceneWith(emitter));
    app.step(30, kFrame);
    const int living = emitter->getParticleCount();
    EXPECT_GT(living, 10);
    emitter->stopSystem();
    // The oldest particle is now 40 frames old, about 0.67 s of its 1 s life. None can have died,
    // so an unchanged count proves that none was added either.
    app.step(10, kFrame);
    EXPECT_EQ(emitter->getParticleCount(), living);
    // 70 frames after the stop even the youngest particle has passed its life of 1 s.
    app.step(60, kFrame);
    EXPECT_EQ(emitter->getParticleCount(), 0);
    EXPECT_NE(emitter->getParent(), nullptr);  // auto-remove is off

    emitter->startSystem();
    EXPECT_TRUE(emitter->isActive());
    app.step(30, kFrame);
    const int restarted = emitter->getParticleCount();
    EXPECT_GT(restarted, 10);
    // Called on a running emitter this must not clear anything, which is what sets it apart from
    // resetSystem below.
    emitter->startSystem();  // keeps the living particles
    EXPECT_EQ(emitter->getParticleCount(), restarted);
    emitter->resetSystem();  // drops them
    EXPECT_EQ(emitter->getParticleCount(), 0);
    EXPECT_TRUE(emitter->isActive());
}

// One particle leaves the origin along +x at 100 a second; the pulls bend its path.
struct PullCase {
    const char* name;
    float radial, tangential;
    float minX, maxX, minY, maxY;  // where it is after 0.5 s
};

class Pulls : public ::testing::TestWithParam<PullCase> {};

TEST_P(Pulls, RadialPushesOutwardAndTangentialTurnsCounterClockwise) {
    const PullCase c = GetParam();
    AppDriver app;
    ParticleSettings s = stillSquares();
    s.totalParticles = 1;
    // About 16 particles are due in the first frame, but a total of 1 lets a single one out. With
    // its life of 10 s it is not replaced during the run.
    s.emissionRate = 1000;
    s.speed = 100;
    s.angle = 0;
    s.radialAccel = c.radial;
    s.tangentialAccel = c.tangential;
    s.positionType = ParticlePositionType::Grouped;
    ParticleSystem* emitter = ParticleSystem::createWithSettings(s);
    app.run(sceneWith(emitter));
    // One frame to emit and 30 more for 0.5 s of flight.
    app.step(31, kFrame);
    ASSERT_EQ(emitter->getParticleCount(), 1);
    const Point p = emitter->getParticlePosition(0);
    EXPECT_GT(p.x, c.minX) << c.name;
    EXPECT_LT(p.x, c.maxX) << c.name;
    EXPECT_GT(p.y, c.minY) << c.name;
    EXPECT_LT(p.y, c.maxY) << c.name;
}

// With no pull, 100 a second for 0.5 s gives 50, plus up to one frame's travel of 1.7. A radial
// pull of 200 adds or takes about 0.5 * 200 * 0.25 = 25, hence ranges around 75 and 25. For a
// particle on the +x axis, counter-clockwise means +y, so only the turning case leaves the axis.
INSTANTIATE_TEST_SUITE_P(Kinds, Pulls,
                         ::testing::Values(PullCase{"none", 0, 0, 50, 53, -0.01f, 0.01f},
                                           PullCase{"outward", 200, 0, 70, 80, -0.01f, 0.01f},
                                           PullCase{"inward", -200, 0, 22, 32, -0.01f, 0.01f},
                                           PullCase{"turning", 0, 200, 30, 52, 10, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParticleSystem, FollowsSpeedAngleAndGravity) {
    AppDriver app;
    ParticleSettings s = stillSquares();
    s.totalParticles = 1;
    s.emissionRate = 1000;  // the one particle leaves on the first step
    s.speed = 100;
    s.angle = 0;
    s.gravity = Point(0, -200);
    s.positionType = ParticlePositionType::Grouped;
    ParticleSystem* emitter = ParticleSystem::createWithSettings(s);
    app.run(sceneWith(emitter));
    // The start is read after the emitting frame, so whatever happens within that frame drops out
    // of the difference measured below.
    app.step(1, kFrame);
    ASSERT_EQ(emitter->getParticleCount(), 1);
    const Point start = emitter->getParticlePosition(0);
    app.step(30, kFrame);
    // Over 30 frames this should be 50 across. Down, it is 25 from gravity plus 200 / 60 * 0.5,
    // about 1.7, from the speed already gained: roughly -26.7 in all.
    const Point later = emitter->getParticlePosition(0) - start;
    EXPECT_NEAR(later.x, 50, 1);                      // 100 a second for 0.5 s
    // Falling: 0.5 g t^2 plus the speed gained in the first step, whatever the integration.
    EXPECT_NEAR(later.y, -0.5 * 200 * 0.25 - 200 * kFrame * 0.5, 1.5);
}

// Emitted particles stay put in the world (Free), follow the parent but not
// the emitter (Relative), or follow the emitter (Grouped).
struct FollowCase {
    const char* name;
    ParticlePositionType type;
    bool moveParent;  // else the emitter moves
    bool stayAtOldPlace;
};

class PositionType : public ::testing::TestWithParam<FollowCase> {};

TEST_P(PositionType, DecidesWhetherParticlesFollowAMovingEmitter) {
    const FollowCase c = GetParam();
    AppDriver::Options options;
    options.frameWidth = 400;
    options.frameHeight = 200;
    options.draw = true;
    AppDriver app(options);
    ParticleSettings s = stillSquares();
    s.positionType = c.type;
    Node* holder = Node::create();
    ParticleSystem* emitter = ParticleSystem::createWithSettings(s);
    emitter->setPosition(100, 100);
    holder->addChild(emitter);
    app.run(sceneWith(holder));
    app.step(20, kFrame);
    // Stopped before the move, so that no fresh square can appear at the new place and pass for
    // one that followed.
    emitter->stopSystem();
    ASSERT_GT(emitter->getParticleCount(), 5);
    // All squares sit on the emitter, 12 wide, so its centre is covered. y = 100 is the middle of
    // the 200 high frame, so the row is the same counted from the top or the bottom.
    EXPECT_EQ(app.screenshot().getPixel(100, 100), Color4B(255, 255, 255, 255));

    (c.moveParent ? static_cast<Node*>(holder) : emitter)->setPositionX(c.moveParent ? 200 : 300);
    const Image shot = app.screenshot();
    testkit::keepShot(shot, std::string("position_type_") + c.name);
    // Both moves bring the emitter to x = 300: either directly, or through the parent at 200 plus
    // the emitter's own 100. One pair of probes therefore serves all cases.
    const Color4B old = shot.getPixel(100, 100), moved = shot.getPixel(300, 100);
    const Color4B lit(255, 255, 255, 255), dark(0, 0, 0, 255);
    EXPECT_EQ(old, c.stayAtOldPlace ? lit : dark) << c.name;
    EXPECT_EQ(moved, c.stayAtOldPlace ? dark : lit) << c.name;
}

// Free stays behind in both moves and Grouped follows in both. Only Relative depends on which node
// moved, so it takes both rows to tell it from the other two.
INSTANTIATE_TEST_SUITE_P(
    Types, PositionType,
    ::testing::Values(FollowCase{"free_emitter_moves", ParticlePositionType::Free, false, true},
                      FollowCase{"free_parent_moves", ParticlePositionType::Free, true, true},
                      FollowCase{"relative_emitter_moves", ParticlePositionType::Relative, false, true},
                      FollowCase{"relative_parent_moves", ParticlePositionType::Relative, true, false},
                      FollowCase{"grouped_emitter_moves", ParticlePositionType::Grouped, false, false},
                      FollowCase{"grouped_parent_moves", ParticlePositionType::Grouped, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParticleSystem, AutoRemoveOnlyWhenAskedAndOnlyOnceEmpty) {
    AppDriver app;
    ParticleSettings s = stillSquares();
    s.life = 0.3f;
    s.duration = 0.2f;
    Node* root = Node::create();
    ParticleSystem* keeps = ParticleSystem::createWithSettings(s);
    // Switched on after keeps was made, so only leaves gets it.
    s.autoRemoveOnFinish = true;
    ParticleSystem* leaves = ParticleSystem::createWithSettings(s);
    root->addChild(keeps);
    root->addChild(leaves);
    app.run(sceneWith(root));
    // 20 frames are 0.33 s. Emission ended at 0.2 s, but particles emitted late live until about
    // 0.5 s, and until then the emitter must keep its place.
    app.step(20, kFrame);  // stopped after 0.2 s, particles still alive
    EXPECT_FALSE(leaves->isActive());
    EXPECT_GT(leaves->getParticleCount(), 0);
    EXPECT_EQ(leaves->getParent(), root);
    // At 50 frames, about 0.83 s, both emitters are empty, yet only the one that asked for it is
    // removed.
    app.step(30, kFrame);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(root->getChildren()[0], keeps);
}

TEST(ParticleSystem, AdditiveParticlesBrightenWhatIsBehind) {
    AppDriver::Options options;
    options.frameWidth = 100;
    options.frameHeight = 100;
    options.draw = true;
    AppDriver app(options);
    Scene* scene = testkit::solidScene(Color4B(100, 100, 100, 255));
    ParticleSettings s = stillSquares();
    // 0.2 is 51 of 255. The colour is opaque, so ordinary blending would darken the grey from 100
    // to 51, while adding gives at least 151 with a single layer.
    s.startColor = s.endColor = Color4F(0.2f, 0.2f, 0.2f, 1);
    s.additive = true;
    ParticleSystem* emitter = ParticleSystem::createWithSettings(s);
    emitter->setPosition(50, 50);
    scene->addChild(emitter);
    app.run(scene);
    app.step(10, kFrame);
    const Color4B p = app.screenshot().getPixel(50, 50);
    EXPECT_GT(p.r, 140);  // 100 + several layers of 51
}

TEST(ParticleSystem, SettingsThatAreNotNumbersOrOutOfRangeAreRefused) {
    AppDriver app;
    struct Case {
        const char* setting;
        void (*spoil)(ParticleSettings&);
    };
    // Each case spoils one field of otherwise default settings, so the single log line has to name
    // that field.
    const Case cases[] = {
        {"life", [](ParticleSettings& s) { s.life = NAN; }},
        {"speed variance", [](ParticleSettings& s) { s.speedVariance = INFINITY; }},
        {"gravity", [](ParticleSettings& s) { s.gravity.y = NAN; }},
        {"start colour", [](ParticleSettings& s) { s.startColor.g = NAN; }},
        {"emission rate", [](ParticleSettings& s) { s.emissionRate = -1; }},
        {"total particles", [](ParticleSettings& s) { s.totalParticles = 0; }},
        {"duration", [](ParticleSettings& s) { s.duration = -2; }},
        {"end size", [](ParticleSettings& s) { s.endSize = -3; }},
    };
    for (const Case& c : cases) {
        ParticleSettings s;
        c.spoil(s);
        LogCapture log;
        EXPECT_EQ(ParticleSystem::createWithSettings(s), nullptr) << c.setting;
        EXPECT_EQ(log.lines().size(), 1u) << c.setting;
        EXPECT_TRUE(log.contains(c.setting)) << c.setting;
    }
    // The presets pass on the same limits: a total of 0 and one above kMaxParticles both give
    // null.
    EXPECT_EQ(ParticleExplosion::create(0), nullptr);
    EXPECT_EQ(ParticleFlower::create(ParticleSystem::kMaxParticles + 1), nullptr);

    ParticleSystem* emitter = ParticleSystem::create(10);
    LogCapture log;
    // On a live emitter a bad value is logged and dropped, and the setter leaves the earlier value
    // in place: five calls, five lines, and the getters below still give what create(10) set.
    emitter->setLife(NAN);
    emitter->setStartSize(-1);
    emitter->setGravity(Point(NAN, 0));
    emitter->setEndColor(Color4F(0, 0, NAN, 1));
    emitter->setTotalParticles(-4);
    EXPECT_EQ(log.count("PARTICLE:"), 5u);
    EXPECT_EQ(emitter->getLife(), ParticleSettings().life);
    EXPECT_EQ(emitter->getStartSize(), ParticleSettings().startSize);
    EXPECT_EQ(emitter->getGravity(), Point());
    EXPECT_EQ(emitter->getTotalParticles(), 10);
}

TEST(ParticleSystem, SettingsFromASceneFileBuildAWorkingEmitter) {
    AppDriver app;
    // The explosion preset brings additive blending and auto-removal with it, which the checks
    // below expect to survive the trip through plain settings.
    ParticleSettings s = ParticleExplosion::settings(100);
    s.texturePath = "no/such/particle.png";
    LogCapture log;
    ParticleSystem* emitter = ParticleSystem::createWithSettings(s);
    ASSERT_NE(emitter, nullptr);  // a missing picture leaves plain squares
    EXPECT_EQ(emitter->getTexture(), nullptr);
    EXPECT_TRUE(log.contains("no/such/particle.png"));
    EXPECT_TRUE(emitter->isBlendAdditive());
    EXPECT_TRUE(emitter->isAutoRemoveOnFinish());
    EXPECT_EQ(emitter->getTotalParticles(), 100);
    app.run(sceneWith(emitter));
    // Six frames are the 0.1 s of the burst, just long enough for all 100 to leave.
    app.step(6, kFrame);
    EXPECT_EQ(emitter->getParticleCount(), 100);
}
