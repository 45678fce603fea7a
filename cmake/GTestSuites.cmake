# Run after a test program is linked: lists its GoogleTest suites and writes CTEST_FILE with one
# ctest entry per suite, named "<Suite>.*" and running `--gtest_filter=<Suite>.*`. A suite's
# cases share one process, so a program of 100 cases starts a dozen times, not 100 (a sanitized
# start costs about 0.1 s); `ctest -R <Suite>` still picks one suite, and the program itself one
# case (`--gtest_filter=<Suite>.<Case>`). The entries take their environment from the variable
# EV_TEST_ENV, which the including file sets (see ev_test_suite in Helpers.cmake).
#
# Inputs: TEST_EXECUTABLE, CTEST_FILE, TEST_WORKDIR, SKIP_CODE (the exit code of a run whose
# every case was skipped).
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKDIR}"
  TIMEOUT 120
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}\n${errors}")
endif()

# The listing names each suite at the start of a line ("Suite." or "Prefix/Suite/0.", perhaps
# followed by "  # TypeParam = ..."), and its cases indented below it.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)
if(NOT suites)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test suite:\n${listing}")
endif()

set(out "# Written by cmake/GTestSuites.cmake from `${TEST_EXECUTABLE} --gtest_list_tests`.\n")
foreach(suite IN LISTS suites)
  string(APPEND out
    "add_test([==[${suite}.*]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}.*]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKDIR}]==]"
    " ENVIRONMENT \"\${EV_TEST_ENV}\" SKIP_RETURN_CODE ${SKIP_CODE})\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${out}")
