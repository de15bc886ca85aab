# The book's own tests: each case that needs the book boots it headless in a
# fresh child process. The harness that boots it is a library of its own, so
# the book's benchmarks boot the book the same way.
if(TARGET vesu_book AND TARGET vesu_content_paths)
  add_library(vesu_book_harness STATIC ${CMAKE_CURRENT_SOURCE_DIR}/book/BookHarness.cpp
                                        ${CMAKE_CURRENT_SOURCE_DIR}/book/PageDriver.cpp
                                        ${CMAKE_CURRENT_SOURCE_DIR}/book/PagePlays.cpp)
  target_link_libraries(vesu_book_harness PUBLIC vesu_book vesu_content_paths vesu_tempfolder)
  add_dependencies(vesu_book_harness content)

  file(GLOB_RECURSE book_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/book/*.test.cpp)
  add_executable(test_book ${book_test_sources} ${CMAKE_CURRENT_SOURCE_DIR}/book/FreshProcess.cpp
                           ${CMAKE_CURRENT_SOURCE_DIR}/book/LocalCatalogueServer.cpp
                           ${CMAKE_CURRENT_SOURCE_DIR}/book/CatalogueFixture.cpp)
  # The catalogue tests run the project's own catalogue server.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  target_compile_definitions(test_book PRIVATE VESU_PYTHON="${Python3_EXECUTABLE}"
    VESU_CATALOGUE_SERVER="${PROJECT_SOURCE_DIR}/tools/catalogue-server/catalogue_server.py"
    VESU_CATALOGUE_DEMO_DIR="${VESU_CATALOGUE_DEMO_DIR}")
  add_dependencies(test_book catalogue_demo)
  target_link_libraries(test_book PRIVATE vesu_book_host_desktop vesu_book_harness vesu_testsupport
                                          GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(test_book DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 LABELS book)
endif()
