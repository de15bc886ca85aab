/*
 * Checks the node tree: child order, refused parent links, enter and exit callbacks, scheduled
 * steps, space conversions, and opacity and colour handed from parent to child. Each test builds
 * its own AppDriver, and those that need running nodes pass it a scene with app.run before they
 * look at callbacks or ticks. RecordingNode writes its callbacks into a journal the test owns, and
 * tagsOf turns a child list into tags that compare easily. The leak checks compare
 * Ref::liveCount() before and after, with the autorelease pool drained in between.
 */
#include "engine/scene/Node.h"
#include "engine/base/Create.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/AppDriver.h"
#include "tests/support/LogCapture.h"

using namespace vesu;
using testkit::AppDriver;
using testkit::LogCapture;

namespace {

// Writes its entry before calling the base class, so a parent's line stands ahead of those of
// children reached through the base call. With a null journal it only forwards.
struct RecordingNode : Node {
    std::vector<std::string>* journal = nullptr;
    std::string label;
    void onEnter() override {
        if (journal) journal->push_back(label + ".enter");
        Node::onEnter();
    }
    void onExit() override {
        if (journal) journal->push_back(label + ".exit");
        Node::onExit();
    }
    static RecordingNode* make(std::vector<std::string>* journal, const std::string& label) {
        auto* n = createZeroed<RecordingNode>();
        // Set before the node is handed out, so that adding it to a running parent, which enters
        // it at once, is already journaled.
        n->journal = journal;
        n->label = label;
        return n;
    }
};

std::vector<int> tagsOf(Node* parent) {
    std::vector<int> tags;
    for (Node* child : parent->getChildren()) tags.push_back(child->getTag());
    return tags;
}

}  // namespace

TEST(Node, ChildrenSortByZOrderKeepingArrivalOrderForEqualZ) {
    AppDriver app;
    Node* parent = Node::create();
    parent->addChild(Node::create(), 1, 10);
    parent->addChild(Node::create(), 0, 20);
    parent->addChild(Node::create(), 1, 30);
    parent->addChild(Node::create(), -1, 40);
    parent->addChild(Node::create(), 0, 50);
    // Sorted by z: 40 at -1, then 20 and 50 at 0, then 10 and 30 at 1, each group in the order it
    // was added.
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{40, 20, 50, 10, 30}));
    // A reordered child counts as the newest arrival at its new z, so 20 lands behind 10 and 30
    // although it was added before 30.
    parent->reorderChild(parent->getChildByTag(20), 1);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{40, 50, 10, 30, 20}));
}

TEST(Node, BadHierarchyRequestsAreLoggedNoOps) {
    AppDriver app;
    LogCapture log;
    // Taken once the driver is up, so objects made by its start-up are part of the baseline.
    long before = Ref::liveCount();
    {
        Node* a = Node::create();
        Node* b = Node::create();
        Node* stranger = Node::create();
        a->addChild(b);
        Node* other = Node::create();
        other->addChild(b);  // already has a parent
        EXPECT_EQ(b->getParent(), a);
        a->removeChild(stranger);  // not a child
        b->addChild(a);  // a cycle
        EXPECT_EQ(a->getParent(), nullptr);
        // Adding a node to itself and adding null must both leave the list alone, so b stays the
        // only child.
        a->addChild(a);
        a->addChild(nullptr);
        EXPECT_EQ(a->getChildrenCount(), 1u);
    }
    EXPECT_TRUE(log.contains("already has a parent"));
    EXPECT_TRUE(log.contains("not a child"));
    EXPECT_TRUE(log.contains("ancestor"));
    // The pool still holds a reference to each created node; without the drain they would be
    // counted as leaks.
    AutoreleasePool::current().drain();
    EXPECT_EQ(Ref::liveCount(), before) << "nothing may leak";
}

TEST(Node, EnterAndExitFollowTheRunningScene) {
    std::vector<std::string> journal;  // outlives the app, whose scenes write to it
    AppDriver app;
    Scene* scene = Scene::create();
    RecordingNode* parent = RecordingNode::make(&journal, "parent");
    parent->addChild(RecordingNode::make(&journal, "child"));
    scene->addChild(parent);
    EXPECT_TRUE(journal.empty()) << "nothing enters before the scene runs";
    app.run(scene);
    EXPECT_EQ(journal, (std::vector<std::string>{"parent.enter", "child.enter"}));
    EXPECT_TRUE(parent->isRunning());
    RecordingNode* late = RecordingNode::make(&journal, "late");
    parent->addChild(late);
    EXPECT_TRUE(late->isRunning()) << "a child added to a running node enters at once";
    // Drops the enter entries, including late's, so the next comparison sees exits alone.
    journal.clear();
    parent->removeFromParent();
    EXPECT_EQ(journal, (std::vector<std::string>{"parent.exit", "child.exit", "late.exit"}));
}

TEST(Node, ScheduledStepsRunOnlyWhileRunningAndCleanupRemovesThem) {
    AppDriver app;
    Scene* scene = Scene::create();
    Node* node = Node::create();
    // The test's own reference keeps the node alive while it is detached from the scene; the
    // release at the end pairs with it.
    node->retain();
    scene->addChild(node);
    app.run(scene);
    // Detached without clean-up before anything is scheduled, so the step is registered on a node
    // that is not running.
    node->removeFromParentAndCleanup(false);
    int ticks = 0;
    node->schedule("tick", [&](float) { ++ticks; });
    app.step(3);
    EXPECT_EQ(ticks, 0) << "a node outside the running scene does not tick";
    scene->addChild(node);
    app.step(3);
    EXPECT_EQ(ticks, 3);
    node->removeFromParentAndCleanup(false);
    app.step(2);
    EXPECT_EQ(ticks, 3) << "paused while out of the scene";
    scene->addChild(node);
    app.step(1);
    EXPECT_EQ(ticks, 4) << "resumed when back";
    // Unlike the removals above, this one drops the step itself, so adding the node back does not
    // resume it.
    node->removeFromParent();  // with clean-up
    scene->addChild(node);
    app.step(2);
    EXPECT_EQ(ticks, 4) << "clean-up removed the step";
    node->release();
}

TEST(Node, TransformsAndSpaceConversions) {
    AppDriver app;
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize(Size(40, 20));
    child->setAnchorPoint(Point(0.5f, 0.5f));
    child->setPosition(10, 10);
    parent->addChild(child);
    // The anchor sits on the position: x is 10 - 0.5 * 40 = -10 and y is 10 - 0.5 * 20 = 0.
    Rect box = child->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, -10);
    EXPECT_FLOAT_EQ(box.origin.y, 0);
    EXPECT_FLOAT_EQ(box.size.width, 40);
    EXPECT_EQ(child->getBoundingBoxInWorld(), Rect(80, 50, 80, 40));  // the parent's move and scale applied
    // Without a parent of its own, the node's parent space and world space are the same.
    EXPECT_EQ(parent->getBoundingBoxInWorld(), parent->getBoundingBox());
    Point world = child->convertToWorldSpace(Point(0, 0));
    EXPECT_FLOAT_EQ(world.x, 100 + 2 * (10 - 20));
    EXPECT_FLOAT_EQ(world.y, 50 + 2 * (10 - 10));
    Point back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 0, 1e-4);
    // The AR variant measures from the anchor point, 20 units right of the left edge, so the same
    // corner reads -20.
    EXPECT_NEAR(child->convertToNodeSpaceAR(world).x, -20, 1e-4);

    child->setRotation(90);  // clockwise
    // With y up, a clockwise quarter turn takes (10, 0) to (0, -10), which is (10, 0) in the
    // parent and (120, 50) in the world.
    Point tip = child->convertToWorldSpaceAR(Point(10, 0));
    EXPECT_NEAR(tip.x, 100 + 2 * 10, 1e-3);
    EXPECT_NEAR(tip.y, 50 + 2 * (10 - 10), 1e-3);
    const Rect turned = child->getBoundingBoxInWorld();  // 20 x 40 about (10, 10), then moved and scaled
    EXPECT_NEAR(turned.origin.x, 100, 1e-3);
    EXPECT_NEAR(turned.origin.y, 30, 1e-3);
    EXPECT_NEAR(turned.size.width, 40, 1e-3);
    EXPECT_NEAR(turned.size.height, 80, 1e-3);
}

TEST(Node, OpacityCascadesToChildren) {
    AppDriver app;
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    // 128 * 128 / 255 is 64.25, cut to 64. The cascade switch is read on the child, so turning it
    // off there restores its own 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    child->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST(Node, WhatIsDrawnIsWhatIsDisplayed) {
    AppDriver app;
    Node* grand = Node::create();
    Node* parent = Node::create();
    Node* child = Node::create();
    grand->addChild(parent);
    parent->addChild(child);
    grand->setOpacity(200);
    grand->setColor(Color3B(200, 100, 50));
    parent->setOpacity(100);
    parent->setColor(Color3B(128, 255, 10));
    child->setColor(Color3B(255, 128, 255));
    // Walks the drawing path and the getter path for both settings. True comes last because the
    // colour check after the loop needs the cascade on.
    for (bool cascadeColor : {false, true}) {
        for (Node* node : {grand, parent, child}) node->setCascadeColorEnabled(cascadeColor);
        DrawState drawn = child->childState(parent->childState(grand->childState(DrawState())));
        EXPECT_EQ(drawn.opacity, child->getDisplayedOpacity());
        EXPECT_EQ(drawn.color, child->getDisplayedColor());
    }
    // Integer steps from left to right: 255 * 100 / 255 = 100, then 100 * 200 / 255 = 78.
    EXPECT_EQ(child->getDisplayedOpacity(), 255 * 100 / 255 * 200 / 255);
    // Blue shows the rounding: 255 * 10 / 255 = 10, then 10 * 50 / 255 = 1.96, which becomes 1.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(100, 50, 1));  // each step rounds down
}

TEST(Node, UserObjectIsRetainedAndReleased) {
    AppDriver app;
    long before = Ref::liveCount();
    {
        Node* node = Node::create();
        Node* payload = Node::create();
        node->setUserObject(payload);
        // One reference belongs to the autorelease pool and one to the node; both must go before
        // the payload is freed.
        EXPECT_EQ(payload->getReferenceCount(), 2u);
    }
    AutoreleasePool::current().drain();
    EXPECT_EQ(Ref::liveCount(), before);
}
