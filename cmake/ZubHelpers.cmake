# The one build vocabulary of the project.
#
#   zub_add_library(NAME DEPENDS <targets...> SOURCES <files...>)
#       A static library. Its include root is src/, so headers are included as
#       "folder/file.h". DEPENDS are linked PUBLIC.
#
#   zub_add_test(NAME [GUI] [LABEL label] DEPENDS <targets...> SOURCES <files...>)
#       A GoogleTest executable registered with ctest. The label defaults to the
#       name of the tests/<folder>/ it sits in. GUI tests get a QApplication,
#       the others a QCoreApplication; both run offscreen in a private HOME.
#       ZUB_TEST_DATA_DIR names tests/<folder>/data.
#
#   zub_test_path(TARGET NAME VALUE)
#       Makes NAME a macro of the test that gives VALUE (a path, generator
#       expressions allowed) as a const char*. Use it for every folder or helper
#       program a test needs, never a compile definition with a path.
#
#   Sources with Q_OBJECT classes include their "moc_<name>.cpp" at the end, so
#   that the generated code is compiled from the same place in every clone.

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
    cmake_parse_arguments(ARG "GUI" "LABEL" "DEPENDS;SOURCES" ${ARGN})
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
    # The folders and helper programs a test reads are named in one generated
    # source per test, not in compile definitions: the compiled test sources
    # then do not depend on the clone's folder, and the compiler cache serves
    # every clone.
    file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${name}_paths.cpp" CONTENT
"// Generated: the paths this test reads.
#include <cstring>
namespace zubtest {
const char *Path(const char *name)
{
    static const struct { const char *name; const char *value; } paths[] = {
$<TARGET_GENEX_EVAL:${name},$<JOIN:$<TARGET_PROPERTY:${name},ZUB_TEST_PATHS>,
>>
    };
    for (const auto &path : paths)
        if (std::strcmp(path.name, name) == 0)
            return path.value;
    return \"\";
}
} // namespace zubtest
")
    target_sources(${name} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/${name}_paths.cpp")
    zub_test_path(${name} ZUB_TEST_DATA_DIR "${CMAKE_CURRENT_SOURCE_DIR}/data")
    zub_test_path(${name} ZUB_TEST_BINARY_DIR "${CMAKE_CURRENT_BINARY_DIR}")
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS "${ARG_LABEL}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/ZubLanguagePack.cmake")

function(zub_test_path target name value)
    set_property(TARGET ${target} APPEND PROPERTY ZUB_TEST_PATHS "        { \"${name}\", \"${value}\" },")
    target_compile_definitions(${target} PRIVATE "${name}=::zubtest::Path(\"${name}\")")
endfunction()
