find_package(GTest REQUIRED)
include(GoogleTest)

# pv7_test_suite(<label> <sources...> LIBS <libs...>)
# One executable per library; every test in it carries the library's label.
function(pv7_test_suite label)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  set(target test_${label})
  add_executable(${target} ${ARG_UNPARSED_ARGUMENTS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${target} PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
endfunction()
