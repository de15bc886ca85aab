// The instant actions: they fire once, on the first frame.
#include "engine/actions/Action.h"

#include <gtest/gtest.h>

#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/Hide.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Show.h"
#include "tests/engine/actions/ActionTestKit.h"
#include "tests/support/LogCapture.h"

using namespace vesu;
using testkit::ActionTest;

using InstantActions = ActionTest;

TEST_F(InstantActions, CallFuncFiresOnceOnTheFirstFrame) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(CallFunc::create([&] { ++calls; }));
    EXPECT_EQ(calls, 0) << "nothing happens before a frame";
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // More frames show that the finished action is not run again.
    frames(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(InstantActions, CallFuncNIsGivenItsTarget) {
    Node* node = addNode();
    Node* given = nullptr;
    node->runAction(CallFuncN::create([&](Node* n) { given = n; }));
    frames(1);
    EXPECT_EQ(given, node);
}

TEST_F(InstantActions, ShowHideAndRemoveSelf) {
    Node* node = addNode();
    // RemoveSelf takes away the parent's hold on the node. This extra reference keeps the node
    // alive for the checks after it, and the release at the end gives it back.
    node->retain();
    node->runAction(Hide::create());
    frames(1);
    EXPECT_FALSE(node->isVisible());
    node->runAction(Show::create());
    frames(1);
    EXPECT_TRUE(node->isVisible());
    node->runAction(RemoveSelf::create());
    frames(1);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    node->release();
}

TEST_F(InstantActions, AnEmptyFunctionIsRefused) {
    testkit::LogCapture log;
    // An empty function is refused when the action is made, with a log line and a null result,
    // instead of failing later when a frame would call it.
    EXPECT_EQ(CallFunc::create(nullptr), nullptr);
    EXPECT_EQ(CallFuncN::create(nullptr), nullptr);
    EXPECT_EQ(log.count("needs a function"), 2u);
}

TEST_F(InstantActions, ClonesCallTheSameFunction) {
    Node* node = addNode();
    int calls = 0;
    CallFunc* call = CallFunc::create([&] { ++calls; });
    // Only the clones run, on the same node in the same frame. Both raise the one counter, so the
    // captured reference is shared and not a copy of the count.
    node->runAction(call->clone());
    node->runAction(call->clone());
    frames(1);
    EXPECT_EQ(calls, 2);
}
