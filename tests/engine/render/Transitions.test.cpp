/*
 * Steps scene transitions frame by frame at a fixed 1/60 s and samples screenshots at chosen
 * moments, so each result follows from the elapsed time. A typical test runs an old scene, hands a
 * transition to replaceScene, steps one zero-length frame so the director switches to it without
 * using up time, then advances with runFor. Running slightly past the one-second duration lets the
 * target scene take over. The last tests check the page curl formula and the factory by direct
 * calls, without drawing.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/render/Grid3D.h"
#include "engine/render/TransitionFactory.h"
#include "engine/render/TransitionFade.h"
#include "engine/render/TransitionMoveIn.h"
#include "engine/render/TransitionPageTurn.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/PixelProbe.h"
#include "tests/support/AppDriver.h"
#include "tests/support/LogCapture.h"

using namespace vesu;
using testkit::AppDriver;
using testkit::meanBrightness;

namespace {

const Color4B kWhite(255, 255, 255, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
constexpr float kFrame = 1.0f / 60.0f;

AppDriver::Options drawing() {
    AppDriver::Options options;
    options.frameWidth = 400;
    options.frameHeight = 300;
    options.draw = true;
    return options;
}

// Reports its own end, so a test can see the director let go of it.
struct WatchedScene : Scene {
    bool* destroyed = nullptr;
    ~WatchedScene() override {
        if (destroyed) *destroyed = true;
    }
};

WatchedScene* watchedScene(Color4B color, bool* destroyed) {
    auto* scene = new WatchedScene();
    scene->init();
    // The autorelease pool takes over the reference from new, so the scene lives only as long as
    // something else retains it, and its destructor marks the moment of the last release.
    scene->autorelease();
    scene->destroyed = destroyed;
    scene->addChild(LayerColor::create(color));
    return scene;
}

struct CountingLayer : Layer {
    int began = 0;
    void onTouchesBegan(const TouchSet&) override { ++began; }
};

// Steps frames until `seconds` of the transition have passed (the transition
// starts counting on the frame after it is handed over).
void runFor(AppDriver& app, float seconds) { app.step(int(std::lround(seconds / kFrame)), kFrame); }

}  // namespace

TEST(TransitionFade, GoesThroughBlackAtMidTime) {
    AppDriver app(drawing());
    app.run(testkit::solidScene(kWhite));
    Director::getInstance()->replaceScene(TransitionFade::create(1.0f, testkit::solidScene(kWhite)));
    app.step(1, 0.0f);  // the transition takes over

    // Both scenes are white, so brightness shows the fade alone. The old scene darkens during the
    // first half second and the new one brightens during the second: 0.25 s gives 255 / 2 = 127.5,
    // 0.5 s gives 0, and 0.75 s gives 127.5 again.
    runFor(app, 0.25f);
    const Image quarterShot = app.screenshot();
    testkit::keepShot(quarterShot, "fade_quarter");
    const double quarter = meanBrightness(quarterShot, 0, 0, 400, 300);
    runFor(app, 0.25f);
    const Image middleShot = app.screenshot();
    testkit::keepShot(middleShot, "fade_middle");
    const double middle = meanBrightness(middleShot, 0, 0, 400, 300);
    runFor(app, 0.25f);
    const double threeQuarters = meanBrightness(app.screenshot(), 0, 0, 400, 300);
    runFor(app, 0.3f);
    const double after = meanBrightness(app.screenshot(), 0, 0, 400, 300);

    EXPECT_LT(middle, 5.0);
    // One frame changes the brightness by 255 / 30 = 8.5, so a tolerance of 8 doesn't let the fade
    // run a whole frame early or late.
    EXPECT_NEAR(quarter, 127.5, 8.0);
    EXPECT_NEAR(threeQuarters, 127.5, 8.0);
    EXPECT_GT(after, 250.0);
    EXPECT_FALSE(Director::getInstance()->getRunningScene()->isTransition());
}

TEST(TransitionFade, ShowsTheOldSceneFirstAndTheNewOneAfterTheMiddle) {
    AppDriver app(drawing());
    app.run(testkit::solidScene(kRed));
    Director::getInstance()->replaceScene(TransitionFade::create(1.0f, testkit::solidScene(kBlue)));
    app.step(1, 0.0f);
    // At 0.2 s the old scene keeps 60% of its colour, 255 x 0.6 = 153, well above 100; 0.8 s
    // mirrors this for the new scene. The zero checks show that the two aren't blended at these
    // moments.
    runFor(app, 0.2f);
    Color4B early = app.screenshot().getPixel(200, 150);
    EXPECT_GT(early.r, 100);
    EXPECT_EQ(early.b, 0);
    runFor(app, 0.6f);
    Color4B late = app.screenshot().getPixel(200, 150);
    EXPECT_EQ(late.r, 0);
    EXPECT_GT(late.b, 100);
}

// From the left the new scene covers the left half at mid-time; from the right, the right half.
struct MoveInCase {
    TransitionMoveIn::From from;
    Color4B left, right;
};

class TransitionMoveInHalf : public ::testing::TestWithParam<MoveInCase> {};

TEST_P(TransitionMoveInHalf, ShowsTheNewSceneHalfInAtMidTime) {
    const MoveInCase c = GetParam();
    AppDriver app(drawing());
    app.run(testkit::solidScene(kRed));
    Director::getInstance()->replaceScene(TransitionMoveIn::create(1.0f, testkit::solidScene(kBlue), c.from));
    app.step(1, 0.0f);
    runFor(app, 0.5f);
    const Image shot = app.screenshot();
    // The edge should be at x = 200. Probing 10 pixels either side leaves room for a small timing
    // error, and the two corner probes show that the halves reach the top and bottom of the
    // screen.
    EXPECT_EQ(shot.getPixel(190, 150), c.left);
    EXPECT_EQ(shot.getPixel(210, 150), c.right);
    EXPECT_EQ(shot.getPixel(10, 10), c.left);
    EXPECT_EQ(shot.getPixel(390, 290), c.right);
    runFor(app, 0.55f);
    EXPECT_EQ(app.screenshot().getPixel(10, 10), kBlue);
}

INSTANTIATE_TEST_SUITE_P(BothSides, TransitionMoveInHalf,
                         ::testing::Values(MoveInCase{TransitionMoveIn::From::Left, kBlue, kRed},
                                           MoveInCase{TransitionMoveIn::From::Right, kRed, kBlue}));

TEST(Transitions, TouchesAreIgnoredWhileOneRuns) {
    AppDriver app(drawing());
    app.run(testkit::solidScene(kRed));
    Scene* next = Scene::create();
    auto* layer = new CountingLayer();
    layer->init();
    layer->autorelease();
    layer->setTouchEnabled(true);
    next->addChild(layer);
    Director::getInstance()->replaceScene(TransitionPageTurn::create(1.0f, next));
    app.step(1, 0.0f);
    // Taps land at 0, 0.2, 0.4, 0.6 and 0.8 s, and the final runFor brings the transition to 1.0
    // s, so every tap falls while it is running.
    for (int i = 0; i < 5; ++i) {
        app.tap(100, 100);
        runFor(app, 0.2f);
    }
    EXPECT_EQ(layer->began, 0);
    runFor(app, 0.1f);
    ASSERT_EQ(app.runningScene(), next);
    // The same tap now counts, which proves the layer was able to receive touches and the earlier
    // zero came from the transition.
    app.tap(100, 100);
    EXPECT_EQ(layer->began, 1);
}

class PageTurn : public ::testing::TestWithParam<bool> {};

TEST_P(PageTurn, EndsWithTheNewSceneRunningAndTheOldOneReleased) {
    const bool backwards = GetParam();
    AppDriver app(drawing());
    bool oldGone = false, newGone = false;
    app.run(watchedScene(kRed, &oldGone));
    WatchedScene* next = watchedScene(kBlue, &newGone);
    auto* turn = TransitionPageTurn::create(1.0f, next, backwards);
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->isBackwards(), backwards);
    Director::getInstance()->replaceScene(turn);
    app.step(1, 0.0f);
    runFor(app, 0.5f);
    EXPECT_FALSE(oldGone);
    runFor(app, 0.6f);
    // Two more frames give the director's release of the old scene time to take effect before
    // oldGone is read.
    app.step(2);
    EXPECT_EQ(app.runningScene(), next);
    EXPECT_TRUE(next->isRunning());
    EXPECT_TRUE(oldGone);
    EXPECT_FALSE(newGone);
    EXPECT_EQ(app.screenshot().getPixel(200, 150), kBlue);
}

INSTANTIATE_TEST_SUITE_P(BothWays, PageTurn, ::testing::Bool());

TEST(PageTurn, ForwardsTheCornerLiftsFirstAndBackwardsTheLeftEdgeComesLast) {
    AppDriver app(drawing());
    app.run(testkit::solidScene(kRed));
    Director::getInstance()->replaceScene(TransitionPageTurn::create(1.0f, testkit::solidScene(kBlue), false));
    app.step(1, 0.0f);
    runFor(app, 0.3f);
    Image shot = app.screenshot();
    testkit::keepShot(shot, "page_turn_forwards");
    EXPECT_EQ(shot.getPixel(395, 295), kBlue);  // bottom-right: the page has lifted there
    EXPECT_EQ(shot.getPixel(5, 5), kRed);       // top-left: not yet turned

    AppDriver again(drawing());
    again.run(testkit::solidScene(kRed));
    Director::getInstance()->replaceScene(TransitionPageTurn::create(1.0f, testkit::solidScene(kBlue), true));
    again.step(1, 0.0f);
    // 0.7 s backwards mirrors 0.3 s forwards: the page is again 30% turned, but now it is the new
    // blue scene, so the expected colours swap corners.
    runFor(again, 0.7f);
    shot = again.screenshot();
    EXPECT_EQ(shot.getPixel(5, 5), kBlue);       // the returning page already covers the top-left
    EXPECT_EQ(shot.getPixel(395, 295), kRed);    // and has not reached the bottom-right corner
}

TEST(PageTurn, CurlKeepsTheFlatPartAndRaisesTheRoll) {
    const Size screen(1366, 768);
    // Vertices have y up, so (10, 700) lies near the top-left, which the curl hasn't reached at
    // half time and must return unchanged.
    EXPECT_EQ(TransitionPageTurn::curl(Vec3(10, 700, 0), 0.5f, screen), Vec3(10, 700, 0));
    // The bottom-right corner leads the turn: it is lifted off the page plane and pulled to the
    // left.
    const Vec3 corner = TransitionPageTurn::curl(Vec3(1366, 0, 0), 0.5f, screen);
    EXPECT_GT(corner.z, 0.0f);
    EXPECT_LT(corner.x, 1366.0f);
    // Fully turned, every vertex is off the screen.
    for (const Vec3& v : {Vec3(0, 0, 0), Vec3(0, 768, 0), Vec3(1366, 0, 0), Vec3(1366, 768, 0), Vec3(683, 384, 0)}) {
        const Vec3 gone = TransitionPageTurn::curl(v, 1.0f, screen);
        EXPECT_TRUE(gone.x < 0 || gone.y > 768) << v.x << ", " << v.y;
    }
}

TEST(TransitionFactory, MakesEachKindAndNoneIsThePlainScene) {
    AppDriver app;
    app.run(Scene::create());
    Scene* scene = Scene::create();
    // create returns a plain Scene pointer, since None hands back the scene itself. dynamic_cast
    // therefore identifies the kind, giving null when another type was made.
    EXPECT_NE(dynamic_cast<TransitionPageTurn*>(TransitionFactory::create(TransitionKind::PageTurn, scene)), nullptr);
    auto* backwards =
        dynamic_cast<TransitionPageTurn*>(TransitionFactory::create(TransitionKind::PageTurn, scene, true));
    ASSERT_NE(backwards, nullptr);
    EXPECT_TRUE(backwards->isBackwards());
    auto* left = dynamic_cast<TransitionMoveIn*>(TransitionFactory::create(TransitionKind::MoveInLeft, scene));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->getFrom(), TransitionMoveIn::From::Left);
    EXPECT_FLOAT_EQ(left->getDuration(), 1.0f);
    auto* right = dynamic_cast<TransitionMoveIn*>(TransitionFactory::create(TransitionKind::MoveInRight, scene));
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->getFrom(), TransitionMoveIn::From::Right);
    EXPECT_NE(dynamic_cast<TransitionFade*>(TransitionFactory::create(TransitionKind::Fade, scene)), nullptr);
    EXPECT_EQ(TransitionFactory::create(TransitionKind::None, scene), scene);
    // Capture opens here so that the one line counted comes from the call with a null scene.
    testkit::LogCapture log;
    EXPECT_EQ(TransitionFactory::create(TransitionKind::Fade, nullptr), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
}
