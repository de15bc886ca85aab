/*
 * Feeds touches, keys and text to the director's input dispatcher and records what reaches the
 * layers and the text delegate. Touches go in as frame pixels with y down and reach layers in
 * design space with y up. A claiming layer can take a touch for itself, and what is left goes to
 * the ordinary layers in sets. A touch whose begin was ignored stays ignored until its id begins
 * again, and layers are found through the running scene, so most tests run a scene first.
 */
#include "engine/director/InputDispatcher.h"

#include <gtest/gtest.h>

#include "engine/base/Create.h"
#include "engine/director/Director.h"
#include "engine/director/TextInputDelegate.h"
#include "engine/director/TransitionScene.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "tests/support/AppDriver.h"

using namespace vesu;
using testkit::AppDriver;

namespace {

// An event carries the size of its set, as in "began:2", so one call with two touches differs from
// two calls with one. locations keeps growing over all phases in the order of delivery.
struct RecordingLayer : Layer {
    std::vector<std::string> events;
    std::vector<Point> locations;
    void onTouchesBegan(const TouchSet& t) override { record("began", t); }
    void onTouchesMoved(const TouchSet& t) override { record("moved", t); }
    void onTouchesEnded(const TouchSet& t) override { record("ended", t); }
    void keyBackClicked() override { events.push_back("back"); }
    void keyMenuClicked() override { events.push_back("menu"); }
    void record(const char* what, const TouchSet& touches) {
        events.push_back(std::string(what) + ":" + std::to_string(touches.size()));
        for (Touch* t : touches) locations.push_back(t->getLocation());
    }
};

// Claims touches inside its rectangle, like a menu.
struct ClaimingLayer : Layer {
    Rect area;
    std::vector<std::string> events;
    bool claimsTouches() const override { return true; }
    // The answer at the begin settles who gets the rest of the touch: true brings its later events
    // to the claimed handlers here, false lets it go on to the ordinary layers. area is compared
    // with getLocation(), so it is in design space.
    bool onTouchClaimBegan(Touch* touch) override {
        bool mine = area.containsPoint(touch->getLocation());
        if (mine) events.push_back("claimed");
        return mine;
    }
    void onClaimedTouchMoved(Touch*) override { events.push_back("moved"); }
    void onClaimedTouchEnded(Touch*) override { events.push_back("ended"); }
};

struct Field : TextInputDelegate {
    std::string text;
    int detached = 0;
    void insertText(const std::string& t) override { text += t; }
    // Appends a mark instead of erasing, so the call and its place among the inserts stay visible
    // in text.
    void deleteBackward() override { text += "<"; }
    void didDetachFromKeyboard() override { ++detached; }
};

}  // namespace

TEST(InputDispatcher, TouchesArriveInDesignSpaceAsSets) {
    AppDriver::Options options;
    // The frame is exactly twice the design on both axes. Halving is exact in floating point,
    // which lets the locations below be compared with plain equality.
    options.frameWidth = 2048;
    options.frameHeight = 1536;
    options.designWidth = 1024;
    options.designHeight = 768;
    AppDriver app(options);
    Scene* scene = Scene::create();
    auto* layer = createZeroed<RecordingLayer>();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    app.run(scene);

    // Two fingers passed in one call must arrive as one set of two. Pixel (0, 1536) is the
    // bottom-left corner and becomes (0, 0); pixel (2048, 0) is the top-right and becomes (1024,
    // 768).
    Director::getInstance()->getInputDispatcher().touches(InputDispatcher::Phase::Began,
                                                          {{3, Point(0, 1536)}, {4, Point(2048, 0)}});
    app.touchMove(3, 1024, 768);
    app.touchEnd(3, 1024, 768);
    app.touchEnd(4, 2048, 0);
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began:2", "moved:1", "ended:1", "ended:1"}));
    EXPECT_EQ(layer->locations[0], Point(0, 0));
    EXPECT_EQ(layer->locations[1], Point(1024, 768));
    EXPECT_EQ(layer->locations[2], Point(512, 384));
}

TEST(InputDispatcher, ClaimedTouchesNeverReachOtherLayers) {
    AppDriver app;
    Scene* scene = Scene::create();
    auto* layer = createZeroed<RecordingLayer>();
    layer->setTouchEnabled(true);
    auto* claimer = createZeroed<ClaimingLayer>();
    claimer->area = Rect(0, 0, 100, 100);
    scene->addChild(layer);
    scene->addChild(claimer);
    app.run(scene);

    // 768 - y turns a design height into a y-down pixel: this tap lands at design (50, 50), within
    // the 100 x 100 area, and the next at (500, 500).
    app.tap(50, 768 - 50);   // inside the claimed area
    app.tap(500, 768 - 500); // outside
    EXPECT_EQ(claimer->events, (std::vector<std::string>{"claimed", "ended"}));
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began:1", "ended:1"}));
}

TEST(InputDispatcher, DisabledLayersHearNothingAndKeysReachKeypadLayers) {
    AppDriver app;
    Scene* scene = Scene::create();
    auto* layer = createZeroed<RecordingLayer>();
    scene->addChild(layer);
    app.run(scene);
    // Neither touches nor keys have been enabled on the layer, so it must miss both the tap and
    // the back key.
    app.tap(10, 10);
    app.keyBack();
    EXPECT_TRUE(layer->events.empty());
    layer->setKeypadEnabled(true);
    app.keyBack();
    app.keyMenu();
    EXPECT_EQ(layer->events, (std::vector<std::string>{"back", "menu"}));
}

TEST(InputDispatcher, TouchesDuringATransitionAreIgnored) {
    AppDriver app;
    app.run(Scene::create());
    Scene* next = Scene::create();
    auto* layer = createZeroed<RecordingLayer>();
    layer->setTouchEnabled(true);
    next->addChild(layer);
    Director::getInstance()->replaceScene(TransitionScene::create(0.5f, next));
    app.step();
    app.touchBegin(0, 10, 10);
    app.advance(0.6f);
    ASSERT_EQ(app.runningScene(), next);
    app.touchMove(0, 20, 20);  // its begin was ignored, so the rest is too
    app.touchEnd(0, 20, 20);
    EXPECT_TRUE(layer->events.empty());
    // A new begin is accepted once next is running. A tap is a begin and an end, hence two events.
    app.tap(30, 30);
    EXPECT_EQ(layer->events.size(), 2u);
}

TEST(InputDispatcher, UnknownAndRepeatedTouchIdsAreHarmless) {
    AppDriver app;
    Scene* scene = Scene::create();
    auto* layer = createZeroed<RecordingLayer>();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    app.run(scene);
    // Id 9 has not begun, so its move and end are dropped. Id 1 begins twice but only the first
    // counts, and an empty begin makes no call, which leaves one event and one active touch.
    app.touchMove(9, 1, 1);
    app.touchEnd(9, 1, 1);
    app.touchBegin(1, 1, 1);
    app.touchBegin(1, 2, 2);
    Director::getInstance()->getInputDispatcher().touches(InputDispatcher::Phase::Began, {});
    EXPECT_EQ(layer->events, (std::vector<std::string>{"began:1"}));
    EXPECT_EQ(Director::getInstance()->getInputDispatcher().activeTouchCount(), 1u);
}

TEST(InputDispatcher, TextGoesToTheAttachedDelegateOnly) {
    AppDriver app;
    InputDispatcher& input = Director::getInstance()->getInputDispatcher();
    Field first, second;
    input.insertText("lost");
    input.attachTextInput(&first);
    input.insertText("Ay");
    input.deleteBackward();
    // Attaching second pushes first out with no explicit detach, so first is still told that it
    // lost the keyboard, and just once.
    input.attachTextInput(&second);
    input.insertText("u");
    input.detachTextInput(&second);
    input.insertText("lost");
    EXPECT_EQ(first.text, "Ay<");
    EXPECT_EQ(second.text, "u");
    EXPECT_EQ(first.detached, 1);
    EXPECT_EQ(second.detached, 1);
}

namespace {

// Writes its name into a shared log when a touch begins on it.
struct NamedLayer : Layer {
    std::string name;
    std::vector<std::string>* log = nullptr;
    static NamedLayer* make(const std::string& name, std::vector<std::string>* log) {
        auto* layer = createZeroed<NamedLayer>();
        layer->name = name;
        layer->log = log;
        layer->setTouchEnabled(true);
        return layer;
    }
    // Logs begins alone, so a tap adds the name once and not again for its end.
    void onTouchesBegan(const TouchSet&) override { log->push_back(name); }
};

}  // namespace

TEST(InputDispatcher, LayersAddedReorderedOrRemovedBetweenEventsAreFoundAnew) {
    AppDriver app;
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    NamedLayer* a = NamedLayer::make("a", &log);
    NamedLayer* b = NamedLayer::make("b", &log);
    scene->addChild(a);
    scene->addChild(b);
    app.run(scene);
    // Clears the log before each tap and returns a copy, so a result holds the order of that one
    // tap.
    auto tapOrder = [&] {
        log.clear();
        app.tap(10, 10);
        return log;
    };
    // Delivery runs from front to back: b was added last, lies on top and hears the touch first.
    EXPECT_EQ(tapOrder(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(tapOrder(), (std::vector<std::string>{"b", "a"}));  // the same tree: the same answer
    // The higher order lifts a in front of b. The previous answer was for the old order, so a
    // remembered list of layers must not outlive this change.
    scene->reorderChild(a, 5);
    EXPECT_EQ(tapOrder(), (std::vector<std::string>{"a", "b"}));
    // c hangs below a plain node, so the search has to go through nodes that are not layers. As a
    // descendant of a, it lies in front of a.
    Node* holder = Node::create();
    holder->addChild(NamedLayer::make("c", &log));
    a->addChild(holder);
    EXPECT_EQ(tapOrder(), (std::vector<std::string>{"c", "a", "b"}));
    // Taking a out removes its whole subtree, so c falls silent with it.
    a->removeFromParent();
    EXPECT_EQ(tapOrder(), (std::vector<std::string>{"b"}));
    b->setTouchEnabled(false);
    EXPECT_TRUE(tapOrder().empty());
}
