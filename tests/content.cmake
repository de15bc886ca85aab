# The built runtime assets: every sound id, the shared pictures, the story texts
# and the page font exist in ${VESU_ASSETS_DIR}, decode, and look plausible.
if(TARGET content)
  pkg_check_modules(VESU_CONTENT_SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_mixer SDL2_ttf)
  vesu_test(test_content DIRS content DEPS vesu_options vesu_platform vesu_content_paths PkgConfig::VESU_CONTENT_SDL)
  add_dependencies(test_content content)
  target_compile_definitions(test_content PRIVATE VESU_CONTENT_SOURCE_DIR="${PROJECT_SOURCE_DIR}/assets")
endif()
