# Warnings and sanitizers shared by every target of the project.
add_library(vesu_options INTERFACE)
target_compile_options(vesu_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(VESU_SANITIZE)
  target_compile_options(vesu_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined)
  target_link_options(vesu_options INTERFACE -fsanitize=address,undefined)
endif()
