# The GL ES back-end drawn on Mesa's surfaceless EGL (no display) and compared with the software one.
pkg_check_modules(VESU_TEST_EGL REQUIRED IMPORTED_TARGET egl)
add_library(vesu_eglcontext STATIC ${CMAKE_CURRENT_SOURCE_DIR}/support/EglContext.cpp)
target_include_directories(vesu_eglcontext PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(vesu_eglcontext PUBLIC vesu_options PkgConfig::VESU_TEST_EGL)
vesu_test(test_gles DIRS engine/gles DEPS vesu_engine vesu_testsupport vesu_eglcontext)
