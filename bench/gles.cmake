# The GL ES back-end against SDL's OpenGL renderer on the cover's curl frame (needs a display: Xvfb).
if(TARGET vesu_book_harness AND TARGET vesutarvok)
  vesu_bench(bench_gles SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gles/GlesBench.cpp
             DEPS vesu_book_host_desktop vesu_book_harness vesu_tempfolder)
  add_dependencies(bench_gles vesutarvok content)
endif()
