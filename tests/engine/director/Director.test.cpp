/*
 * Steps the director frame by frame through AppDriver and checks scene changes, pausing, ending,
 * frame hooks and the end-of-frame drain; the surface mapping and the notification center are
 * tested without it. A scene passed to replaceScene takes over on a later step, so the tests step
 * before they look. JournalScene writes its lifecycle calls into a vector owned by the test, and
 * the scene tests compare the order of those entries.
 */
#include "engine/director/Director.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Create.h"
#include "engine/director/NotificationCenter.h"
#include "engine/director/ServiceFrameHooks.h"
#include "engine/director/Surface.h"
#include "engine/director/TransitionScene.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpRequest.h"
#include "engine/scene/Scene.h"
#include "tests/support/AppDriver.h"
#include "tests/support/LogCapture.h"

using namespace vesu;
using testkit::AppDriver;

namespace {

// Each override calls the Scene version first and logs afterwards, so an entry means the base work
// of that stage is done. journal is used without a null check and must be set before the scene
// enters, which make() takes care of; destroyed may stay null.
struct JournalScene : Scene {
    std::vector<std::string>* journal = nullptr;
    std::string label;
    bool* destroyed = nullptr;
    ~JournalScene() override {
        if (destroyed) *destroyed = true;
    }
    void onEnter() override {
        Scene::onEnter();
        journal->push_back(label + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        journal->push_back(label + ".entered");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        journal->push_back(label + ".leaving");
    }
    void onExit() override {
        Scene::onExit();
        journal->push_back(label + ".exit");
    }
    // The scene comes back held by the autorelease pool, so it has to reach the director or a
    // parent before the pool drains.
    static JournalScene* make(std::vector<std::string>* journal, const std::string& label, bool* destroyed) {
        auto* s = createZeroed<JournalScene>();
        s->journal = journal;
        s->label = label;
        s->destroyed = destroyed;
        return s;
    }
};

}  // namespace

TEST(Director, ReplaceSceneExitsTheOldOneAndReleasesIt) {
    std::vector<std::string> journal;  // outlives the app, whose scenes write to it
    AppDriver app;
    bool firstGone = false, secondGone = false;
    app.run(JournalScene::make(&journal, "a", &firstGone));
    Director::getInstance()->replaceScene(JournalScene::make(&journal, "b", &secondGone));
    EXPECT_FALSE(firstGone) << "the change waits for the next frame";
    app.step();
    EXPECT_TRUE(firstGone);
    EXPECT_FALSE(secondGone);
    // The old scene leaves and exits completely before the new one enters. With no transition
    // between them, enter and entered follow each other at once.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.enter", "a.entered", "a.leaving", "a.exit", "b.enter",
                                                 "b.entered"}));
}

TEST(Director, TransitionKeepsTheOldSceneUntilItEnds) {
    std::vector<std::string> journal;  // outlives the app, whose scenes write to it
    AppDriver app;
    bool oldGone = false, newGone = false;
    app.run(JournalScene::make(&journal, "old", &oldGone));
    journal.clear();
    Scene* next = JournalScene::make(&journal, "new", &newGone);
    // The transition is itself the scene that runs for this second, with next inside it. That is
    // why getRunningScene() returns next only after the end.
    Director::getInstance()->replaceScene(TransitionScene::create(1.0f, next));
    app.step();
    EXPECT_TRUE(Director::getInstance()->getRunningScene()->isTransition());
    // Both scenes are alive here: the old one has begun to leave but has not exited, and the new
    // one has entered but not finished entering.
    EXPECT_EQ(journal, (std::vector<std::string>{"old.leaving", "new.enter"}));
    app.advance(0.5f);
    EXPECT_FALSE(oldGone);
    // 0.5 + 0.6 passes the length of 1 s, so the transition ends: the old scene exits and is
    // released, then the new one hears that its entry is finished.
    app.advance(0.6f);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
    EXPECT_TRUE(oldGone);
    EXPECT_EQ(journal, (std::vector<std::string>{"old.leaving", "new.enter", "old.exit", "new.entered"}));
}

TEST(Director, PausedDirectorDrawsButNothingMovesAndStoppedAnimationSkipsFrames) {
    AppDriver app;
    app.run(Scene::create());
    Node* node = Node::create();
    int ticks = 0;
    node->schedule("t", [&](float) { ++ticks; });
    app.runningScene()->addChild(node);
    Director* director = Director::getInstance();
    director->pause();
    app.step(3);
    EXPECT_EQ(ticks, 0);
    director->resume();
    app.step(1);
    EXPECT_EQ(ticks, 1);
    // Frames are compared as well as ticks, because ticks standing still would look the same as a
    // pause.
    uint64_t frames = director->getTotalFrames();
    director->stopAnimation();
    app.step(3);
    EXPECT_EQ(director->getTotalFrames(), frames);
    director->startAnimation();
    app.step(1);
    // One tick from before the stop and one after the restart: the three skipped frames are not
    // made up later.
    EXPECT_EQ(ticks, 2);
}

TEST(Director, EndReleasesTheSceneAndStopsFrames) {
    std::vector<std::string> journal;  // outlives the app, whose scenes write to it
    AppDriver app;
    bool gone = false;
    app.run(JournalScene::make(&journal, "s", &gone));
    Director::getInstance()->end();
    // The checks follow a step, which gives the director a frame in which to carry out the end.
    app.step();
    EXPECT_TRUE(Director::getInstance()->isEnded());
    EXPECT_TRUE(gone);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
}

TEST(Director, FrameHooksRunEveryFrameEvenWhenPaused) {
    AppDriver app;
    int calls = 0;
    Director::getInstance()->addFrameHook("count", [&] { ++calls; });
    Director::getInstance()->pause();
    app.step(2);
    Director::getInstance()->removeFrameHook("count");
    app.step(2);
    // The two paused frames count; the two after the removal do not.
    EXPECT_EQ(calls, 2);
}

TEST(Director, AutoreleasedObjectsGoAtTheEndOfTheFrame) {
    AppDriver app;
    // Taken after the driver is built, so that its own objects are part of the baseline.
    long before = Ref::liveCount();
    // Nobody retains this node, so the pool has its only reference and the next step's drain
    // deletes it.
    Node::create();
    EXPECT_EQ(Ref::liveCount(), before + 1);
    app.step();
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST(Surface, NoBorderDesignResolutionTable) {
    // NoBorder uses the larger of the two scales, so the design fills the frame and the excess is
    // cut. For 2960 x 1440 the width scale, 2960 / 1366 = 2.167, beats 1440 / 768 = 1.875; 1440 /
    // 2.167 leaves about 664.5 of the 768 units visible, and half of the missing 103.5, about
    // 51.7, is the origin's y.
    struct Case {
        float frameW, frameH, designW;
        float visibleW, visibleH, originY;
    };
    // The design is 768 high; the width follows the screen up to 1366.
    const Case cases[] = {
        {1280, 800, 1228.8f, 1228.8f, 768, 0},
        {1024, 768, 1024, 1024, 768, 0},
        {2960, 1440, 1366, 1366, 1440 * (1366.0f / 2960.0f), (768 - 1440 * (1366.0f / 2960.0f)) / 2},
    };
    for (const Case& c : cases) {
        Surface surface;
        surface.setFrameSize(c.frameW, c.frameH);
        surface.setDesignResolutionSize(c.designW, 768, ResolutionPolicy::NoBorder);
        EXPECT_NEAR(surface.getVisibleSize().width, c.visibleW, 1e-3) << c.frameW;
        EXPECT_NEAR(surface.getVisibleSize().height, c.visibleH, 1e-3) << c.frameW;
        EXPECT_NEAR(surface.getVisibleOrigin().y, c.originY, 1e-3) << c.frameW;
    }
}

TEST(Surface, PixelsMapToDesignSpaceWithYUp) {
    Surface surface;
    surface.setFrameSize(2732, 1536);
    surface.setDesignResolutionSize(1366, 768, ResolutionPolicy::NoBorder);
    // The frame is twice the design on each axis, so pixel (1366, 768) halves to (683, 384), and
    // the top row of pixels becomes design y 768.
    Point topLeft = surface.pixelsToDesign(Point(0, 0));
    EXPECT_NEAR(topLeft.x, 0, 1e-3);
    EXPECT_NEAR(topLeft.y, 768, 1e-3);
    Point centre = surface.pixelsToDesign(Point(1366, 768));
    EXPECT_NEAR(centre.x, 683, 1e-3);
    EXPECT_NEAR(centre.y, 384, 1e-3);
}

TEST(NotificationCenter, ObserversMayRemoveThemselvesWhileCalled) {
    NotificationCenter center;
    int a = 0, b = 0;
    // Just the addresses of ta and tb are used, as observer keys, so neither needs a value.
    int ta, tb;
    center.addObserver(&ta, "event_come_to_foreground", [&](Ref*) {
        ++a;
        // Removes the observer being called in the middle of a post. The second observer must
        // still be reached in that same pass, so b ends at 2 while a stays at 1.
        center.removeObserver(&ta, "event_come_to_foreground");
    });
    center.addObserver(&tb, "event_come_to_foreground", [&](Ref*) { ++b; });
    center.postNotification("event_come_to_foreground");
    center.postNotification("event_come_to_foreground");
    center.postNotification("other");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(center.observerCount("event_come_to_foreground"), 1u);
}

TEST(Director, ServiceWorkReachesTheFrameOnlyThroughTheHooksInstalled) {
    AppDriver app;  // installs the process-wide services' hooks, as a host does
    Director* director = Director::getInstance();
    // Takes out the HTTP hook the driver put in, so the next two steps run without one and the
    // answer has to wait for install().
    director->removeFrameHook(ServiceFrameHooks::kHttpHook);
    HttpClient client;
    int answered = 0;
    // Refused at once (not http): its handler still gets a failed response at the next dispatch.
    EXPECT_FALSE(client.send(std::make_shared<HttpRequest>("ftp://example.invalid/", "t",
                                                           [&](HttpClient*, HttpResponse*) { ++answered; })));
    app.step(2);
    EXPECT_EQ(answered, 0) << "the director does not reach for the HTTP client by itself";
    ServiceFrameHooks::install(*director, client, AudioEngine::getInstance());
    app.step();
    EXPECT_EQ(answered, 1);
    director->removeFrameHook(ServiceFrameHooks::kHttpHook);  // the client goes before the director
}
