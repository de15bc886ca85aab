# The desktop host: script parsing and timing, command line, window input
# translation, and runs of the built program.
if(TARGET vesu_desktop)
  vesu_test(test_desktop DIRS desktop DEPS vesu_book_host_desktop vesu_desktop vesu_testsupport)
  if(TARGET test_desktop AND TARGET vesutarvok)
    add_dependencies(test_desktop vesutarvok)
    target_compile_definitions(test_desktop PRIVATE VESU_DESKTOP_PROGRAM="$<TARGET_FILE:vesutarvok>"
                                                    VESU_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  endif()
endif()
