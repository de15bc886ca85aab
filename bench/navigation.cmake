# The book as a whole: start-up to the first frame, a scene switch, the settings
# flush, and a frame of the cover with its corner curled.
if(TARGET vesu_book AND TARGET vesutarvok AND TARGET vesu_content_paths)
  vesu_bench(bench_navigation SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/navigation/NavigationBench.cpp
             DEPS vesu_book_host_desktop vesu_book vesu_content_paths)
  add_dependencies(bench_navigation vesutarvok content)
  target_compile_definitions(bench_navigation PRIVATE VESU_DESKTOP_PROGRAM="$<TARGET_FILE:vesutarvok>")
endif()
