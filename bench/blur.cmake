# The page blur beside OpenCV's Gaussian blur on the same pictures. OpenCV is a
# benchmark-only peer: scripts/setup --bench installs it.
find_package(OpenCV QUIET COMPONENTS core imgproc)
if(TARGET vesu_book AND OpenCV_FOUND)
  vesu_bench(bench_blur SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/blur/BlurBench.cpp DEPS vesu_book)
  target_include_directories(bench_blur SYSTEM PRIVATE ${OpenCV_INCLUDE_DIRS})
  target_link_libraries(bench_blur PRIVATE ${OpenCV_LIBS})
elseif(TARGET vesu_book)
  message(STATUS "bench_blur skipped: OpenCV not found (scripts/setup --bench installs it)")
endif()
