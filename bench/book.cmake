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
