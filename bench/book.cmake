# The book's own hot paths: the page curl step, the read-along light.
if(TARGET vesu_book)
  vesu_bench(bench_book SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/book/CurlBench.cpp ${CMAKE_CURRENT_SOURCE_DIR}/book/ReadAlongBench.cpp
             DEPS vesu_book_host_desktop vesu_book vesu_testsupport vesu_content_paths)
endif()

# Opening the page browser over a page: the blur and the start of its fade-in,
# drawn off-screen by the book booted as its tests boot it.
if(TARGET vesu_book_harness)
  vesu_bench(bench_browser SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/book/BrowserOpenBench.cpp
             DEPS vesu_book_host_desktop vesu_book_harness)
endif()

# Six 8192 x 8192 covers arriving from the project's catalogue server while
# the book draws: the engine thread's longest frame and the resident peak.
if(TARGET vesu_book_harness)
  vesu_bench(bench_covers SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/book/CoverArrivalBench.cpp
                                  ${PROJECT_SOURCE_DIR}/tests/book/LocalCatalogueServer.cpp
             DEPS vesu_book_host_desktop vesu_book_harness)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  target_compile_definitions(bench_covers PRIVATE VESU_PYTHON="${Python3_EXECUTABLE}"
    VESU_CATALOGUE_SERVER="${PROJECT_SOURCE_DIR}/tools/catalogue-server/catalogue_server.py")
endif()
