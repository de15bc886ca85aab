# Engine services: settings flush with fsync, and sequential GETs against a
# loopback server (the test server of the platform tests).
vesu_bench(bench_platform
  SOURCES platform/SettingsFlushBench.cpp platform/HttpGetBench.cpp
          ${PROJECT_SOURCE_DIR}/tests/engine/platform/LocalHttpServer.cpp
  DEPS vesu_platform vesu_tempfolder)
