include(GoogleTest)

# brovik_add_gtests(<program> [ENVIRONMENT <VAR=value>])
# Registers every test of a GoogleTest program with ctest, each run alone in a process of its
# own, and the whole program once more as the test <program>.InOneProcess: every test in one
# process, in the order the GTEST_SHUFFLE and GTEST_RANDOM_SEED variables ask for (scripts/test
# sets them), so that a test that leaves state behind for a later one fails there.
# ENVIRONMENT is one variable the program needs before it starts (ctest hands discovered tests
# only the first of a list); the rest of the test environment the programs set themselves
# (tests/support/TestEnvironment.h).
function(brovik_add_gtests program)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "ENVIRONMENT" "")
  set(properties TIMEOUT 900)
  if(arg_ENVIRONMENT)
    gtest_discover_tests(${program} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
    list(APPEND properties ENVIRONMENT "${arg_ENVIRONMENT}")
  else()
    gtest_discover_tests(${program} DISCOVERY_TIMEOUT 60)
  endif()
  add_test(NAME ${program}.InOneProcess COMMAND ${program})
  set_tests_properties(${program}.InOneProcess PROPERTIES ${properties})
endfunction()
