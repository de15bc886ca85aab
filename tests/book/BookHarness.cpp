/*
 * Boots the book without a window or sound and drives it through the director singleton. The
 * constructor sets up what launch() relies on: drivers, folders, frame size, frame hooks and, on
 * request, an off-screen renderer. After that, touches go to the director's input dispatcher and
 * time passes only when a step is run. Much of this state belongs to the process and outlives the
 * harness, so each test needs a process of its own.
 */
#include "tests/book/BookHarness.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "Classes/BookApplication.h"
#include "Classes/CatalogueServer.h"
#include "desktop/bridge/HostRecorder.h"
#include "engine/director/Director.h"
#include "engine/director/InputDispatcher.h"
#include "engine/director/ServiceFrameHooks.h"
#include "engine/director/Surface.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/platform/FileUtils.h"

namespace book::testkit {

BookHarness::BookHarness(const std::string& dataFolder, int frameWidth, int frameHeight, bool draw) {
    // SDL reads its driver names from the environment, so they are set first; the 1 overrides
    // values already there.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    vesu::FileUtils& files = vesu::FileUtils::getInstance();
    files.setSearchRoots({VESU_ASSETS_DIR});
    files.setWritablePath(dataFolder);
    HostRecorder::setRecording(true);
    // Hermetic by default: a test that wants the catalogue names its server.
    CatalogueServer::setBaseUrl("");
    vesu::Surface::shared().setFrameSize(float(frameWidth), float(frameHeight));
    vesu::ServiceFrameHooks::installShared(*vesu::Director::getInstance());
    if (draw) {
        renderer_ = vesu::OffscreenRenderer::create(frameWidth, frameHeight);
        vesu::Director::getInstance()->setRenderer(renderer_.get());
    }
}

BookHarness::~BookHarness() {
    // The director holds a raw pointer, which must be cleared before renderer_ is destroyed after
    // this body.
    if (renderer_) vesu::Director::getInstance()->setRenderer(nullptr);
}

void BookHarness::launch() {
    // NOTE: lives for the process, as on the phone.
    auto* application = new BookApplication();
    application->run();
}

void BookHarness::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) vesu::Director::getInstance()->mainLoop(dt);
}

void BookHarness::advance(float seconds, float dt) {
    // Whole steps only, so the end may be overshot: advance(1, 0.4) runs three steps, 1.2 s in
    // all.
    for (float t = 0; t < seconds; t += dt) step(1, dt);
}

vesu::Image BookHarness::drawnFrame() {
    vesu::Image shot;
    vesu::Director::getInstance()->setFrameCapture([&shot](vesu::Renderer& r) { shot = r.readPixels(); });
    step(1, 0.0f);
    // The callback refers to the local `shot`, so it must not outlive this call.
    vesu::Director::getInstance()->setFrameCapture(nullptr);
    return shot;
}

namespace {
vesu::InputDispatcher& input() { return vesu::Director::getInstance()->getInputDispatcher(); }
using Phase = vesu::InputDispatcher::Phase;
}  // namespace

void BookHarness::touchBegin(int id, float x, float y) { input().touch(Phase::Began, id, vesu::Point(x, y)); }
void BookHarness::touchMove(int id, float x, float y) { input().touch(Phase::Moved, id, vesu::Point(x, y)); }
void BookHarness::touchEnd(int id, float x, float y) { input().touch(Phase::Ended, id, vesu::Point(x, y)); }

void BookHarness::tap(float x, float y, int id) {
    touchBegin(id, x, y);
    touchEnd(id, x, y);
}

vesu::Scene* BookHarness::runningScene() const { return vesu::Director::getInstance()->getRunningScene(); }

}  // namespace book::testkit
