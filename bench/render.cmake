vesu_bench(bench_render SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/render/FrameBench.cpp DEPS vesu_engine)
