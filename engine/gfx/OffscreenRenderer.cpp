/*
 * Builds a renderer that needs no window by pairing a memory surface with SDL's software renderer,
 * then handing that renderer to the base class through attach.
 */
#include "engine/gfx/OffscreenRenderer.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace vesu {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::create(int width, int height) {
    if (width < 1 || height < 1 || width > Image::kMaxSide || height > Image::kMaxSide) {
        Log::error("RENDER: off-screen output of %d x %d pixels refused (each side must be 1 to %d)", width, height,
                   Image::kMaxSide);
        return nullptr;
    }
    std::unique_ptr<OffscreenRenderer> renderer(new OffscreenRenderer());
    // Opaque like a window's surface (read-back alpha is 255, as on screen), in
    // the 32-bit layout SDL's software blitters are fastest on.
    renderer->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!renderer->surface_) {
        Log::error("RENDER: cannot create a %d x %d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(renderer->surface_);
    if (!sdl) {
        Log::error("RENDER: cannot create the software renderer: %s", SDL_GetError());
        // The early return destroys the half-built object, whose destructor frees the surface.
        return nullptr;
    }
    renderer->attach(sdl);
    return renderer;
}

OffscreenRenderer::~OffscreenRenderer() {
    // The SDL renderer draws into the surface, so it must go first. The base destructor calls
    // detach again and finds nothing left to release.
    detach();
    if (surface_) SDL_FreeSurface(surface_);
}

}  // namespace vesu
