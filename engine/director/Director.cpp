#include "engine/director/Director.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/InputDispatcher.h"
#include "engine/director/Scheduler.h"
#include "engine/director/Surface.h"
#include "engine/gfx/FileBytes.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace vesu {

namespace {
Director* gDirector = nullptr;
std::atomic<bool> gFrameRequested{false};
std::mutex gFrameRequestMutex;
std::function<void()> gFrameRequestListener;  // guarded by gFrameRequestMutex
}

Director* Director::getInstance() {
    if (!gDirector) gDirector = new Director();
    return gDirector;
}

bool Director::hasInstance() { return gDirector != nullptr; }

void Director::destroyInstance() {
    if (!gDirector) return;
    // gDirector stays set through the purge and the drain, so a destructor that calls
    // getInstance() gets this director and does not create a second one.
    gDirector->purge();
    AutoreleasePool::current().drain();
    delete gDirector;
    gDirector = nullptr;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      input_(std::make_unique<InputDispatcher>()) {
    // Pictures are named as assets; the decoder opens files itself, so the
    // cache is given the file behind a name (the name itself when there is
    // none, so the decoder's log line names what is missing). A path on
    // this machine's disk is its own file: no lookup, whether it exists or not.
    TextureCache::getInstance().setPathResolver([](const std::string& name) {
        if (FileUtils::isAbsolutePath(name)) return name;
        std::string disk = FileUtils::getInstance().diskPathForAsset(name);
        return disk.empty() ? name : disk;
    });
    // A phone's pictures and fonts are entries of its package, with no file on disk.
    FileBytes::setReader([](const std::string& path, std::string& bytes, std::string& why) {
        const FileUtils& files = FileUtils::getInstance();
        bool packaged = files.getHost() == FileUtils::Host::Jni &&
                        path.compare(0, std::strlen(FileUtils::kPackagedPrefix), FileUtils::kPackagedPrefix) == 0;
        if (!packaged) return FileBytes::readFromDisk(path, bytes, why);
        if (files.getContents(path, bytes)) return true;
        why = "not in the package";
        return false;
    });
    // Pictures drawn small are decoded for the screen as it is when they are decoded.
    TextureCache::getInstance().setPixelsPerPointSource([] {
        const Surface* surface = Director::hasInstance() ? Director::getInstance()->getSurface() : nullptr;
        return surface ? surface->getPixelsPerPoint() : 1.0f;
    });
}

Director::~Director() = default;

Size Director::getWinSize() const {
    if (!surface_) return {};
    return surface_->hasDesignResolution() ? surface_->getDesignResolutionSize() : surface_->getFrameSize();
}

Size Director::getWinSizeInPixels() const { return surface_ ? surface_->getFrameSize() : Size(); }

Size Director::getVisibleSize() const { return surface_ ? surface_->getVisibleSize() : Size(); }

Point Director::getVisibleOrigin() const { return surface_ ? surface_->getVisibleOrigin() : Point(); }

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        Log::error("DIRECTOR: runWithScene needs a scene");
        return;
    }
    if (runningScene_ || nextScene_) {
        Log::error("DIRECTOR: runWithScene with a scene already running; replacing it instead");
    }
    replaceScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        Log::error("DIRECTOR: replaceScene needs a scene");
        return;
    }
    // Once the end is requested no scene is accepted, not even from a callback that runs during
    // purge().
    if (ended_ || endPending_) return;
    // With two calls before the next frame the later scene wins; the earlier one loses this
    // reference without having entered.
    assignRetained(nextScene_, scene);
}

void Director::setNextScene() {
    // The queue is emptied before any scene callback runs, so a replaceScene() made from onExit or
    // onEnter waits for the next frame and is not lost.
    Scene* next = nextScene_;
    nextScene_ = nullptr;  // our reference moves to runningScene_
    bool nextIsTransition = next->isTransition();
    bool runningIsTransition = runningScene_ && runningScene_->isTransition();
    // A transition exits the old scene itself when it ends.
    if (runningScene_ && !nextIsTransition) {
        if (runningScene_->isRunning()) {
            // A transition that gives way gets no onExitTransitionDidStart; the next scene then
            // gets no onEnterTransitionDidFinish from here either.
            if (!runningIsTransition) runningScene_->onExitTransitionDidStart();
            runningScene_->onExit();
        }
        runningScene_->cleanup();
    }
    Scene* old = runningScene_;
    runningScene_ = next;
    // Fingers still down belong to the old scene. Their later events find no entry and are
    // dropped.
    input_->reset();
    // A scene that is already running when it takes over must not enter twice.
    if (!next->isRunning()) {
        next->onEnter();
        if (!nextIsTransition && !runningIsTransition) next->onEnterTransitionDidFinish();
    }
    // The old scene is released after the new one entered: a transition still
    // holds it while it runs.
    if (old) old->release();
}

void Director::pause() { paused_ = true; }

void Director::resume() { paused_ = false; }

void Director::startAnimation() {
    if (!ended_) animating_ = true;
}

void Director::setAnimationInterval(double seconds) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        Log::error("DIRECTOR: animation interval %f refused", seconds);
        return;
    }
    animationInterval_ = seconds;
}

void Director::addFrameHook(const std::string& name, std::function<void()> hook) {
    removeFrameHook(name);
    frameHooks_.emplace_back(name, std::move(hook));
}

void Director::removeFrameHook(const std::string& name) {
    frameHooks_.erase(std::remove_if(frameHooks_.begin(), frameHooks_.end(),
                                     [&](const auto& h) { return h.first == name; }),
                      frameHooks_.end());
}

void Director::setFrameCapture(std::function<void(Renderer&)> capture) { frameCapture_ = std::move(capture); }

float Director::secondsUntilNextFrame() const {
    if (endPending_ || nextScene_ || frameCapture_ || gFrameRequested.load()) return 0;
    if (ended_ || !animating_ || paused_) return Scheduler::kUntilInput;
    if (actionManager_->hasRunningActions()) return 0;
    return scheduler_->secondsUntilNextStep();
}

void Director::requestFrame() {
    gFrameRequested.store(true);
    std::lock_guard<std::mutex> lock(gFrameRequestMutex);
    if (gFrameRequestListener) gFrameRequestListener();
}

void Director::setFrameRequestListener(std::function<void()> listener) {
    std::lock_guard<std::mutex> lock(gFrameRequestMutex);
    gFrameRequestListener = std::move(listener);
}

void Director::mainLoop(float dt, bool draw) {
    if (endPending_) {
        purge();
        return;
    }
    if (ended_ || !animating_) return;
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    gFrameRequested.store(false);  // before the hooks: a request they do not serve stays for the next frame
    // Work finished on other threads reaches the engine thread here (ServiceFrameHooks).
    auto hooks = frameHooks_;
    for (auto& hook : hooks) hook.second();
    if (!paused_) {
        scheduler_->update(dt);
        actionManager_->update(dt);
        secondsRunning_ += dt;
    }
    if (nextScene_) setNextScene();
    if (draw) drawScene();
    ++totalFrames_;
    AutoreleasePool::current().drain();
}

void Director::drawScene() {
    if (!renderer_ || !renderer_->isValid() || !runningScene_ || !surface_) return;
    renderer_->beginFrame(Color4B(0, 0, 0, 255));
    DrawState root;
    root.toTarget = surface_->designToPixels();
    runningScene_->visit(*renderer_, root);
    if (frameCapture_) {
        // Moved out and cleared before the call, so it runs once, and a capture set from inside it
        // is kept for the next drawn frame.
        auto capture = std::move(frameCapture_);
        frameCapture_ = nullptr;
        capture(*renderer_);
    }
    renderer_->endFrame();
}

void Director::purge() {
    // The flags change before any scene callback, so startAnimation() or replaceScene() called
    // from onExit has no effect.
    endPending_ = false;
    ended_ = true;
    animating_ = false;
    input_->reset();
    releaseAndClear(nextScene_);
    if (runningScene_) {
        if (runningScene_->isRunning()) {
            runningScene_->onExitTransitionDidStart();
            runningScene_->onExit();
        }
        runningScene_->cleanup();
        releaseAndClear(runningScene_);
    }
    scheduler_->unscheduleAll();
    actionManager_->removeAllActions();
    AutoreleasePool::current().drain();
}

}  // namespace vesu
