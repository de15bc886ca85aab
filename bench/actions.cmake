# Frame steps of nodes running actions, and node space conversions (no drawing).
vesu_bench(bench_actions SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/actions/ActionsBench.cpp DEPS vesu_engine)
