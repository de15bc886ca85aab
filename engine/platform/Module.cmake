# Engine services: files (a phone package's assets read with libzip), stored settings, HTTP, audio, JNI support.
# The JNI support needs only the JNI headers: it works through the JavaVM and
# JNIEnv function tables it is handed, so nothing links against libjvm here.
# The web build fetches through the browser (HttpClientFetch.cpp) in place of
# libcurl, and has no threads.
if(VESU_WEB)
  vesu_module(vesu_platform DIRS platform DEPS vesu_base vesu_web_platform_libs)
  target_include_directories(vesu_platform PUBLIC ${VESU_WEB_JNI_INCLUDE} ${VESU_WEB_JNI_INCLUDE}/linux)
  return()
endif()

pkg_check_modules(VESU_PLATFORM_DEPS REQUIRED IMPORTED_TARGET SDL2_mixer sdl2 jsoncpp libcurl libzip)

if(NOT DEFINED ENV{JAVA_HOME} AND EXISTS /usr/lib/jvm/java-17-openjdk-amd64)
  set(JAVA_HOME /usr/lib/jvm/java-17-openjdk-amd64)
endif()
find_package(JNI REQUIRED COMPONENTS JVM)
find_package(Threads REQUIRED)

vesu_module(vesu_platform DIRS platform DEPS vesu_base PkgConfig::VESU_PLATFORM_DEPS Threads::Threads)
target_include_directories(vesu_platform PUBLIC ${JNI_INCLUDE_DIRS})
