/*
 * Runs two scenes side by side for a set time. init() retains both, onEnter() enters the new one
 * and schedules a step that adds up time, and finish() passes the new scene to the director.
 * onExit() then retires the old scene and tells the new one that the transition is over.
 */
#include "engine/director/TransitionScene.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"

namespace vesu {

TransitionScene* TransitionScene::create(float duration, Scene* inScene) {
    return createZeroed<TransitionScene>(duration, inScene);
}

TransitionScene::~TransitionScene() {
    releaseAndClear(inScene_);
    releaseAndClear(outScene_);
}

bool TransitionScene::init(float duration, Scene* inScene) {
    if (!Scene::init()) return false;
    if (!inScene) {
        Log::error("TRANSITION: no scene to show");
        return false;
    }
    // NaN needs its own test because every ordered comparison with it is false; as a duration it
    // would keep step() from ever finishing.
    if (std::isnan(duration) || duration < 0) {
        Log::error("TRANSITION: duration %f is not a time; using 0", static_cast<double>(duration));
        duration = 0;
    }
    duration_ = duration;
    assignRetained(inScene_, inScene);
    // The scene being left is the one running when the transition is made.
    assignRetained(outScene_, Director::getInstance()->getRunningScene());
    return true;
}

float TransitionScene::getProgress() const {
    // A zero duration counts as complete, which also avoids dividing by zero.
    return duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (outScene_) outScene_->onExitTransitionDidStart();
    inScene_->onEnter();
    schedule("transition", [this](float dt) { step(dt); });
}

void TransitionScene::step(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    // With duration 0 the first step already finishes.
    if (elapsed_ >= duration_) finish();
}

void TransitionScene::finish() {
    finished_ = true;
    // Drops the overshoot: 1.02 s elapsed of 1 s becomes exactly 1 s.
    elapsed_ = duration_;
    finishLook();
    unschedule("transition");
    Director::getInstance()->replaceScene(inScene_);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (outScene_) {
        if (outScene_->isRunning()) outScene_->onExit();
        outScene_->cleanup();
        // Clearing the pointer keeps a later cleanup() from cleaning the old scene a second time.
        releaseAndClear(outScene_);
    }
    inScene_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // The old scene is still held here only if onExit() has not run.
    if (outScene_) outScene_->cleanup();
}

void TransitionScene::visit(Renderer& renderer, const DrawState& parent) {
    drawProgress(renderer, parent, getProgress());
}

void TransitionScene::drawProgress(Renderer& renderer, const DrawState& parent, float t) {
    Scene* shown = t < 1.0f && outScene_ ? outScene_ : inScene_;
    shown->visit(renderer, parent);
}

}  // namespace vesu
