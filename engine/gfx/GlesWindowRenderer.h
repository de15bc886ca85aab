#pragma once

#include <memory>

#include "engine/gfx/GlesRenderer.h"
#include "engine/gfx/WindowRenderer.h"

struct SDL_Window;

namespace vesu {

// The GL ES back-end in a desktop window: an SDL window with a GL ES 2
// context of its own (Mesa provides one on X11 and Wayland), drawn by
// GlesRenderer and swapped at the end of each frame. The output follows the
// window's drawable size. Starts SDL's video subsystem for its lifetime; the
// caller pumps events. Engine thread only (the thread that created it).
class GlesWindowRenderer : public GlesRenderer {
public:
    // Null (logged) if SDL video, the window, the GL ES context or the shaders fail.
    // `options.forceSoftware` does not apply.
    [[nodiscard]] static std::unique_ptr<GlesWindowRenderer> create(const WindowOptions& options);
    ~GlesWindowRenderer() override;

    [[nodiscard]] SDL_Window* getWindow() const { return window_; }
    // Makes the window's context current on this thread again (another GL window drew in between).
    void makeCurrent();
    // Window size in screen units (the output size is in pixels; they differ on high-DPI screens).
    [[nodiscard]] PixelSize getWindowSize() const;

private:
    GlesWindowRenderer() = default;
    PixelSize outputSize() const override;
    void beginOutput() override;
    void finishFrame() override;
    // SDL makes its own renderers' contexts current when they free a texture,
    // which a texture moving over from one of them does right before this.
    std::unique_ptr<DeviceTexture> makeDeviceTexture(const Texture& texture) override;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool videoStarted_ = false;
};

}  // namespace vesu
