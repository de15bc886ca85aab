# The book as a whole: start-up to the first frame, a scene switch, the settings
# flush, and a frame of the cover with its corner curled.
if(TARGET vesu_book_harness AND TARGET vesutarvok)
  vesu_bench(bench_navigation SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/navigation/NavigationBench.cpp
             DEPS vesu_book_host_desktop vesu_book_harness)
  add_dependencies(bench_navigation vesutarvok content)
  target_compile_definitions(bench_navigation PRIVATE VESU_DESKTOP_PROGRAM="$<TARGET_FILE:vesutarvok>")
endif()
