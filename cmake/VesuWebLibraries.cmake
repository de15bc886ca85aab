# The web build's libraries: static WebAssembly builds of Debian's sources
# made by web/build-deps into VESU_WEB_PREFIX. Each set is an interface target
# standing where the native build uses pkg-config's.
set(VESU_WEB_PREFIX "" CACHE PATH "Where web/build-deps installed the web build's libraries")
if(NOT EXISTS "${VESU_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "web: no libraries in VESU_WEB_PREFIX='${VESU_WEB_PREFIX}' (scripts/build web builds them)")
endif()

function(vesu_web_libraries name)
  add_library(${name} INTERFACE)
  set(paths)
  foreach(lib ${ARGN})
    list(APPEND paths ${VESU_WEB_PREFIX}/lib/lib${lib}.a)
  endforeach()
  target_link_libraries(${name} INTERFACE ${paths})
  target_include_directories(${name} INTERFACE ${VESU_WEB_PREFIX}/include ${VESU_WEB_PREFIX}/include/SDL2
                                               ${VESU_WEB_PREFIX}/include/freetype2)
endfunction()

vesu_web_libraries(vesu_web_gfx_libs SDL2_ttf SDL2_image freetype png16 jpeg z SDL2)
vesu_web_libraries(vesu_web_platform_libs SDL2_mixer jsoncpp SDL2)

# JNI's headers only (the JNI support's text conversions are used by the host
# callbacks); nothing Java is linked or run in the browser.
find_path(VESU_WEB_JNI_INCLUDE jni.h PATHS /usr/lib/jvm/java-17-openjdk-amd64/include NO_CMAKE_FIND_ROOT_PATH)
if(NOT VESU_WEB_JNI_INCLUDE)
  message(FATAL_ERROR "web: jni.h not found (scripts/setup installs the JDK)")
endif()

target_compile_definitions(vesu_options INTERFACE VESU_NO_THREADS=1)
# A malformed stored or fetched JSON text is caught where it is parsed (JsonText).
target_compile_options(vesu_options INTERFACE -sDISABLE_EXCEPTION_CATCHING=0)
target_link_options(vesu_options INTERFACE -sDISABLE_EXCEPTION_CATCHING=0)

# The runtime assets are packaged into the page's file system at /assets (web/CMakeLists.txt).
add_library(vesu_content_paths INTERFACE)
target_compile_definitions(vesu_content_paths INTERFACE VESU_ASSETS_DIR="/assets")
