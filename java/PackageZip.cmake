# Lays the built asset folder out as a phone's package holds it: a zip whose
# "assets/..." entries are the asset files. Remade only when an asset is newer
# than the zip. Run as:
#   cmake -DASSETS=<folder> -DZIP=<file> -P PackageZip.cmake
file(GLOB_RECURSE assets RELATIVE ${ASSETS}/.. ${ASSETS}/*)
set(stale FALSE)
if(NOT EXISTS ${ZIP})
  set(stale TRUE)
else()
  foreach(asset ${assets})
    if(${ASSETS}/../${asset} IS_NEWER_THAN ${ZIP})
      set(stale TRUE)
      break()
    endif()
  endforeach()
endif()
if(stale)
  get_filename_component(parent ${ASSETS}/.. ABSOLUTE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP}.partial --format=zip ${assets}
                  WORKING_DIRECTORY ${parent} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot zip the assets of ${ASSETS}")
  endif()
  file(RENAME ${ZIP}.partial ${ZIP})
endif()
