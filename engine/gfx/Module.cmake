# vesu_gfx: pictures, textures, text and the renderer back-ends (SDL2's renderers and GL ES 2).
# It knows nothing of nodes; the scene graph computes pixel positions and calls it.
# PNGs are decoded with libpng directly, so its messages reach the engine log.
pkg_check_modules(VESU_GFX_SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf libpng glesv2)
vesu_module(vesu_gfx DIRS gfx DEPS vesu_base PkgConfig::VESU_GFX_SDL)
