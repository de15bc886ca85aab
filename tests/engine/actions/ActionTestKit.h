#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace vesu::testkit {

constexpr float kFrame = 1.0f / 60.0f;

// An interval that writes down every progress value it is given.
class Probe : public ActionInterval {
public:
    static Probe* create(float duration, std::vector<float>* seen) {
        return createZeroed<Probe>(duration, seen);
    }
    Probe() = default;
    bool init(float duration, std::vector<float>* seen) {
        seen_ = seen;
        return initWithDuration(duration);
    }
    Probe* clone() const override { return create(getDuration(), seen_); }
    void update(float t) override { seen_->push_back(t); }

private:
    std::vector<float>* seen_ = nullptr;
};

inline long countOf(const std::vector<float>& values, float value) {
    return std::count(values.begin(), values.end(), value);
}

// A fresh director running an empty scene; nodes made with addNode() are in
// it, so they are running and their actions step with the frames. On tear
// down everything must be gone: the live Ref count is back where it started.
class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::destroyInstance();
        AutoreleasePool::current().drain();
        liveAtStart_ = Ref::liveCount();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        Director::getInstance()->mainLoop(0.0f);  // the scene enters
    }

    void TearDown() override {
        Director::destroyInstance();
        AutoreleasePool::current().drain();
        EXPECT_EQ(Ref::liveCount(), liveAtStart_) << "objects leaked or were freed twice";
    }

    Node* addNode() {
        Node* node = Node::create();
        scene_->addChild(node);
        return node;
    }

    static void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) Director::getInstance()->mainLoop(dt);
    }

    Scene* scene_ = nullptr;

private:
    long liveAtStart_ = 0;
};

}  // namespace vesu::testkit
