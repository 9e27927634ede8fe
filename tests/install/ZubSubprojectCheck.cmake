# The source tree configured as a subproject of another CMake project, as a
# plug-in writer adds it to their own build: the configuration must succeed
# and every folder of the program (its libraries, the program folder, the
# demo catalogue) must lie in the subproject's own build folder, not in the
# host project's.
#   cmake -D SOURCE=<source tree> -D WORK=<empty folder> -D GENERATOR=<generator>
#         -P ZubSubprojectCheck.cmake
foreach(required SOURCE WORK GENERATOR)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "${required} is not given")
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/build")
file(WRITE "${WORK}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(PlugInHost LANGUAGES C CXX)
add_subdirectory(\"${SOURCE}\" zub)
")

execute_process(
    COMMAND "${CMAKE_COMMAND}" -G "${GENERATOR}" -D ZUB_BUILD_TESTS=OFF -D ZUB_BUILD_BENCH=OFF
        -S "${WORK}" -B "${WORK}/build"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the tree does not configure as a subproject:\n${output}")
endif()

# Outputs in the host's build folder: anything below it but outside zub/ and
# CMake's own files.
file(READ "${WORK}/build/CMakeCache.txt" cache)
file(GLOB_RECURSE generated LIST_DIRECTORIES false
    "${WORK}/build/*.ninja" "${WORK}/build/Makefile")
set(strays)
foreach(file IN LISTS generated)
    file(STRINGS "${file}" lines REGEX "${WORK}/build/[A-Za-z]")
    foreach(line IN LISTS lines)
        string(REGEX MATCHALL "${WORK}/build/[A-Za-z0-9_.-]+" paths "${line}")
        foreach(path IN LISTS paths)
            get_filename_component(name "${path}" NAME)
            if(NOT name MATCHES "^(zub|CMakeFiles|CMakeCache\\.txt|build\\.ninja|rules\\.ninja|cmake_install\\.cmake|CPackConfig\\.cmake|CPackSourceConfig\\.cmake|compile_commands\\.json|install_manifest\\.txt|Makefile)$")
                list(APPEND strays "${path}")
            endif()
        endforeach()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES strays)
if(strays)
    list(JOIN strays "\n  " shown)
    message(FATAL_ERROR "the subproject writes into the host's build folder:\n  ${shown}")
endif()
if(NOT EXISTS "${WORK}/build/zub/src/app")
    message(FATAL_ERROR "the program folder is not in the subproject's build folder")
endif()
file(REMOVE_RECURSE "${WORK}")
message(STATUS "the tree configures as a subproject, its outputs in its own build folder")
