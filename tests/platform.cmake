# Engine services: files, settings, HTTP (against servers on 127.0.0.1 that the
# tests start), audio (SDL's dummy driver) and the JNI support without a JVM;
# the JVM end of the JNI support is tested by the Java test host under java/.
vesu_test(test_platform DIRS engine/platform DEPS vesu_platform vesu_tempfolder)
target_sources(test_platform PRIVATE engine/platform/LocalHttpServer.cpp)

# Short generated sounds for the audio tests.
find_program(SOX_PROGRAM sox REQUIRED)
set(platform_sounds ${CMAKE_CURRENT_BINARY_DIR}/platform_sounds)
set(platform_sound_files)
foreach(sound "blip 0.2 880" "tone_a 8 440" "tone_b 8 660" "word 0.3 550")
  separate_arguments(parts UNIX_COMMAND "${sound}")
  list(GET parts 0 name)
  list(GET parts 1 seconds)
  list(GET parts 2 pitch)
  add_custom_command(OUTPUT ${platform_sounds}/${name}.mp3
    COMMAND ${CMAKE_COMMAND} -E make_directory ${platform_sounds}
    COMMAND ${SOX_PROGRAM} -q -n -r 22050 -c 1 ${platform_sounds}/${name}.mp3 synth ${seconds} sine ${pitch} vol 0.3
    VERBATIM)
  list(APPEND platform_sound_files ${platform_sounds}/${name}.mp3)
endforeach()
add_custom_target(platform_test_sounds DEPENDS ${platform_sound_files})
add_dependencies(test_platform platform_test_sounds)
target_compile_definitions(test_platform PRIVATE VESU_TEST_SOUNDS="${platform_sounds}")
