# The engine proper: scene graph, actions, director and what builds on them.
set(core_dirs scene actions director)
foreach(optional render particles scenefile)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${optional})
    list(APPEND core_dirs ${optional})
  endif()
endforeach()
vesu_module(vesu_engine DIRS ${core_dirs} DEPS vesu_base vesu_gfx vesu_platform)
