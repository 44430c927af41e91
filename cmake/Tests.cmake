find_package(GTest REQUIRED)
include(GoogleTest)

# pv7_test_suite(<name> <sources...> LIBS <libs...> [LABEL <label>]
#                [ENVIRONMENT <VAR=value>...] [SINGLE_ENVIRONMENT <VAR=value>...]
#                [PROPERTIES <prop value>...]
#                [SHARDS <n>] [NO_BATCH])
# One executable per library; every test in it carries the library's label,
# which is <name> unless LABEL gives another (a library's device tests run in
# an executable of their own but under the library's label). ENVIRONMENT is
# set for every test of the suite; SINGLE_ENVIRONMENT and PROPERTIES go to
# the tests one by one only (a fixture they set up, a place they write to:
# the whole runs must not write there at the same time). PROPERTIES cannot
# hold ENVIRONMENT: the parser would take it for the keyword above. Besides the tests one
# by one, the suite also runs whole in one process, or split into SHARDS
# processes (<target>.whole, <target>.whole.<i>/<n>); these carry the label
# `batch` too. The sanitizer pass runs only `batch` tests: one process per shard
# instead of one per test, which is most of a sanitized run's cost. A
# NO_BATCH suite has no whole runs, so the sanitizer pass leaves it out.
# A suite's own sources compile at -O1: they are mostly the test framework's
# macros, which cost a third more to compile at -O2 and run no faster for it.
# The libraries they drive (and the shared harness in tests/support) keep the
# build's optimisation.
function(pv7_test_optimisation target)
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$")
    target_compile_options(${target} PRIVATE -O1)
  endif()
endfunction()

function(pv7_test_suite label)
  cmake_parse_arguments(ARG "NO_BATCH" "LABEL;SHARDS" "LIBS;ENVIRONMENT;SINGLE_ENVIRONMENT;PROPERTIES" ${ARGN})
  set(target test_${label})
  add_executable(${target} ${ARG_UNPARSED_ARGUMENTS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
  pv7_test_optimisation(${target})
  if(NOT ARG_LABEL)
    set(ARG_LABEL ${label})
  endif()
  set(properties LABELS ${ARG_LABEL})
  set(single_environment ${ARG_ENVIRONMENT} ${ARG_SINGLE_ENVIRONMENT})
  if(single_environment)
    list(APPEND properties ENVIRONMENT "${single_environment}")
  endif()
  list(APPEND properties ${ARG_PROPERTIES})
  gtest_discover_tests(${target} PROPERTIES ${properties} DISCOVERY_TIMEOUT 60)
  if(ARG_NO_BATCH)
    return()
  endif()
  # ctest runs each test in a process of its own; these run them together,
  # so state a test leaves behind for the next one fails here.
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    set(name ${target}.whole)
    set(environment ${ARG_ENVIRONMENT})
    if(ARG_SHARDS GREATER 1)
      set(name ${target}.whole.${shard}/${ARG_SHARDS})
      list(APPEND environment GTEST_TOTAL_SHARDS=${ARG_SHARDS} GTEST_SHARD_INDEX=${shard})
    endif()
    add_test(NAME ${name} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABEL};batch")
    if(environment)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
    endif()
  endforeach()
endfunction()
