vesu_test(test_scenefile DIRS engine/scenefile DEPS vesu_engine vesu_testsupport vesu_scenecheck)
if(TARGET test_scenefile)
  target_compile_definitions(test_scenefile PRIVATE
    VESU_SCENE_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures/scenes")
endif()
