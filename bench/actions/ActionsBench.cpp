// One logic frame (scheduler + actions, no renderer) of a scene whose nodes
// each run a looping sequence, and the node space conversions touch tests use.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace vesu;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

Action* loopingSequence(int i) {
    float f = static_cast<float>(i % 7);
    return RepeatForever::create(Sequence::create({
        MoveBy::create(0.5f + 0.01f * f, Point(20, 10)),
        ScaleTo::create(0.4f, 1.2f),
        FadeTo::create(0.3f, 100),
        MoveBy::create(0.5f, Point(-20, -10)),
        ScaleTo::create(0.4f, 1.0f),
        FadeTo::create(0.3f, 255),
    }));
}

// A fresh director running a scene of `count` nodes, each with its sequence.
void bootScene(int count) {
    Director::destroyInstance();
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(0.0f);
    for (int i = 0; i < count; ++i) {
        Node* node = Node::create();
        node->setPosition(static_cast<float>(i % 100) * 10, static_cast<float>(i / 100) * 10);
        scene->addChild(node);
        node->runAction(loopingSequence(i));
    }
    Director::getInstance()->mainLoop(kFrame);  // starts every clock
}

void BM_FrameStepOfNodesRunningSequences(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    bootScene(count);
    for (auto _ : state) Director::getInstance()->mainLoop(kFrame);
    state.counters["per_node"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Director::destroyInstance();
}
BENCHMARK(BM_FrameStepOfNodesRunningSequences)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Every node of a running scene starts one short action in the same frame;
// the frame steps them all to their end. The cost per node should not grow
// with the number of nodes that run actions.
void BM_EveryNodeStartsAnActionInOneFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Director::destroyInstance();
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    std::vector<Node*> nodes;
    for (int i = 0; i < count; ++i) {
        nodes.push_back(Node::create());
        scene->addChild(nodes.back());
    }
    Director::getInstance()->mainLoop(0.0f);
    for (auto _ : state) {
        for (Node* node : nodes) node->runAction(MoveBy::create(kFrame * 0.5f, Point(1, 0)));
        Director::getInstance()->mainLoop(kFrame);
    }
    Director::destroyInstance();
}
BENCHMARK(BM_EveryNodeStartsAnActionInOneFrame)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// A scene of `count` nodes, each running its looping sequence, is built,
// entered, replaced by an empty scene and destroyed.
void BM_SceneOfActionNodesBuiltAndTornDown(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Director::destroyInstance();
    Director::getInstance()->runWithScene(Scene::create());
    Director::getInstance()->mainLoop(0.0f);
    for (auto _ : state) {
        Scene* scene = Scene::create();
        for (int i = 0; i < count; ++i) {
            Node* node = Node::create();
            scene->addChild(node);
            node->runAction(loopingSequence(i));
        }
        Director::getInstance()->replaceScene(scene);
        Director::getInstance()->mainLoop(kFrame);
        Director::getInstance()->replaceScene(Scene::create());
        Director::getInstance()->mainLoop(kFrame);
    }
    Director::destroyInstance();
}
BENCHMARK(BM_SceneOfActionNodesBuiltAndTornDown)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// A chain of five nodes under a scene, each moved, scaled and turned; returns the deepest.
Node* fiveDeep(Scene* scene) {
    Node* parent = scene;
    for (int level = 0; level < 5; ++level) {
        Node* node = Node::create();
        node->setContentSize(Size(100, 60));
        node->setAnchorPoint(Point(0.5f, 0.5f));
        node->setPosition(30.0f + level, 20.0f - level);
        node->setScale(1.1f);
        node->setRotation(7.0f * level);
        parent->addChild(node);
        parent = node;
    }
    return parent;
}

void BM_ConvertToNodeSpaceFiveDeep(benchmark::State& state) {
    Director::destroyInstance();
    Scene* scene = Scene::create();
    scene->retain();
    Node* deepest = fiveDeep(scene);
    Point world(400, 300);
    for (auto _ : state) {
        benchmark::DoNotOptimize(world);
        Point local = deepest->convertToNodeSpace(world);
        benchmark::DoNotOptimize(local);
    }
    scene->release();
    Director::destroyInstance();
}
BENCHMARK(BM_ConvertToNodeSpaceFiveDeep);

void BM_BoundingBoxFiveDeep(benchmark::State& state) {
    Director::destroyInstance();
    Scene* scene = Scene::create();
    scene->retain();
    Node* deepest = fiveDeep(scene);
    for (auto _ : state) {
        benchmark::DoNotOptimize(deepest);
        Rect box = deepest->getBoundingBox();
        benchmark::DoNotOptimize(box);
    }
    scene->release();
    Director::destroyInstance();
}
BENCHMARK(BM_BoundingBoxFiveDeep);

}  // namespace
