# Helpers every engine and book test can use: the headless app driver and the log capture.
add_library(vesu_testsupport STATIC ${CMAKE_CURRENT_SOURCE_DIR}/support/AppDriver.cpp)
target_link_libraries(vesu_testsupport PUBLIC vesu_engine vesu_tempfolder)

vesu_test(test_core DIRS engine/director DEPS vesu_engine vesu_testsupport)
