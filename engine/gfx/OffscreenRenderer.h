#pragma once

#include <memory>

#include "engine/gfx/SdlRenderer.h"

struct SDL_Surface;

namespace vesu {

// The off-screen back-end: SDL's software renderer drawing into an opaque
// 32-bit surface in memory (no alpha channel, like a window: readPixels of the
// output gives alpha 255; render targets do keep alpha). Needs no display and no SDL video initialisation, so
// tests and headless runs use it. Engine thread only.
class OffscreenRenderer : public SdlRenderer {
public:
    // Null (logged) if a side is below 1 or above Image::kMaxSide, or SDL fails.
    [[nodiscard]] static std::unique_ptr<OffscreenRenderer> create(int width, int height);
    ~OffscreenRenderer() override;

private:
    OffscreenRenderer() = default;

    SDL_Surface* surface_ = nullptr;
};

}  // namespace vesu
