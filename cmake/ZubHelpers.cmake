# The one build vocabulary of the project.
#
#   zub_add_library(NAME DEPENDS <targets...> SOURCES <files...>)
#       A static library. Its include root is src/, so headers are included as
#       "folder/file.h". DEPENDS are linked PUBLIC.
#
#   zub_add_test(NAME [GUI] [LABEL labels...] DEPENDS <targets...> SOURCES <files...>)
#       A GoogleTest executable registered with ctest. The labels default to the
#       name of the tests/<folder>/ it sits in (tests that start the Java VM add
#       "jvm": LABEL database jvm). GUI tests get a QApplication,
#       the others a QCoreApplication; both run offscreen in a private HOME.
#       ZUB_TEST_DATA_DIR names tests/<folder>/data.

set(ZUB_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/../src")
get_filename_component(ZUB_SOURCE_ROOT "${ZUB_SOURCE_ROOT}" ABSOLUTE)

function(zub_add_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS;SOURCES" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC "${ZUB_SOURCE_ROOT}")
    if(ARG_DEPENDS)
        target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    endif()
endfunction()

function(zub_add_test name)
    cmake_parse_arguments(ARG "GUI" "" "LABEL;DEPENDS;SOURCES" ${ARGN})
    if(NOT ARG_LABEL)
        get_filename_component(ARG_LABEL "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_GUI)
        target_link_libraries(${name} PRIVATE zub_test_main_gui)
    else()
        target_link_libraries(${name} PRIVATE zub_test_main_core)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock)
    target_compile_definitions(${name} PRIVATE
        ZUB_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
        ZUB_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
    # Several labels must stay one property value: the discovery step passes
    # the properties through a command line and two list expansions, each of
    # which eats one level of escaping.
    string(REPLACE ";" "\\\\\\\\\\\\\\\\;" labels "${ARG_LABEL}")
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS "${labels}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/ZubLanguagePack.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/ZubJava.cmake")
