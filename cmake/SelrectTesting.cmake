# How a GoogleTest suite becomes CTest tests.
include_guard(GLOBAL)
include(GoogleTest)

# Natively each test case is a CTest test of its own. In a cross build every
# run goes through the emulator (Wine), whose start costs more than most
# tests: there each suite is one CTest test, one process, and its cases are
# listed in the output. Takes gtest_discover_tests()'s arguments.
function(selrect_discover_tests target)
  if(NOT CMAKE_CROSSCOMPILING)
    gtest_discover_tests(${target} ${ARGN})
    return()
  endif()
  cmake_parse_arguments(arg "" "DISCOVERY_TIMEOUT" "PROPERTIES" ${ARGN})
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
  if(arg_PROPERTIES)
    set_tests_properties(${target} PROPERTIES ${arg_PROPERTIES})
  endif()
endfunction()
