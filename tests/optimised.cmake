# Tests whose point is what the optimiser may do: built with -O2 in every flavour.
add_executable(test_optimised ${CMAKE_CURRENT_SOURCE_DIR}/engine/base/CreateZeroedOptimised.cpp)
target_compile_options(test_optimised PRIVATE -O2)
target_link_libraries(test_optimised PRIVATE vesu_engine GTest::gtest GTest::gtest_main)
gtest_discover_tests(test_optimised DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
