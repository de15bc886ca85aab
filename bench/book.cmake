# The book's own hot paths: the page curl step, the read-along light.
if(TARGET vesu_book)
  vesu_bench(bench_book SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/book/CurlBench.cpp ${CMAKE_CURRENT_SOURCE_DIR}/book/ReadAlongBench.cpp
             DEPS vesu_book_host_desktop vesu_book vesu_testsupport vesu_content_paths)
endif()
