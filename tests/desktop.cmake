# The desktop host: script parsing and timing, command line, window input
# translation, and runs of the built program.
if(TARGET vesu_desktop)
  vesu_test(test_desktop DIRS desktop DEPS vesu_book_host_desktop vesu_desktop vesu_testsupport vesu_content_paths)
  if(TARGET test_desktop AND TARGET vesutarvok)
    add_dependencies(test_desktop vesutarvok)
    target_compile_definitions(test_desktop PRIVATE VESU_DESKTOP_PROGRAM="$<TARGET_FILE:vesutarvok>"
                                                    VESU_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  endif()
endif()

# The installed package (release flavour only; run it with ctest -L package):
# cpack makes the package, dpkg -x unpacks it, and the program runs from there.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND TARGET vesutarvok AND TARGET package_icon)
  add_executable(test_package ${CMAKE_CURRENT_SOURCE_DIR}/desktop/InstalledPackage.cpp)
  target_link_libraries(test_package PRIVATE vesu_gfx vesu_tempfolder GTest::gtest GTest::gtest_main)
  add_dependencies(test_package vesutarvok package_icon)
  target_compile_definitions(test_package PRIVATE VESU_DESKTOP_PROGRAM="$<TARGET_FILE:vesutarvok>"
                             VESU_CPACK="${CMAKE_CPACK_COMMAND}" VESU_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(test_package DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS package)
endif()

# The program's read-through in both languages and both ways of turning: each
# run reads the whole book in real time, narration and all (minutes), so it is
# not part of scripts/test: run it with ctest -L readthrough.
if(TARGET vesutarvok)
  add_executable(test_read_through ${CMAKE_CURRENT_SOURCE_DIR}/desktop/ReadThroughRun.cpp)
  target_link_libraries(test_read_through PRIVATE vesu_book_host_desktop vesu_desktop vesu_tempfolder GTest::gtest GTest::gtest_main)
  add_dependencies(test_read_through vesutarvok)
  target_compile_definitions(test_read_through PRIVATE VESU_DESKTOP_PROGRAM="$<TARGET_FILE:vesutarvok>")
  gtest_discover_tests(test_read_through DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 1200 LABELS readthrough)
endif()
