#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <SDL.h>

#include "desktop/FrameDriver.h"
#include "desktop/WindowInput.h"
#include "web/WebOptions.h"

namespace vesu {
class Application;
class WindowRenderer;
}  // namespace vesu

namespace vesu::web {

// The browser's host of the book: the canvas (an SDL window on WebGL, or SDL's
// software renderer where the browser has no WebGL) filling the page at the
// device's pixel ratio, touch with several fingers and the mouse, frames on the
// browser's animation frames. The page's back key and closing are the
// browser's: there is no back key and no quit question. A tab that is hidden
// sends the book to the background, and back to the foreground when shown.
//
// Built without threads, the pictures a scene asks for ahead are decoded here
// between frames, as many as fit in the frame's spare time (at least one
// every few frames, so a busy page still gets them ahead of need).
//
// With --stop-at N every frame is 1/60 s of the book's clock and drawing
// stops after frame N (the picture stays on the canvas). With --read-through
// the reading bot drives the frames on the book's clock, several a browser
// frame, drawing the last of them; when it is done the page hears how it went.
// Engine thread only (the page's one thread).
class WebHost {
public:
    static constexpr double kFixedFrameSeconds = 1.0 / 60.0;

    explicit WebHost(WebOptions options);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Makes the canvas's renderer, attaches it and launches the application
    // (not owned; it outlives the host). False (logged) when either fails.
    bool start(Application& application, desktop::FrameDriver* driver);
    // One browser animation frame. False once the run is over (nothing more to draw).
    bool frame();

private:
    void pumpEvents();
    void handleWindowEvent(const SDL_WindowEvent& event);
    void updateFrameSize();
    void syncTextInput();
    void runStep(bool draw);
    void decodeAhead(uint64_t frameStart);
    [[nodiscard]] float nextDelta();
    void finish();

    WebOptions options_;
    Application* application_ = nullptr;
    desktop::FrameDriver* driver_ = nullptr;
    std::unique_ptr<WindowRenderer> renderer_;
    desktop::WindowInput input_;
    int framesRun_ = 0;
    int framesWithoutDecode_ = 0;
    int decodedAhead_ = 0;
    bool keyboardOpen_ = false;
    bool inBackground_ = false;
    bool finished_ = false;
    bool firstFrameTold_ = false;
    uint64_t lastTicks_ = 0;
};

}  // namespace vesu::web
