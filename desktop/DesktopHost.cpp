#include "desktop/DesktopHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "desktop/bridge/DesktopServices.h"
#include "desktop/StopSignals.h"
#include "engine/base/Log.h"
#include "engine/base/ThreadCpuClock.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/FrameClock.h"
#include "engine/director/InputDispatcher.h"
#include "engine/director/NotificationCenter.h"
#include "engine/director/ServiceFrameHooks.h"
#include "engine/director/Surface.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/gfx/TextureCache.h"
#include "engine/gfx/GlesWindowRenderer.h"
#include "engine/gfx/WindowRenderer.h"
#include "engine/platform/SettingsStore.h"

namespace vesu::desktop {

namespace {

// A frame after a long stall (a debugger, a dragged window) moves the scene
// by at most this much, so actions do not jump (the phone host's cap too).
constexpr double kMaxFrameSeconds = FrameClock::kMaxStepSeconds;
// A rest shorter than this many frame intervals is not worth leaving the frame pace for.
constexpr double kShortestRestFrames = 2;
// A rest looks at the stop signals this often (a signal does not end SDL's wait).
constexpr double kSignalCheckSeconds = 0.5;

InputDispatcher& engineInput() { return Director::getInstance()->getInputDispatcher(); }

// Takes a value of SDL's performance counter, not milliseconds.
double millisecondsSince(uint64_t ticks) {
    return double(SDL_GetPerformanceCounter() - ticks) * 1000.0 / double(SDL_GetPerformanceFrequency());
}

// The touch phase of a script event; false for events that are not touches.
bool touchPhaseOf(ScriptEvent::Kind kind, InputDispatcher::Phase& phase) {
    switch (kind) {
        case ScriptEvent::Kind::TouchBegin: phase = InputDispatcher::Phase::Began; return true;
        case ScriptEvent::Kind::TouchMove: phase = InputDispatcher::Phase::Moved; return true;
        case ScriptEvent::Kind::TouchEnd: phase = InputDispatcher::Phase::Ended; return true;
        case ScriptEvent::Kind::TouchCancel: phase = InputDispatcher::Phase::Cancelled; return true;
        default: return false;
    }
}

}  // namespace

DesktopHost::DesktopHost(DesktopOptions options, std::vector<ScriptEvent> script)
    : options_(std::move(options)), hasScript_(!script.empty()), frameLimit_(options_.frames) {
    script_ = ScriptPlayer(std::move(script));
    DesktopServices::get().setNarrationOnBookClock(options_.bookClock);
    if (options_.headless && frameLimit_ == 0 && !hasScript_) frameLimit_ = DesktopOptions::kDefaultHeadlessFrames;
}

DesktopHost::~DesktopHost() { shutdown(); }

// Withdraws the default headless limit set by the constructor, while an explicit --frames stays in
// force. The driver is not deleted here, so it must outlive the run.
void DesktopHost::setFrameDriver(FrameDriver* driver) {
    driver_ = driver;
    frameLimit_ = options_.frames;  // the driver ends the run
}

int DesktopHost::run(Application& application) {
    // SDL would turn the stop signals into a quit event of its own; the host
    // handles them itself, so a second signal can end a stop that hangs.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    StopSignals::install();
    if (!openOutput()) return 1;
    attachEngine();
    if (application.run() != 0) {
        Log::error("DESKTOP: the application did not finish launching");
        shutdown();
        return 1;
    }
    runFrames(application);
    if (!pictures_.finish()) captureFailed_ = true;
    if (!pendingCaptures_.empty()) {
        Log::error("DESKTOP: no frame was drawn for the screenshot %s", pendingCaptures_.front().c_str());
        captureFailed_ = true;
    }
    Log::info("DESKTOP: ran %d frames, drew %d", framesRun_, framesDrawn_);
    shutdown();
    return captureFailed_ ? 1 : 0;
}

bool DesktopHost::openOutput() {
    if (options_.headless) {
        // Whatever else starts SDL in this process (audio) finds no device and stays silent.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        renderer_ = OffscreenRenderer::create(options_.width, options_.height);
    } else {
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        WindowOptions window;
        window.width = options_.width;
        window.height = options_.height;
        if (options_.renderer == "gles") {
            auto made = GlesWindowRenderer::create(window);
            window_ = made ? made->getWindow() : nullptr;
            renderer_ = std::move(made);
        } else {
            auto made = WindowRenderer::create(window);
            window_ = made ? made->getWindow() : nullptr;
            renderer_ = std::move(made);
        }
    }
    if (!renderer_ || !renderer_->isValid()) {
        Log::error("DESKTOP: could not make the %s %d x %d", options_.headless ? "off-screen surface" : "window",
                   options_.width, options_.height);
        renderer_.reset();
        window_ = nullptr;
        return false;
    }
    Log::info("DESKTOP: drawing with the %s renderer%s", renderer_->getBackendName().c_str(),
              options_.headless ? " (headless)" : "");
    if (window_) SDL_StopTextInput();  // SDL starts it with the video; a text field asks for it
    return true;
}

void DesktopHost::attachEngine() {
    updateFrameSize();
    Director* director = Director::getInstance();
    director->setSurface(&Surface::shared());
    director->setRenderer(renderer_.get());
    ServiceFrameHooks::installShared(*director);
    if (window_) {
        // A service's result ends a rest: the request pushes an event SDL's wait returns for.
        wakeEvent_ = SDL_RegisterEvents(1);
        Director::setFrameRequestListener([type = wakeEvent_] {
            SDL_Event wake{};
            wake.type = type;
            SDL_PushEvent(&wake);
        });
    }
}

void DesktopHost::updateFrameSize() {
    PixelSize pixels = renderer_->getOutputSize();
    Surface::shared().setFrameSize(float(pixels.width), float(pixels.height));
    windowInput_.setSurfaceSize(float(pixels.width), float(pixels.height));
    if (window_) {
        PixelSize units;
        SDL_GetWindowSize(window_, &units.width, &units.height);
        if (units.width > 0 && units.height > 0)
            windowInput_.setWindowScale(float(pixels.width) / float(units.width),
                                        float(pixels.height) / float(units.height));
    }
}

void DesktopHost::runFrames(Application& application) {
    Director* director = Director::getInstance();
    startTicks_ = lastFrameTicks_ = SDL_GetPerformanceCounter();
    nextFrameTime_ = 0;
    while (!director->isEnded()) {
        if (window_) pumpWindowEvents(application);
        if (StopSignals::isRequested() && !closeRequested_) {
            Log::info("DESKTOP: stopping on signal %d", StopSignals::signalNumber());
            closeRequested_ = true;
        }
        uint64_t frameStart = SDL_GetPerformanceCounter();  // input handling is part of the frame
        double frameStartCpu = ThreadCpuClock::milliseconds();
        for (const ScriptEvent& event : script_.takeDue(clock())) deliver(event);
        if (driver_) {
            std::string picture = driver_->beforeFrame(engineInput());
            if (!picture.empty()) requestCapture(picture);
        }
        syncTextInput();
        bool last = isLastFrame();
        if (last && !options_.screenshotPath.empty()) requestCapture(options_.screenshotPath);
        bool drawing = director->isAnimating();
        bool drawn = isDrawnFrame(last);
        director->mainLoop(nextFrameDelta(), drawn);
        if (drawing && drawn) ++framesDrawn_;
        if (driver_)
            driver_->afterFrame(millisecondsSince(frameStart),
                                ThreadCpuClock::milliseconds() - frameStartCpu);
        if (!pictures_.collect()) captureFailed_ = true;
        if (drawing || options_.headless) ++framesRun_;
        if (last) break;
        if (window_) {
            waitForNextFrame();
        } else if (driver_ && !options_.bookClock) {
            double ahead = framesRun_ * options_.frameSeconds - realSeconds();
            if (ahead > 0) SDL_Delay(Uint32(ahead * 1000.0));
        }
    }
}

bool DesktopHost::isDrawnFrame(bool last) const {
    if (!options_.headless || options_.drawEvery <= 1 || last || !pendingCaptures_.empty()) return true;
    return framesRun_ % options_.drawEvery == 0;
}

void DesktopHost::pumpWindowEvents(Application& application) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            closeRequested_ = true;
        } else if (event.type == SDL_WINDOWEVENT) {
            handleWindowEvent(event.window, application);
        } else if (event.type == SDL_DROPFILE) {
            // A picture dropped on the window answers the photo picker.
            if (event.drop.file) DesktopServices::get().dropFile(event.drop.file);
            // SDL hands over ownership of the dropped file's name, so it is freed once the service
            // has been told.
            SDL_free(event.drop.file);
        } else if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
            recoverTextures();
        } else {
            windowInput_.handle(event, engineInput());
        }
    }
}

void DesktopHost::handleWindowEvent(const SDL_WindowEvent& event, Application& application) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateFrameSize();
            Log::info("DESKTOP: window resized, frame %.0f x %.0f", double(Surface::shared().getFrameSize().width),
                      double(Surface::shared().getFrameSize().height));
            break;
        case SDL_WINDOWEVENT_MINIMIZED: enterBackground(application); break;
        // Several events can mean that the window is back; enterForeground ignores those that do
        // not follow a minimise.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: enterForeground(application); break;
        // The release of a held button or finger may never reach a window without focus, so open
        // touches are cancelled now.
        case SDL_WINDOWEVENT_FOCUS_LOST: windowInput_.cancelAll(engineInput()); break;
        case SDL_WINDOWEVENT_CLOSE:
            Log::info("DESKTOP: window closed");
            closeRequested_ = true;
            break;
        default: break;
    }
}

// The notice goes out last, so listeners that redraw find the cached textures already reloaded.
void DesktopHost::recoverTextures() {
    renderer_->invalidateTextures();
    size_t reloaded = TextureCache::getInstance().reloadAllTextures();
    // Whoever draws into render textures redraws them on this notice.
    NotificationCenter::shared().postNotification(kSurfaceRecreatedNotice);
    Log::info("DESKTOP: the renderer lost its textures; %zu reloaded", reloaded);
}

// The flag pairs the two callbacks: a repeated minimise event does nothing. Touches are cancelled
// first, so the application does not go to the background with a finger still down.
void DesktopHost::enterBackground(Application& application) {
    if (inBackground_) return;
    inBackground_ = true;
    Log::info("DESKTOP: window minimised, the application goes to the background");
    windowInput_.cancelAll(engineInput());
    application.applicationDidEnterBackground();
}

void DesktopHost::enterForeground(Application& application) {
    if (!inBackground_) return;
    inBackground_ = false;
    Log::info("DESKTOP: window restored, the application comes to the foreground");
    application.applicationWillEnterForeground();
}

// Plays a script event into the same dispatcher that live input uses. Touch positions are given in
// window units and converted like real ones; phase is set only when touchPhaseOf returns true.
void DesktopHost::deliver(const ScriptEvent& event) {
    InputDispatcher& input = engineInput();
    InputDispatcher::Phase phase;
    if (touchPhaseOf(event.kind, phase)) {
        input.touch(phase, event.finger, windowInput_.windowToSurface(event.x, event.y));
        return;
    }
    switch (event.kind) {
        case ScriptEvent::Kind::Back: input.keyBack(); break;
        case ScriptEvent::Kind::Menu: input.keyMenu(); break;
        case ScriptEvent::Kind::Text: input.insertText(event.text); break;
        case ScriptEvent::Kind::DeleteBackward: input.deleteBackward(); break;
        case ScriptEvent::Kind::Screenshot: requestCapture(event.text); break;
        case ScriptEvent::Kind::Quit: quitRequested_ = true; break;
        case ScriptEvent::Kind::Drop: DesktopServices::get().dropFile(event.text); break;
        case ScriptEvent::Kind::Answer: DesktopServices::get().answer(event.text); break;
        case ScriptEvent::Kind::Date: DesktopServices::get().pickDate(event.day, event.month, event.year); break;
        default: break;
    }
}

// Follows the engine's keyboard state and calls SDL only when the two differ, as this runs on
// every pass.
void DesktopHost::syncTextInput() {
    if (!window_) return;
    bool wanted = Surface::shared().isKeyboardOpen();
    if (wanted == (SDL_IsTextInputActive() == SDL_TRUE)) return;
    if (wanted) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// An explicit limit outranks the script's end, so --frames can cut a script short or run on past
// it. In a window, the end of the script does not close the book.
bool DesktopHost::isLastFrame() const {
    if (closeRequested_ || quitRequested_) return true;
    if (driver_ && driver_->isFinished()) return true;
    // The current frame is not counted yet: with a limit of 300, the frame that starts at 299 is
    // the last.
    if (frameLimit_ > 0) return framesRun_ + 1 >= frameLimit_;
    return options_.headless && hasScript_ && script_.isFinished();
}

// Several paths may wait for the same frame, each queued once. Setting the callback again is
// harmless, because it writes the whole list.
void DesktopHost::requestCapture(const std::string& path) {
    if (std::find(pendingCaptures_.begin(), pendingCaptures_.end(), path) == pendingCaptures_.end())
        pendingCaptures_.push_back(path);
    // Stays set until a frame is drawn (none are while the animation is stopped).
    Director::getInstance()->setFrameCapture([this](Renderer& renderer) { writeCapture(renderer); });
}

void DesktopHost::writeCapture(Renderer& renderer) {
    char when[64];
    std::snprintf(when, sizeof when, "frame %d (clock %.3f s)", framesRun_, clock());
    pictures_.write(renderer.readPixels(), pendingCaptures_, when);
    pendingCaptures_.clear();
}

double DesktopHost::clock() const {
    if (options_.headless) return framesRun_ * options_.frameSeconds;
    return realSeconds();
}

double DesktopHost::realSeconds() const {
    return double(SDL_GetPerformanceCounter() - startTicks_) / double(SDL_GetPerformanceFrequency());
}

float DesktopHost::nextFrameDelta() {
    if (options_.headless) return float(options_.frameSeconds);
    uint64_t now = SDL_GetPerformanceCounter();
    double seconds = double(now - lastFrameTicks_) / double(SDL_GetPerformanceFrequency());
    lastFrameTicks_ = now;
    if (framesRun_ == 0) seconds = Director::getInstance()->getAnimationInterval();
    return float(std::min(seconds, kMaxFrameSeconds));
}

void DesktopHost::waitForNextFrame() {
    Director* director = Director::getInstance();
    if (!director->isAnimating()) {
        // Nothing to draw (stopped while in the background): sleep until something happens.
        SDL_WaitEventTimeout(nullptr, 100);
        nextFrameTime_ = clock();
        return;
    }
    if (restWhileNothingMoves()) return;
    double interval = director->getAnimationInterval();
    nextFrameTime_ += interval;
    double now = clock();
    if (nextFrameTime_ < now - interval) nextFrameTime_ = now;  // fell behind: do not race to catch up
    if (nextFrameTime_ > now) SDL_Delay(Uint32((nextFrameTime_ - now) * 1000.0));
}

bool DesktopHost::mayRest() const {
    // The reading bot moves every frame, and a picture asked for needs its frame.
    return window_ && !driver_ && pendingCaptures_.empty() && !closeRequested_ && !quitRequested_ &&
           !StopSignals::isRequested();
}

double DesktopHost::restLimit() const {
    double limit = script_.nextTime() - clock();
    if (frameLimit_ > 0)
        limit =
            std::min(limit, (frameLimit_ - 1 - framesRun_) * Director::getInstance()->getAnimationInterval());
    return limit;
}

bool DesktopHost::restWhileNothingMoves() {
    if (!mayRest()) return false;
    Director* director = Director::getInstance();
    const double interval = director->getAnimationInterval();
    const double sinceFrame =
        double(SDL_GetPerformanceCounter() - lastFrameTicks_) / double(SDL_GetPerformanceFrequency());
    const double left = std::min(double(director->secondsUntilNextFrame()) - sinceFrame, restLimit());
    if (!(left >= kShortestRestFrames * interval)) return false;
    const double wakeAt = clock() + left;
    for (double now = clock(); now < wakeAt; now = clock()) {
        const double wait = std::min(wakeAt - now, kSignalCheckSeconds);
        // Returns at once when an event waits: input, a window change, a service's wake-up.
        if (SDL_WaitEventTimeout(nullptr, int(std::ceil(wait * 1000.0))) == 1) break;
        if (StopSignals::isRequested()) break;
    }
    catchUpAfterRest();
    nextFrameTime_ = clock();
    return true;
}

// The time slept, less one frame interval, goes to the director in a frame it
// does not draw (nothing shows a change: the book was at rest); the frame that
// follows, with the input that ended the rest, gets the interval. So every step
// counts the time it would have with a frame every interval, and an action the
// input starts begins with one interval, not with the whole rest.
void DesktopHost::catchUpAfterRest() {
    Director* director = Director::getInstance();
    const double interval = director->getAnimationInterval();
    const uint64_t now = SDL_GetPerformanceCounter();
    const double frequency = double(SDL_GetPerformanceFrequency());
    const double catchUp = double(now - lastFrameTicks_) / frequency - interval;
    if (catchUp <= 0) return;
    director->mainLoop(float(catchUp), false);
    framesRun_ += int(catchUp / interval);  // the intervals slept count toward --frames
    lastFrameTicks_ = now - uint64_t(interval * frequency);
}

void DesktopHost::shutdown() {
    if (wakeEvent_) Director::setFrameRequestListener(nullptr);
    if (Director::hasInstance()) {
        Director* director = Director::getInstance();
        director->end();
        director->mainLoop(0);
        Director::destroyInstance();
        SettingsStore::getInstance().flush();
    }
    if (!renderer_) return;
    TextureCache::getInstance().releaseAllDeviceTextures();
    bool hadWindow = window_ != nullptr;
    renderer_.reset();
    window_ = nullptr;
    // The window started SDL for the process; end all of it (its D-Bus link too).
    if (hadWindow) SDL_Quit();
}

}  // namespace vesu::desktop
