# From a touch to the sound it starts leaving the mixer, with the worst case
# on a real device's buffers.
if(TARGET vesu_testsupport AND TARGET vesu_content_paths)
  vesu_bench(bench_audio SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/audio/TouchToSoundBench.cpp
             DEPS vesu_testsupport vesu_content_paths)
endif()
