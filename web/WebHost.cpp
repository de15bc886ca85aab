#include "web/WebHost.h"

#include <algorithm>
#include <utility>

#include <emscripten.h>

#include "engine/base/Log.h"
#include "engine/base/ThreadCpuClock.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/InputDispatcher.h"
#include "engine/director/ServiceFrameHooks.h"
#include "engine/director/Surface.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/TextureCache.h"
#include "engine/gfx/WindowRenderer.h"
#include "engine/platform/SettingsStore.h"
#include "web/WebPage.h"

namespace vesu::web {

namespace {

// A frame after a long stall (a tab in the background) moves the scene by at most this much.
constexpr double kMaxFrameSeconds = 0.25;
// Pictures asked ahead are decoded while the frame has taken less than this ...
constexpr double kDecodeBudgetMs = 10.0;
// ... and one at least after this many frames without one.
constexpr int kMaxFramesWithoutDecode = 4;
// The reading bot's book-clock frames in one browser frame, at most, and the time they may take.
constexpr int kMaxStepsPerFrame = 8;
constexpr double kStepsBudgetMs = 14.0;

double millisecondsSince(uint64_t ticks) {
    return double(SDL_GetPerformanceCounter() - ticks) * 1000.0 / double(SDL_GetPerformanceFrequency());
}

InputDispatcher& engineInput() { return Director::getInstance()->getInputDispatcher(); }

// The back key is the browser's own: Escape and the Android back key never reach the book.
bool isBackKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
    return event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK;
}

}  // namespace

WebHost::WebHost(WebOptions options) : options_(std::move(options)) {}

WebHost::~WebHost() { finish(); }

bool WebHost::start(Application& application, desktop::FrameDriver* driver) {
    application_ = &application;
    driver_ = driver;
    // Each finger is its own input; no mouse events made from touches, nor touches from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The canvas keeps the page's keys (the browser's shortcuts and text fields) for the page.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    WindowOptions window;
    window.title = "Tarvok";
    window.width = options_.book.width;
    window.height = options_.book.height;
    window.vsync = true;
    renderer_ = WindowRenderer::create(window);
    if (!renderer_ || !renderer_->isValid()) {
        Log::error("WEB: could not make the canvas's renderer");
        renderer_.reset();
        return false;
    }
    Log::info("WEB: drawing with the %s renderer", renderer_->getBackendName().c_str());
    SDL_StopTextInput();  // the page's text box takes the typing (syncTextInput)
    // Making the canvas's window hides and shows it; the book has not begun, so that is no trip to the background.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    updateFrameSize();
    Director* director = Director::getInstance();
    director->setSurface(&Surface::shared());
    director->setRenderer(renderer_.get());
    ServiceFrameHooks::installShared(*director);
    if (application.run() != 0) {
        Log::error("WEB: the application did not finish launching");
        finish();
        return false;
    }
    lastTicks_ = SDL_GetPerformanceCounter();
    return true;
}

void WebHost::updateFrameSize() {
    const PixelSize pixels = renderer_->getOutputSize();
    Surface::shared().setFrameSize(float(pixels.width), float(pixels.height));
    input_.setSurfaceSize(float(pixels.width), float(pixels.height));
    const PixelSize units = renderer_->getWindowSize();
    if (units.width > 0 && units.height > 0)
        input_.setWindowScale(float(pixels.width) / float(units.width), float(pixels.height) / float(units.height));
}

bool WebHost::frame() {
    if (finished_) return false;
    Director* director = Director::getInstance();
    if (director->isEnded()) {
        finish();
        return false;
    }
    const uint64_t frameStart = SDL_GetPerformanceCounter();
    pumpEvents();
    syncTextInput();
    if (driver_) {
        // The bot's frames are the book's clock: as many as fit in the browser's frame, the last one drawn.
        for (int step = 0; step < kMaxStepsPerFrame && !finished_; ++step) {
            const bool last = step + 1 == kMaxStepsPerFrame || millisecondsSince(frameStart) > kStepsBudgetMs;
            runStep(last);
            if (last) break;
        }
    } else {
        runStep(true);
    }
    WebPage::frameTimed(millisecondsSince(frameStart));
    decodeAhead(frameStart);
    return !finished_;
}

void WebHost::runStep(bool draw) {
    Director* director = Director::getInstance();
    const uint64_t stepStart = SDL_GetPerformanceCounter();
    const double stepStartCpu = ThreadCpuClock::milliseconds();
    if (driver_) {
        const std::string picture = driver_->beforeFrame(engineInput());
        if (!picture.empty()) {
            draw = true;
            director->setFrameCapture([picture](Renderer& renderer) {
                if (!renderer.readPixels().saveToFile(picture))
                    Log::error("WEB: could not write the picture %s", picture.c_str());
            });
        }
    }
    const bool lastFrame = options_.stopAtFrame > 0 && framesRun_ + 1 >= options_.stopAtFrame;
    director->mainLoop(nextDelta(), draw || lastFrame);
    ++framesRun_;
    if (!firstFrameTold_) {
        firstFrameTold_ = true;
        WebPage::firstFrameDrawn();
    }
    if (driver_) {
        driver_->afterFrame(millisecondsSince(stepStart), ThreadCpuClock::milliseconds() - stepStartCpu);
        if (driver_->isFinished()) finish();
    }
    if (lastFrame) {
        Log::info("WEB: stopped drawing after frame %d", framesRun_);
        WebPage::stoppedAt(framesRun_);
        finished_ = true;  // the last picture stays on the canvas
    }
}

void WebHost::decodeAhead(uint64_t frameStart) {
    TextureCache& cache = TextureCache::getInstance();
    int decoded = 0;
    while (millisecondsSince(frameStart) < kDecodeBudgetMs && cache.decodeAhead()) ++decoded;
    if (!decoded && cache.getPendingDecodeCount() > 0 && ++framesWithoutDecode_ >= kMaxFramesWithoutDecode)
        decoded = cache.decodeAhead() ? 1 : 0;
    if (!decoded) return;
    framesWithoutDecode_ = 0;
    decodedAhead_ += decoded;
    WebPage::picturesDecodedAhead(decodedAhead_);
}

void WebHost::syncTextInput() {
    // The book's text field asks for the keyboard: the page's own text box takes the typing (a tablet
    // shows its keyboard for it) and hands it over through vesu_web_type and vesu_web_delete_backward.
    const bool wanted = Surface::shared().isKeyboardOpen();
    if (wanted == keyboardOpen_) return;
    keyboardOpen_ = wanted;
    WebPage::openKeyboard(wanted);
}

float WebHost::nextDelta() {
    if (options_.isFixedStep()) return float(kFixedFrameSeconds);
    const uint64_t now = SDL_GetPerformanceCounter();
    double seconds = double(now - lastTicks_) / double(SDL_GetPerformanceFrequency());
    lastTicks_ = now;
    if (framesRun_ == 0) seconds = Director::getInstance()->getAnimationInterval();
    return float(std::min(seconds, kMaxFrameSeconds));
}

void WebHost::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT) {
            handleWindowEvent(event.window);
        } else if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
            renderer_->invalidateTextures();
            const size_t reloaded = TextureCache::getInstance().reloadAllTextures();
            Log::info("WEB: the canvas lost its textures; %zu reloaded", reloaded);
        } else if (!isBackKey(event) && event.type != SDL_QUIT) {
            input_.handle(event, engineInput());
        }
    }
}

void WebHost::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            updateFrameSize();
            break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            if (inBackground_) break;
            inBackground_ = true;
            Log::info("WEB: the tab is hidden; the book goes to the background");
            input_.cancelAll(engineInput());
            application_->applicationDidEnterBackground();
            SettingsStore::getInstance().flush();
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            if (!inBackground_) break;
            inBackground_ = false;
            Log::info("WEB: the tab is shown; the book comes to the foreground");
            application_->applicationWillEnterForeground();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: input_.cancelAll(engineInput()); break;
        default: break;
    }
}

void WebHost::finish() {
    if (finished_) return;
    finished_ = true;
    if (driver_ && driver_->isFinished()) Log::info("WEB: the reading bot is done after %d frames", framesRun_);
    // The canvas keeps the last picture; what the book changed is in its data folder, saved by the page.
    if (Director::hasInstance()) SettingsStore::getInstance().flush();
}

}  // namespace vesu::web

extern "C" {

// The page: text typed into its text box while the book's keyboard is open.
EMSCRIPTEN_KEEPALIVE void vesu_web_type(const char* text) {
    if (text && *text && vesu::Director::hasInstance()) vesu::Director::getInstance()->getInputDispatcher().insertText(text);
}

// The page: the text box's delete key.
EMSCRIPTEN_KEEPALIVE void vesu_web_delete_backward() {
    if (vesu::Director::hasInstance()) vesu::Director::getInstance()->getInputDispatcher().deleteBackward();
}

}  // extern "C"
