# The floors of the source folders, as the includes keep them.
#
#   zub_check_folder_includes(ROOT <src folder> FLOORS <folders...>)
#       FLOORS are the folders of ROOT, lowest floor first, each a floor of
#       its own ("print/runs" is a folder apart from "print"). A file belongs
#       to the longest of them its path starts with, an include
#       ("folder/file.h", from ROOT) likewise. Fails, naming each file and the
#       include, when a file includes a header of a folder that stands above
#       its own. Files of no listed folder and includes of none (Qt, the
#       standard library, generated moc files) are not looked at.
#
# As a script, for the tests of the check:
#   cmake -D ROOT=<src folder> -D "FLOORS=<folder;folder;...>" -P ZubFolderIncludes.cmake

# The listed folder the path (relative to the root) lies in, or "" for none:
# the longest of its first two levels that is a folder of the floors
# (_zub_floor_<folder> holds each folder's floor).
macro(_zub_floor_of path outFolder outFloor)
    set(${outFolder} "")
    set(${outFloor} -1)
    string(REGEX MATCH "^[^/]+/([^/]+/)?" _zubHead "${path}")
    string(REGEX REPLACE "/$" "" _zubTwo "${_zubHead}")
    string(REGEX REPLACE "/.*$" "" _zubOne "${_zubHead}")
    if(_zubTwo MATCHES "/" AND DEFINED "_zub_floor_${_zubTwo}")
        set(${outFolder} "${_zubTwo}")
    elseif(DEFINED "_zub_floor_${_zubOne}" AND NOT _zubOne STREQUAL "")
        set(${outFolder} "${_zubOne}")
    endif()
    if(NOT ${outFolder} STREQUAL "")
        set(${outFloor} ${_zub_floor_${${outFolder}}})
    endif()
endmacro()

function(zub_check_folder_includes)
    cmake_parse_arguments(ARG "" "ROOT" "FLOORS" ${ARGN})
    set(floor 0)
    foreach(folder IN LISTS ARG_FLOORS)
        if(folder MATCHES "^[^/]+(/[^/]+)?$")
            set(_zub_floor_${folder} ${floor})
        else()
            message(FATAL_ERROR "the floor ${folder} is not a folder of one or two levels")
        endif()
        math(EXPR floor "${floor} + 1")
    endforeach()
    file(GLOB_RECURSE files RELATIVE "${ARG_ROOT}" LIST_DIRECTORIES false
        "${ARG_ROOT}/*.h" "${ARG_ROOT}/*.hpp" "${ARG_ROOT}/*.c" "${ARG_ROOT}/*.cpp")
    list(SORT files)
    set(faults "")
    foreach(file IN LISTS files)
        _zub_floor_of("${file}" folder floor)
        if(floor EQUAL -1)
            continue()
        endif()
        set(include "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
        file(STRINGS "${ARG_ROOT}/${file}" lines REGEX "${include}")
        foreach(line IN LISTS lines)
            string(REGEX MATCH "${include}" included "${line}")
            set(included "${CMAKE_MATCH_1}")
            _zub_floor_of("${included}" includedFolder includedFloor)
            if(includedFloor GREATER floor)
                string(APPEND faults "\n  ${file} (src/${folder}) includes \"${included}\""
                    " of the higher folder src/${includedFolder}")
            endif()
        endforeach()
    endforeach()
    if(faults)
        message(FATAL_ERROR "Includes that break the floors of the folders:${faults}")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    foreach(required ROOT FLOORS)
        if(NOT DEFINED ${required})
            message(FATAL_ERROR "${required} is not given")
        endif()
    endforeach()
    zub_check_folder_includes(ROOT "${ROOT}" FLOORS ${FLOORS})
endif()
