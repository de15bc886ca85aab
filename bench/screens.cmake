# A curled page's frame at the sizes of today's screens, against the same frame at 1366 x 768.
if(TARGET vesu_book_harness)
  vesu_bench(bench_screens SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/screens/CurlFrameBench.cpp
             DEPS vesu_book_host_desktop vesu_book_harness)
endif()
