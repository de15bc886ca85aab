/*
 * Opens an SDL window and puts an SDL renderer on it for the Renderer base class to draw with.
 * create() works in a fixed order: the video subsystem, the window, the renderer, then attach() to
 * hand that renderer to the base. The object records each resource as it is gained, so an early
 * return lets the destructor undo just what was done, in reverse.
 */
#include "engine/gfx/WindowRenderer.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace vesu {

namespace {

SDL_Renderer* createSdlRenderer(SDL_Window* window, const WindowOptions& options) {
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!options.forceSoftware) {
        // Index -1 takes the first driver that supports all the flags, so one without render
        // targets is passed over.
        SDL_Renderer* hardware =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
        if (hardware) return hardware;
        Log::info("RENDER: no hardware renderer (%s); using the software one", SDL_GetError());
    }
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

}  // namespace

std::unique_ptr<WindowRenderer> WindowRenderer::create(const WindowOptions& options) {
    if (options.width < 1 || options.height < 1) {
        Log::error("RENDER: window of %d x %d refused", options.width, options.height);
        return nullptr;
    }
    std::unique_ptr<WindowRenderer> renderer(new WindowRenderer());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error("RENDER: cannot start SDL video: %s", SDL_GetError());
        return nullptr;
    }
    // Set after SDL_InitSubSystem succeeds and not before: SDL counts the starts, and the
    // destructor must give back just the one taken here.
    renderer->videoStarted_ = true;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    renderer->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         options.width, options.height, flags);
    if (!renderer->window_) {
        Log::error("RENDER: cannot open a %d x %d window: %s", options.width, options.height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* sdl = createSdlRenderer(renderer->window_, options);
    if (!sdl) {
        Log::error("RENDER: cannot create a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    renderer->attach(sdl);
    Log::info("RENDER: window %d x %d on the %s renderer", options.width, options.height,
              renderer->getBackendName().c_str());
    return renderer;
}

WindowRenderer::~WindowRenderer() {
    // The SDL renderer draws on the window, so it is let go first; the video subsystem goes last.
    detach();
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

PixelSize WindowRenderer::getWindowSize() const {
    PixelSize size;
    if (window_) SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

void WindowRenderer::present() { SDL_RenderPresent(getSDLRenderer()); }

}  // namespace vesu
