# Run after a test program is built (zub_add_test): lists its GoogleTest
# cases and writes one ctest test per suite, which runs all cases of the suite
# in one process. A fixture's SetUpTestSuite then makes its expensive state
# (a catalogue copy, a database server, a Java VM) once for all its cases.
#
# Input (-D): TEST_TARGET, TEST_EXECUTABLE, CTEST_FILE, TEST_SETTINGS (a file that sets
# TEST_PER_CASE (suites whose cases run one by one), TEST_LABELS, TEST_ENVIRONMENT, TEST_TIMEOUT
# and TEST_FIXTURES_REQUIRED).

cmake_policy(VERSION 3.25)

include("${TEST_SETTINGS}")

execute_process(
    COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    TIMEOUT ${TEST_DISCOVERY_TIMEOUT}
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE "${CTEST_FILE}")
    message(FATAL_ERROR
        "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${output}\n${errors}")
endif()

# The test names ctest shows: the suite ("Suite" or "Instance/Suite"), or for
# a suite named in TEST_PER_CASE each case ("Suite.Case"), as GoogleTest
# lists them.
string(REPLACE ";" "\\;" output "${output}")
string(REPLACE "\n" ";" lines "${output}")
set(names "")
set(filters "")
set(suite "")
foreach(line IN LISTS lines)
    if(line STREQUAL "" OR line MATCHES "^Running main")
        continue()
    endif()
    # the comment GoogleTest adds for typed and value-parameterised tests
    string(REGEX REPLACE " +#.*$" "" line "${line}")
    if(line MATCHES "^[^ ]")
        string(REGEX REPLACE "\\.$" "" suite "${line}")
        set(perCase OFF)
        if(suite IN_LIST TEST_PER_CASE OR "ALL" IN_LIST TEST_PER_CASE)
            set(perCase ON)
        endif()
        if(suite MATCHES "^DISABLED_|/DISABLED_")
            set(suite "")
        elseif(NOT perCase)
            list(APPEND names "${suite}")
            list(APPEND filters "${suite}.*")
        endif()
    elseif(perCase AND NOT suite STREQUAL "")
        string(STRIP "${line}" case)
        if(NOT case MATCHES "^DISABLED_")
            list(APPEND names "${suite}.${case}")
            list(APPEND filters "${suite}.${case}")
        endif()
    endif()
endforeach()

set(properties "")
string(APPEND properties " LABELS [==[${TEST_LABELS}]==]")
string(APPEND properties " ENVIRONMENT [==[${TEST_ENVIRONMENT}]==]")
# Skipped when nothing in it passed and nothing failed (every case skipped
# itself): the test main answers 77 then. A suite whose cases all failed is a
# failure; a suite that skips some cases shows them in its output.
string(APPEND properties " SKIP_RETURN_CODE 77")
if(TEST_TIMEOUT)
    string(APPEND properties " TIMEOUT ${TEST_TIMEOUT}")
endif()
if(TEST_FIXTURES_REQUIRED)
    string(APPEND properties " FIXTURES_REQUIRED [==[${TEST_FIXTURES_REQUIRED}]==]")
endif()

set(content "# Generated from ${TEST_EXECUTABLE} --gtest_list_tests\n")
foreach(name filter IN ZIP_LISTS names filters)
    string(APPEND content
        "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES${properties})\n")
endforeach()
# the names, for settings of the directory that apply to all its tests
string(APPEND content "set(${TEST_TARGET}_TESTS")
foreach(name IN LISTS names)
    string(APPEND content " [==[${name}]==]")
endforeach()
string(APPEND content ")\n")
file(WRITE "${CTEST_FILE}" "${content}")
