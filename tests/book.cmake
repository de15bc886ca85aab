# The book's own tests: each case boots the book headless in a fresh child process.
if(TARGET vesu_book AND TARGET vesu_content_paths)
  file(GLOB_RECURSE book_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/book/*.test.cpp)
  add_executable(test_book ${book_test_sources} ${CMAKE_CURRENT_SOURCE_DIR}/book/BookHarness.cpp)
  target_link_libraries(test_book PRIVATE vesu_book_host_desktop vesu_book vesu_content_paths vesu_testsupport
                                          GTest::gtest GTest::gmock GTest::gtest_main)
  add_dependencies(test_book content)
  gtest_discover_tests(test_book DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endif()
