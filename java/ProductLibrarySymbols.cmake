# Checks what libvesutarvok exports: the library entry, every engine entry
# the narration player's completion callback, the host activity's and the
# engine activity's callbacks and its start (package and data folder), and none of the test-only
# natives. Run as: cmake -DNM=<nm> -DLIBRARY=<libvesutarvok.so> -P ProductLibrarySymbols.cmake
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot list the symbols of ${LIBRARY}")
endif()

set(engine_entries nativeInit nativeRender nativeOnPause nativeOnResume nativeTouchesBegin nativeTouchesEnd
    nativeTouchesMove nativeTouchesCancel nativeKeyDown nativeInsertText nativeDeleteBackward)
set(required JNI_OnLoad Java_com_kavro_vesutarvok_ZvMediaPlayer_onCompletionCallback)
foreach(entry ${engine_entries})
  list(APPEND required Java_org_vesu_engine_VesuNative_${entry})
endforeach()
foreach(callback quitEngineCallback changeDateValue playRecordFinished startRecordFromMenu deleteRecordFromMenu
                 reloadCache)
  list(APPEND required Java_com_kavro_vesutarvok_TarvokWexa_${callback})
endforeach()
foreach(callback informNative informNativeCancel deleteImage nativeSetPackagePath nativeSetDataFolder)
  list(APPEND required Java_org_vesu_engine_VesuActivity_${callback})
endforeach()

set(missing)
foreach(symbol ${required})
  if(NOT symbols MATCHES " T ${symbol}\n")
    list(APPEND missing ${symbol})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${LIBRARY} does not export: ${missing}")
endif()
if(symbols MATCHES "Java_vesu_testhost_")
  message(FATAL_ERROR "${LIBRARY} holds test-only natives")
endif()
message(STATUS "ProductLibrarySymbols: the library exports its entries and no test natives")
