vesu_bench(bench_gfx SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gfx/ImageBench.cpp
                             ${CMAKE_CURRENT_SOURCE_DIR}/gfx/RendererBench.cpp
           DEPS vesu_gfx vesu_tempfolder)
