#pragma once

#include "engine/gfx/Image.h"

namespace vesu {
class Texture;
}

namespace vesu::desktop {

// The demo scene's pictures, drawn in code so the demo needs no asset files:
// white shapes with soft edges, tinted by the sprites that show them.
// Engine thread only (the textures go into the engine's texture cache).
class DemoArt {
public:
    // A filled circle `size` pixels across.
    [[nodiscard]] static Image disc(int size);
    // A five-pointed star `size` pixels across.
    [[nodiscard]] static Image star(int size);

    // The cached textures of the two shapes (made on first use); null (logged by the cache) on failure.
    [[nodiscard]] static Texture* discTexture();
    [[nodiscard]] static Texture* starTexture();
};

}  // namespace vesu::desktop
