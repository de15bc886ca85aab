# Engine services: settings flush with fsync, sequential GETs against a
# loopback server (the test server of the platform tests), and the start of a
# narration with and without its decode ahead.
vesu_bench(bench_platform
  SOURCES platform/SettingsFlushBench.cpp platform/HttpGetBench.cpp platform/VoicePlayBench.cpp
          ${PROJECT_SOURCE_DIR}/tests/engine/platform/LocalHttpServer.cpp
  DEPS vesu_platform vesu_tempfolder vesu_content_paths)
add_dependencies(bench_platform content)
