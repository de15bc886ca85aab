/*
 * Drives the engine's director from a test: construction replaces the director and configures the
 * shared surface, and the destructor undoes both. Time advances only through step(), which calls
 * the main loop with a fixed delta; run(), advance() and screenshot() all go through it. Input
 * calls go straight to the current director's dispatcher without stepping a frame.
 */
#include "tests/support/AppDriver.h"

#include <functional>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/InputDispatcher.h"
#include "engine/director/ServiceFrameHooks.h"
#include "engine/director/Surface.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/scene/Scene.h"

namespace vesu::testkit {

namespace {
InputDispatcher& input() { return Director::getInstance()->getInputDispatcher(); }
}  // namespace

AppDriver::AppDriver() : AppDriver(Options()) {}

AppDriver::AppDriver(const Options& options) {
    Director::destroyInstance();
    Surface& surface = Surface::shared();
    surface.reset();
    surface.setFrameSize(float(options.frameWidth), float(options.frameHeight));
    // Both sizes must be positive; setting just one leaves the design resolution as reset() left
    // it.
    if (options.designWidth > 0 && options.designHeight > 0)
        surface.setDesignResolutionSize(options.designWidth, options.designHeight, ResolutionPolicy::NoBorder);
    Director* director = Director::getInstance();
    director->setSurface(&surface);
    ServiceFrameHooks::installShared(*director);
    if (options.draw) {
        renderer_ = OffscreenRenderer::create(options.frameWidth, options.frameHeight);
        director->setRenderer(renderer_.get());
    }
}

// renderer_ is a member, so it is destroyed after this body and outlives the director that was
// given its raw pointer. Draining the pool then releases what is still autoreleased, so it does
// not linger into the next test.
AppDriver::~AppDriver() {
    Director::destroyInstance();
    AutoreleasePool::current().drain();
    Surface::shared().reset();
}

void AppDriver::run(Scene* scene) {
    Director::getInstance()->runWithScene(scene);
    step();
}

void AppDriver::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(dt);
}

// Runs whole frames, so it can overshoot: 0.1 s at dt 0.04 takes three frames, 0.12 s in all. Zero
// seconds steps nothing.
void AppDriver::advance(float seconds, float dt) {
    for (float t = 0; t < seconds; t += dt) step(1, dt);
}

void AppDriver::touchBegin(int id, float x, float y) { input().touch(InputDispatcher::Phase::Began, id, Point(x, y)); }
void AppDriver::touchMove(int id, float x, float y) { input().touch(InputDispatcher::Phase::Moved, id, Point(x, y)); }
void AppDriver::touchEnd(int id, float x, float y) { input().touch(InputDispatcher::Phase::Ended, id, Point(x, y)); }
void AppDriver::touchCancel(int id, float x, float y) {
    input().touch(InputDispatcher::Phase::Cancelled, id, Point(x, y));
}

void AppDriver::tap(float x, float y, int id) {
    touchBegin(id, x, y);
    touchEnd(id, x, y);
}

void AppDriver::drag(Point from, Point to, int steps, int id) {
    touchBegin(id, from.x, from.y);
    // Counting from 1 skips the start point, which touchBegin already reported, and puts the last
    // move exactly on `to`. From x 0 to 100 in 10 steps the moves are at 10, 20, up to 100. With
    // steps 0 there are no moves and no division.
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / float(steps);
        touchMove(id, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    }
    touchEnd(id, to.x, to.y);
}

void AppDriver::keyBack() { input().keyBack(); }
void AppDriver::keyMenu() { input().keyMenu(); }
void AppDriver::type(const std::string& text) { input().insertText(text); }
void AppDriver::deleteBackward() { input().deleteBackward(); }

Scene* AppDriver::runningScene() const { return Director::getInstance()->getRunningScene(); }

Image AppDriver::screenshot() {
    Image shot;
    if (!renderer_) return shot;
    // The capture writes into the local `shot`, so the frame must run before this returns. Its
    // delta of 0 keeps the screenshot from advancing time.
    Director::getInstance()->setFrameCapture([&shot](Renderer& renderer) { shot = renderer.readPixels(); });
    step(1, 0.0f);
    return shot;
}

Node* AppDriver::findByName(Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (Node* child : root->getChildren())
        if (Node* found = findByName(child, name)) return found;
    return nullptr;
}

}  // namespace vesu::testkit
