#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "desktop/DesktopOptions.h"
#include "desktop/FrameDriver.h"
#include "desktop/PictureWriter.h"
#include "desktop/ScriptPlayer.h"
#include "desktop/WindowInput.h"

namespace vesu {
class Application;
class Renderer;
}  // namespace vesu

namespace vesu::desktop {

// The desktop program's host: it makes the drawing surface (a window, or an
// off-screen surface when headless), attaches it to the director, launches the
// application and runs frames until the run ends, feeding the director window
// input and replayed script events on the way.
//
// With a window, frames follow the director's animation interval and real
// time; resizing changes only the frame size; minimising and restoring call
// the application's background and foreground hooks; a renderer that lost
// its textures gets them reloaded; closing the window ends the director. Headless, every frame is exactly 1/60 s and the clock is the
// frame count, so a scripted run comes out the same every time.
// The run ends when the window closes, a script says quit, --frames are done,
// the application ends the director, or (headless with a script and no
// --frames) the script's last event has been delivered.
// Engine thread only (the main thread, for SDL).
class DesktopHost {
public:
    static constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;
    // Posted when the window's renderer lost its textures and they were
    // reloaded, as a phone host posts it after recreating its surface.
    static constexpr const char* kSurfaceRecreatedNotice = "event_come_to_foreground";

    DesktopHost(DesktopOptions options, std::vector<ScriptEvent> script);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Returns the exit status: 0 when the run ended normally; 1 (logged) when
    // the window or surface cannot be made, the application fails to launch,
    // or a screenshot could not be written.
    int run(Application& application);

    [[nodiscard]] int getFramesRun() const { return framesRun_; }
    // Lets `driver` (not owned; it outlives the run) give every frame its
    // input and end the run. Headless, its frames are paced to 60 a second
    // of the real clock, so that the narration, which plays in real time,
    // keeps step with the pages; with --book-clock the narration keeps the
    // book's time and the frames run unpaced. Call before run().
    void setFrameDriver(FrameDriver* driver);

private:
    bool openOutput();
    void attachEngine();
    void runFrames(Application& application);
    void pumpWindowEvents(Application& application);
    void handleWindowEvent(const SDL_WindowEvent& event, Application& application);
    void recoverTextures();
    void enterBackground(Application& application);
    void enterForeground(Application& application);
    void updateFrameSize();
    void deliver(const ScriptEvent& event);
    void syncTextInput();
    [[nodiscard]] bool isLastFrame() const;
    // Headless with --draw-every N: every Nth frame, the last, and those a picture is asked of.
    [[nodiscard]] bool isDrawnFrame(bool last) const;
    void requestCapture(const std::string& path);
    void writeCapture(Renderer& renderer);
    [[nodiscard]] double clock() const;
    [[nodiscard]] double realSeconds() const;  // since the frame loop started
    [[nodiscard]] float nextFrameDelta();
    void waitForNextFrame();
    // A window whose book is at rest: sleeps until input, a frame requested or
    // the next step that needs a frame, then gives the director the time slept.
    // True when it rested.
    bool restWhileNothingMoves();
    [[nodiscard]] bool mayRest() const;
    // Seconds from the last frame until the rest must end (the script's next
    // event, the frame limit), or infinity.
    [[nodiscard]] double restLimit() const;
    void catchUpAfterRest();
    void shutdown();

    DesktopOptions options_;
    ScriptPlayer script_;
    FrameDriver* driver_ = nullptr;
    bool hasScript_ = false;
    int frameLimit_ = 0;
    std::unique_ptr<Renderer> renderer_;
    SDL_Window* window_ = nullptr;  // renderer_'s window, when it draws in one
    WindowInput windowInput_;
    int framesRun_ = 0;  // with a window, the frame intervals rested through count too
    int framesDrawn_ = 0;
    bool closeRequested_ = false;
    bool quitRequested_ = false;
    bool inBackground_ = false;
    bool captureFailed_ = false;
    std::vector<std::string> pendingCaptures_;
    PictureWriter pictures_;
    uint64_t startTicks_ = 0;
    uint64_t lastFrameTicks_ = 0;
    double nextFrameTime_ = 0;
    uint32_t wakeEvent_ = 0;  // the SDL event Director::requestFrame pushes to end a rest
};

}  // namespace vesu::desktop
