#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Point.h"
#include "engine/base/Size.h"

namespace vesu {

class ActionManager;
class InputDispatcher;
class Renderer;
class Scene;
class Scheduler;
class Surface;

enum class Projection { TwoD, ThreeD };

// Runs the show: the running scene, the frame loop, the scheduler and the
// action manager, input, and how the design resolution maps onto the
// surface. One instance per process. Engine thread only.
class Director {
public:
    static Director* getInstance();
    [[nodiscard]] static bool hasInstance();
    // Ends and deletes the instance (tests start each case with a fresh one).
    static void destroyInstance();

    Scheduler& getScheduler() { return *scheduler_; }
    ActionManager& getActionManager() { return *actionManager_; }
    InputDispatcher& getInputDispatcher() { return *input_; }

    // The drawing surface: null until a host attaches one.
    void setSurface(Surface* surface) { surface_ = surface; }
    [[nodiscard]] Surface* getSurface() const { return surface_; }
    // What frames are drawn with; null draws nothing (logic-only runs).
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    [[nodiscard]] Renderer* getRenderer() const { return renderer_; }

    // Design size (the frame size before a design resolution is set).
    [[nodiscard]] Size getWinSize() const;
    [[nodiscard]] Size getWinSizeInPixels() const;
    [[nodiscard]] Size getVisibleSize() const;
    [[nodiscard]] Point getVisibleOrigin() const;

    // Scenes. The first scene is run, later ones replace it at the start of
    // the next frame; the old scene exits, is cleaned up and released.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    [[nodiscard]] Scene* getRunningScene() const { return runningScene_; }
    [[nodiscard]] Scene* getNextScene() const { return nextScene_; }

    // Paused: frames are drawn but nothing moves. Stopped: no frames at all.
    void pause();
    void resume();
    [[nodiscard]] bool isPaused() const { return paused_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation();
    [[nodiscard]] bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds);
    [[nodiscard]] double getAnimationInterval() const { return animationInterval_; }

    // The renderer draws in 2D and shows no frame statistics: both calls are
    // accepted, for the callers that state what they want, and change nothing.
    void setProjection(Projection) {}
    void setDisplayStats(bool) {}
    void setDepthTest(bool on) { depthTest_ = on; }
    // Back to the drawing defaults a new director has (2D, no depth test),
    // for a host whose GL context was made anew.
    void setDefaultValues() { depthTest_ = false; }
    [[nodiscard]] bool isDepthTestEnabled() const { return depthTest_; }
    [[nodiscard]] uint64_t getTotalFrames() const { return totalFrames_; }
    [[nodiscard]] double getSecondsRunning() const { return secondsRunning_; }

    // Work the frame does before the scheduler, on the engine thread, in the
    // order the hooks were added (a host adds the HTTP and audio hooks first:
    // ServiceFrameHooks). Adding a hook under a name in use replaces it.
    void addFrameHook(const std::string& name, std::function<void()> hook);
    void removeFrameHook(const std::string& name);

    // Called once, after the next frame is drawn and before it is shown
    // (screenshots read the pixels here).
    void setFrameCapture(std::function<void(Renderer&)> capture);

    // How long the book can rest without a frame, asked after a frame: 0 when
    // the next frame changes something (a scene change or the end pending, a
    // frame capture, a frame requested, an action running, a step due or a
    // per-frame step at work: Scheduler::secondsUntilNextStep); otherwise the
    // seconds until a step is due, Scheduler::kUntilInput when none is (and
    // while paused or stopped). What the last frame drew stays true meanwhile,
    // so a host that keeps its picture on screen (a window) may run no frame
    // until then, unless input comes or a frame is requested; the frame it
    // then runs gets the whole time since the last one.
    [[nodiscard]] float secondsUntilNextFrame() const;
    // Any thread, with or without a director: the next frame is needed (a
    // service queued a result for its frame hook). Tells the listener, so a
    // resting host wakes.
    static void requestFrame();
    // Any thread: the host's wake-up, called by requestFrame on the requesting
    // thread (null for none). Process-wide, as the services that request are.
    static void setFrameRequestListener(std::function<void()> listener);

    // Ends the director at the next frame: the running scene exits and is
    // released, and no more frames are drawn.
    void end() { endPending_ = true; }
    [[nodiscard]] bool isEnded() const { return ended_; }

    // One frame of dt seconds: frame hooks, scheduler, actions, scene change,
    // drawing, autorelease drain. With `draw` false the frame is updated but
    // not drawn (a headless run that looks at only some frames); a frame
    // capture waits for the next drawn frame.
    void mainLoop(float dt, bool draw = true);

private:
    Director();
    ~Director();
    void setNextScene();
    void drawScene();
    void purge();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<InputDispatcher> input_;
    Surface* surface_ = nullptr;
    Renderer* renderer_ = nullptr;
    Scene* runningScene_ = nullptr;  // retained
    Scene* nextScene_ = nullptr;     // retained
    std::vector<std::pair<std::string, std::function<void()>>> frameHooks_;
    std::function<void(Renderer&)> frameCapture_;
    bool paused_ = false;
    bool animating_ = true;
    double animationInterval_ = 1.0 / 60.0;
    bool depthTest_ = false;
    bool endPending_ = false;
    bool ended_ = false;
    uint64_t totalFrames_ = 0;
    double secondsRunning_ = 0.0;
};

}  // namespace vesu
