#pragma once

#include <memory>
#include <string>

#include "engine/gfx/SdlRenderer.h"

struct SDL_Window;

namespace vesu {

struct WindowOptions {
    std::string title = "vesutarvok";
    int width = 1366;
    int height = 768;
    bool resizable = true;
    bool hidden = false;
    bool vsync = true;
    // Skip the hardware renderer even where one exists.
    bool forceSoftware = false;
};

// The window back-end: an SDL window with a hardware renderer that supports
// render targets where available, SDL's software renderer otherwise. Starts
// SDL's video subsystem for its lifetime; the caller pumps events.
// Engine thread only (the thread that created it).
class WindowRenderer : public SdlRenderer {
public:
    // Null (logged) if SDL video, the window or every renderer fails.
    [[nodiscard]] static std::unique_ptr<WindowRenderer> create(const WindowOptions& options);
    ~WindowRenderer() override;

    [[nodiscard]] SDL_Window* getWindow() const { return window_; }
    // Window size in screen units (the output size is in pixels; they differ on high-DPI screens).
    [[nodiscard]] PixelSize getWindowSize() const;

private:
    WindowRenderer() = default;
    void present() override;
    [[nodiscard]] bool showsOutput() const override { return true; }

    SDL_Window* window_ = nullptr;
    bool videoStarted_ = false;
};

}  // namespace vesu
