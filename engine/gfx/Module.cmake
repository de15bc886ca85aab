# vesu_gfx: pictures, textures, text and the renderer back-ends (SDL2's renderers with the software
# rasterizer, and GL ES 2 on the current context).
# It knows nothing of nodes; the scene graph computes pixel positions and calls it.
# PNGs are decoded with libpng directly, so its messages reach the engine log;
# libpng and libjpeg also decode large pictures reduced (ReducedPngDecoder, ReducedJpegDecoder).
# GLESv2 is the GL ES back-end's (GlesRenderer).
if(VESU_WEB)
  set(gfx_libraries vesu_web_gfx_libs)
else()
  pkg_check_modules(VESU_GFX_SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf libpng libjpeg glesv2)
  set(gfx_libraries PkgConfig::VESU_GFX_SDL)
endif()
vesu_module(vesu_gfx DIRS gfx DEPS vesu_base vesu_platform ${gfx_libraries})
