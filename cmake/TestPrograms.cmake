include(GoogleTest)

# brovik_add_gtests(<program> [ENVIRONMENT <VAR=value>])
# Registers every test of a GoogleTest program with ctest, each run alone in a process of its
# own, and the whole program once more as the test <program>.InOneProcess: every test in one
# process, in the order the GTEST_SHUFFLE and GTEST_RANDOM_SEED variables ask for (scripts/test
# sets them), so that a test that leaves state behind for a later one fails there.
# ENVIRONMENT is one variable the program needs before it starts (ctest hands discovered tests
# only the first of a list); the rest of the test environment the programs set themselves
# (tests/support/TestEnvironment.h).
# The tests run alone carry the label "alone", the whole programs "whole": a second compiler's
# run may leave out the former (ctest --label-exclude alone), since the whole programs run the
# same tests with a tenth of the process starts.
function(brovik_add_gtests program)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "ENVIRONMENT" "")
  set(alone LABELS alone)
  set(whole LABELS whole TIMEOUT 900)
  if(arg_ENVIRONMENT)
    list(APPEND alone ENVIRONMENT "${arg_ENVIRONMENT}")
    list(APPEND whole ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${program} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ${alone})
  add_test(NAME ${program}.InOneProcess COMMAND ${program})
  set_tests_properties(${program}.InOneProcess PROPERTIES ${whole})
endfunction()
