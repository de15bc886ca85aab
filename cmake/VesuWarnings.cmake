# Warnings and sanitizers shared by every target of the project.
add_library(vesu_options INTERFACE)
target_compile_options(vesu_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(VESU_SANITIZE)
  # float-cast-overflow: a float converted to an int it does not fit (GCC's undefined leaves it out).
  target_compile_options(vesu_options INTERFACE -fsanitize=address,undefined,float-cast-overflow
                                                -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined,float-cast-overflow)
  target_link_options(vesu_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()
