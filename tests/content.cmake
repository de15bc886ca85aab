# The built runtime assets: every sound id, the shared pictures, the story texts
# and the page font exist in ${VESU_ASSETS_DIR}, decode, and look plausible; the
# picture step itself on small drawings.
if(TARGET content)
  pkg_check_modules(VESU_CONTENT_SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_mixer SDL2_ttf)
  vesu_test(test_content DIRS content DEPS vesu_options vesu_platform vesu_content_paths PkgConfig::VESU_CONTENT_SDL)
  # The book's own reader of the read-along timings, which the timings files must satisfy.
  target_sources(test_content PRIVATE ${PROJECT_SOURCE_DIR}/Classes/NarrationTimings.cpp)
  target_include_directories(test_content PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(test_content PRIVATE vesu_platform)
  add_dependencies(test_content content)
  target_compile_definitions(test_content PRIVATE VESU_CONTENT_SOURCE_DIR="${PROJECT_SOURCE_DIR}/assets"
    VESU_CONTENT_TOOLS_DIR="${PROJECT_SOURCE_DIR}/tools/content")
endif()
