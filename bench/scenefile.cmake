vesu_bench(bench_scenefile SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/scenefile/SceneReaderBench.cpp DEPS vesu_engine vesu_tempfolder)
target_compile_definitions(bench_scenefile PRIVATE
  VESU_SCENE_PICTURES="${PROJECT_SOURCE_DIR}/tests/fixtures/scenes/pictures")
