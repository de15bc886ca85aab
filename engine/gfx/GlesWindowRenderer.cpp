/*
 * Opens an SDL window with its own GL ES 2 context and hooks it into the base renderer's frame
 * cycle. Creation builds up in stages (video subsystem, window, context, base renderer's objects),
 * and the destructor takes down whatever stages were reached, in reverse. When output begins or a
 * texture is made, the context is made current before the base class runs; finishing a frame swaps
 * the buffers after it.
 */
#include "engine/gfx/GlesWindowRenderer.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace vesu {

std::unique_ptr<GlesWindowRenderer> GlesWindowRenderer::create(const WindowOptions& options) {
    if (options.width < 1 || options.height < 1) {
        Log::error("RENDER: window of %d x %d refused", options.width, options.height);
        return nullptr;
    }
    // Every early return below destroys this object, so the destructor cleans up a half-built
    // window.
    std::unique_ptr<GlesWindowRenderer> renderer(new GlesWindowRenderer());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error("RENDER: cannot start SDL video: %s", SDL_GetError());
        return nullptr;
    }
    // Set only after SDL accepted the start, so each successful start is matched by one quit.
    renderer->videoStarted_ = true;
    // SDL reads these attributes when it creates the window and context, so they must come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    renderer->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         options.width, options.height, flags);
    if (!renderer->window_) {
        Log::error("RENDER: cannot open a %d x %d GL ES window: %s", options.width, options.height, SDL_GetError());
        return nullptr;
    }
    renderer->context_ = SDL_GL_CreateContext(renderer->window_);
    if (!renderer->context_ || SDL_GL_MakeCurrent(renderer->window_, renderer->context_) != 0) {
        Log::error("RENDER: no GL ES 2 context for the window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // The drawable can be larger than the requested size on a high-DPI screen, so the window is
    // asked.
    const PixelSize size = renderer->outputSize();
    renderer->setOutputSize(size.width, size.height);
    if (!renderer->adoptCurrentContext()) return nullptr;
    Log::info("RENDER: window %d x %d on the GL ES renderer", options.width, options.height);
    return renderer;
}

GlesWindowRenderer::~GlesWindowRenderer() {
    if (context_) {
        // GL deletes act on the current context, so this one must be current before its objects
        // are released, and it must still exist then.
        SDL_GL_MakeCurrent(window_, context_);
        releaseContextObjects();
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlesWindowRenderer::makeCurrent() {
    if (context_ && SDL_GL_MakeCurrent(window_, context_) != 0)
        Log::error("RENDER: cannot make the GL ES window's context current: %s", SDL_GetError());
}

PixelSize GlesWindowRenderer::getWindowSize() const {
    PixelSize size;
    if (window_) SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

PixelSize GlesWindowRenderer::outputSize() const {
    PixelSize size;
    if (window_) SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
    return size;
}

std::unique_ptr<DeviceTexture> GlesWindowRenderer::makeDeviceTexture(const Texture& texture) {
    makeCurrent();
    return GlesRenderer::makeDeviceTexture(texture);
}

void GlesWindowRenderer::beginOutput() {
    makeCurrent();
    GlesRenderer::beginOutput();
    const PixelSize size = outputSize();
    // The qualified calls bypass the override, which would compare the window's size with itself.
    if (size.width != GlesRenderer::outputSize().width || size.height != GlesRenderer::outputSize().height)
        setOutputSize(size.width, size.height);
}

void GlesWindowRenderer::finishFrame() {
    GlesRenderer::finishFrame();
    // Swapping comes last because it presents what the base class has finished drawing.
    SDL_GL_SwapWindow(window_);
}

}  // namespace vesu
