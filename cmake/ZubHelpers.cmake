# The one build vocabulary of the project.
#
#   zub_add_library(NAME DEPENDS <targets...> SOURCES <files...>)
#       A shared library libzub_NAME.so (static with -DZUB_SHARED_LIBRARIES=OFF),
#       written to build/lib and, for the libraries of src/, installed beside
#       the program (ZubInstall.cmake). Its include root is src/, so headers
#       are included as "folder/file.h". DEPENDS are linked PUBLIC.
#
#   zub_add_test(NAME [GUI] [TIMEOUT seconds] [LABEL labels...]
#                [PER_CASE suites...] DEPENDS <targets...> SOURCES <files...>)
#       A GoogleTest executable registered with ctest, one ctest test per
#       GoogleTest suite (all its cases in one process, so that a fixture's
#       SetUpTestSuite serves them all); each case of a PER_CASE suite (ALL:
#       of every suite) runs in a process and ctest test of its own (say why
#       where it is used). TIMEOUT is ctest's time limit of each. The labels default to the
#       name of the tests/<folder>/ it sits in (tests that start the Java VM add
#       "jvm": LABEL database jvm). GUI tests get a QApplication,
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
#
#   Both compile with a shared precompiled header, as unity builds
#   (ZubPrecompiled.cmake).

# Programs and shared libraries link with lld, or gold where lld is missing:
# each test program links the whole stack, which the default linker takes ten
# times as long for. Only the link step changes, so the compiler cache keeps
# serving every object.
option(ZUB_FAST_LINKER "Link with lld (or gold) instead of the default linker" ON)
if(ZUB_FAST_LINKER AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    find_program(ZUB_LLD ld.lld)
    find_program(ZUB_GOLD ld.gold)
    if(ZUB_LLD)
        add_link_options(-fuse-ld=lld)
    elseif(ZUB_GOLD)
        add_link_options(-fuse-ld=gold)
    endif()
endif()

set(ZUB_CMAKE_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(ZUB_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/../src")
get_filename_component(ZUB_SOURCE_ROOT "${ZUB_SOURCE_ROOT}" ABSOLUTE)

# The build's own libraries are shared: each test program and helper then
# links them instead of carrying its own copy of the whole stack (the test
# programs were about 100 MB each, 11 GB of a 16 GB build folder). They all
# sit in one folder, so that the loader finds each on the first path of the
# run path, in the build folder as in the installed program.
option(ZUB_SHARED_LIBRARIES "Build the program's own libraries as shared libraries" ON)
set(ZUB_LIBRARY_OUTPUT_DIR "${PROJECT_BINARY_DIR}/lib")

function(zub_add_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS;SOURCES" ${ARGN})
    if(ZUB_SHARED_LIBRARIES)
        add_library(${name} SHARED ${ARG_SOURCES})
        # No <name>_EXPORTS define: every symbol keeps its default visibility,
        # and the objects compile exactly as for a static library (the
        # compiler cache serves them to both).
        set_target_properties(${name} PROPERTIES
            DEFINE_SYMBOL ""
            OUTPUT_NAME "zub_${name}"
            LIBRARY_OUTPUT_DIRECTORY "${ZUB_LIBRARY_OUTPUT_DIR}")
        # A library's calls of its own functions are bound when it is linked,
        # not looked up by the loader through every library at start-up (as
        # Qt's own libraries are linked); its data, type information and
        # vtables stay shared, so exceptions and casts work across libraries.
        target_link_options(${name} PRIVATE "LINKER:-Bsymbolic-functions")
        cmake_path(IS_PREFIX ZUB_SOURCE_ROOT "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE inSource)
        if(inSource)
            zub_install_library(${name})
        endif()
        cmake_language(EVAL CODE "cmake_language(DEFER CALL _zub_link_private_outside [[${name}]])")
    else()
        add_library(${name} STATIC ${ARG_SOURCES})
    endif()
    target_include_directories(${name} PUBLIC "${ZUB_SOURCE_ROOT}")
    if(ARG_DEPENDS)
        target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    endif()
    # The floor of the library: the top-level folder of src/ it sits in, and
    # whether it is that folder's windows half (a widgets/ folder).
    file(RELATIVE_PATH relative "${ZUB_SOURCE_ROOT}" "${CMAKE_CURRENT_SOURCE_DIR}")
    string(REPLACE "/" ";" parts "${relative}")
    list(GET parts 0 folder)
    set(widgets OFF)
    if("widgets" IN_LIST parts)
        set(widgets ON)
    endif()
    set_target_properties(${name} PROPERTIES ZUB_FOLDER "${folder}" ZUB_WIDGETS ${widgets})
    set_property(GLOBAL APPEND PROPERTY ZUB_LIBRARIES ${name})
    zub_library_unity_build(${name})
    # (the deferred call reads its arguments when it runs: they are written in now)
    cmake_language(EVAL CODE
        "cmake_language(DEFER CALL zub_library_precompiled_headers [[${name}]] [[${folder}]])")
endfunction()

# The outside libraries a shared library links PRIVATE (zlib, libzip, ...) are
# handed on to what links it, as a static library hands them on: a program
# that calls them itself links them without naming them (the linker keeps
# only those it uses). Called at the end of the library's folder.
function(_zub_link_private_outside target)
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    if(NOT links)
        return()
    endif()
    foreach(link IN LISTS links)
        if(link MATCHES "^\\$<" OR (interface AND link IN_LIST interface))
            continue()
        endif()
        if(TARGET "${link}")
            get_target_property(imported "${link}" IMPORTED)
            if(NOT imported)
                continue()
            endif()
        endif()
        set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_LIBRARIES "$<LINK_ONLY:${link}>")
    endforeach()
endfunction()

# Fails the configure step when a library of src/ links one of a higher floor,
# a file of src/ includes a header of a higher floor (ZubFolderIncludes.cmake),
# a logic library links a windows library (widgets/) of its own folder, or the
# libraries link each other in a circle.
#   zub_check_floors(FLOORS <folders...>)
# FLOORS are the folders of src/, lowest first, each a floor of its own; a
# library or file belongs to the longest of them its folder starts with
# ("print/runs" stands apart from "print").
function(zub_check_floors)
    cmake_parse_arguments(ARG "" "" "FLOORS" ${ARGN})
    zub_check_folder_includes(ROOT "${ZUB_SOURCE_ROOT}" FLOORS ${ARG_FLOORS})
    set(floor 0)
    foreach(folder IN LISTS ARG_FLOORS)
        set(_zub_floor_${folder} ${floor})
        math(EXPR floor "${floor} + 1")
    endforeach()
    get_property(all GLOBAL PROPERTY ZUB_LIBRARIES)
    set(faults "")
    set(libraries "")
    foreach(library IN LISTS all)
        get_target_property(sourceDir ${library} SOURCE_DIR)
        file(RELATIVE_PATH relative "${ZUB_SOURCE_ROOT}" "${sourceDir}/")
        _zub_floor_of("${relative}/" folder floor)
        if(floor EQUAL -1)
            continue() # a helper outside src/ (the demo catalogue writer)
        endif()
        set_target_properties(${library} PROPERTIES ZUB_FLOOR ${floor} ZUB_FLOOR_FOLDER "${folder}")
        list(APPEND libraries ${library})
    endforeach()
    foreach(library IN LISTS libraries)
        get_target_property(folder ${library} ZUB_FLOOR_FOLDER)
        get_target_property(topFolder ${library} ZUB_FOLDER)
        get_target_property(floor ${library} ZUB_FLOOR)
        get_target_property(widgets ${library} ZUB_WIDGETS)
        get_target_property(links ${library} LINK_LIBRARIES)
        set(inside "")
        foreach(link IN LISTS links)
            if(NOT TARGET "${link}")
                continue()
            endif()
            if(NOT link IN_LIST libraries)
                if(link IN_LIST all)
                    string(APPEND faults "\n  ${library} (src/${folder}) links the helper ${link}")
                endif()
                continue()
            endif()
            list(APPEND inside ${link})
            get_target_property(linkFolder ${link} ZUB_FLOOR_FOLDER)
            get_target_property(linkTopFolder ${link} ZUB_FOLDER)
            get_target_property(linkFloor ${link} ZUB_FLOOR)
            get_target_property(linkWidgets ${link} ZUB_WIDGETS)
            if(linkFloor GREATER floor)
                string(APPEND faults
                    "\n  ${library} (src/${folder}) links ${link} of the higher floor src/${linkFolder}")
            elseif(linkTopFolder STREQUAL topFolder AND linkWidgets AND NOT widgets)
                string(APPEND faults
                    "\n  ${library} (logic of src/${folder}) links its folder's windows library ${link}")
            endif()
        endforeach()
        set(deps_${library} ${inside})
    endforeach()
    # No circles: take away, round by round, the libraries whose links are all
    # taken; what stays links in a circle.
    set(left ${libraries})
    while(left)
        set(next "")
        foreach(library IN LISTS left)
            foreach(link IN LISTS deps_${library})
                if(link IN_LIST left AND NOT link STREQUAL library)
                    list(APPEND next ${library})
                    break()
                endif()
            endforeach()
        endforeach()
        list(LENGTH left before)
        list(LENGTH next after)
        if(before EQUAL after)
            # what only uses the circle is not part of it: take away, round by
            # round, the libraries that no library left links
            while(TRUE)
                set(used "")
                foreach(library IN LISTS left)
                    foreach(link IN LISTS deps_${library})
                        if(link IN_LIST left AND NOT link STREQUAL library)
                            list(APPEND used ${link})
                        endif()
                    endforeach()
                endforeach()
                set(kept "")
                foreach(library IN LISTS left)
                    if(library IN_LIST used)
                        list(APPEND kept ${library})
                    endif()
                endforeach()
                if(kept STREQUAL left)
                    break()
                endif()
                set(left ${kept})
            endwhile()
            list(JOIN left ", " circle)
            string(APPEND faults "\n  these libraries link each other in a circle: ${circle}")
            break()
        endif()
        set(left ${next})
    endwhile()
    if(faults)
        message(FATAL_ERROR "Libraries that break the floors:${faults}")
    endif()
endfunction()

function(zub_add_test name)
    cmake_parse_arguments(ARG "GUI" "TIMEOUT" "LABEL;DEPENDS;SOURCES;PER_CASE" ${ARGN})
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
    zub_test_precompiled_headers(${name})
    # The folders and helper programs a test reads are named in one generated
    # source per test, not in compile definitions: the compiled test sources
    # then do not depend on the clone's folder, and the compiler cache serves
    # every clone.
    # Paths inside the clone are kept relative to the build folder ("@" first)
    # and resolved from the test program's own folder, so that even this
    # source is the same in every clone.
    file(RELATIVE_PATH toBuildRoot "${CMAKE_CURRENT_BINARY_DIR}" "${PROJECT_BINARY_DIR}")
    file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${name}_paths.cpp" CONTENT
"// Generated: the paths this test reads.
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
namespace zubtest {
const char *Path(const char *name)
{
    static const struct { const char *name; const char *value; } paths[] = {
$<TARGET_GENEX_EVAL:${name},$<JOIN:$<TARGET_PROPERTY:${name},ZUB_TEST_PATHS>,
>>
    };
    static std::map<std::string, std::string> resolved;
    for (const auto &path : paths) {
        if (std::strcmp(path.name, name) != 0)
            continue;
        if (path.value[0] != '@')
            return path.value;
        auto found = resolved.find(name);
        if (found == resolved.end()) {
            const std::filesystem::path self = std::filesystem::read_symlink(\"/proc/self/exe\");
            const std::filesystem::path full
                = self.parent_path() / \"${toBuildRoot}\" / (path.value + 1);
            found = resolved.emplace(name, full.lexically_normal().string()).first;
        }
        return found->second.c_str();
    }
    return \"\";
}
} // namespace zubtest
")
    target_sources(${name} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/${name}_paths.cpp")
    zub_test_path(${name} ZUB_TEST_DATA_DIR "${CMAKE_CURRENT_SOURCE_DIR}/data")
    zub_test_path(${name} ZUB_TEST_BINARY_DIR "${CMAKE_CURRENT_BINARY_DIR}")
    set(environment "QT_QPA_PLATFORM=offscreen")
    if(ZUB_TEST_JAVA_OPTIONS AND "jvm" IN_LIST ARG_LABEL)
        list(APPEND environment "JAVA_TOOL_OPTIONS=${ZUB_TEST_JAVA_OPTIONS}")
    endif()
    if(ZUB_SANITIZE AND "jvm" IN_LIST ARG_LABEL)
        # The Java VM handles SIGSEGV and friends as part of its ordinary
        # work: the sanitizer leaves those signals to it, lets it install its
        # handlers and checks no leaks (the VM keeps its memory to the end);
        # the VM's signal-chaining library is preloaded, so that handlers
        # chain as in the normal build.
        list(APPEND environment
            "ASAN_OPTIONS=${ZUB_ASAN_JVM_OPTIONS}"
            "LD_PRELOAD=${ZUB_JSIG_LIBRARY}")
    endif()
    # ctest runs each GoogleTest suite in one process (ZubGTestSuites.cmake),
    # each case of a PER_CASE suite in its own; the list is made when the
    # program is built.
    set(base "${CMAKE_CURRENT_BINARY_DIR}/${name}")
    file(WRITE "${base}_suites_settings.cmake"
        "set(TEST_PER_CASE [==[${ARG_PER_CASE}]==])\n"
        "set(TEST_LABELS [==[${ARG_LABEL}]==])\n"
        "set(TEST_ENVIRONMENT [==[${environment}]==])\n"
        "set(TEST_TIMEOUT [==[${ARG_TIMEOUT}]==])\n"
        "set(TEST_DISCOVERY_TIMEOUT 60)\n")
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND "${CMAKE_COMMAND}"
            -D "TEST_TARGET=${name}"
            -D "TEST_EXECUTABLE=$<TARGET_FILE:${name}>"
            -D "CTEST_FILE=${base}_suites.cmake"
            -D "TEST_SETTINGS=${base}_suites_settings.cmake"
            -P "${ZUB_CMAKE_DIR}/ZubGTestSuites.cmake"
        WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
        VERBATIM)
    file(WRITE "${base}_suites_include.cmake"
"if(EXISTS \"${base}_suites.cmake\")
    include(\"${base}_suites.cmake\")
else()
    add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_suites_include.cmake")
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/ZubFolderIncludes.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/ZubPrecompiled.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/ZubLanguagePack.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/ZubJava.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/ZubInstall.cmake")

function(zub_test_path target name value)
    # Inside the clone (its sources, its build folder, a target's file): kept
    # relative to the build folder.
    string(FIND "${value}" "$<TARGET_FILE:" targetFile)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${value}" NORMALIZE inSource)
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${value}" NORMALIZE inBuild)
    if(targetFile EQUAL 0)
        set(value "@$<PATH:RELATIVE_PATH,${value},${PROJECT_BINARY_DIR}>")
    elseif(inSource OR inBuild)
        file(RELATIVE_PATH value "${PROJECT_BINARY_DIR}" "${value}")
        set(value "@${value}")
    endif()
    set_property(TARGET ${target} APPEND PROPERTY ZUB_TEST_PATHS "        { \"${name}\", \"${value}\" },")
    target_compile_definitions(${target} PRIVATE "${name}=::zubtest::Path(\"${name}\")")
endfunction()

# A test that starts the program as its user does (tests/app/zub_program_fixture.h):
# the demo catalogue, the built zubviewer's folder and the folder of the end
# state pictures (build/journeys).
function(zub_test_uses_program target)
    # Each case starts the program in a process of its own, as a user does:
    # the Java VM keeps the class path of the first start in a process.
    get_target_property(binaryDir ${target} BINARY_DIR)
    file(APPEND "${binaryDir}/${target}_suites_settings.cmake" "set(TEST_PER_CASE ALL)\n")
    # the picture sheet of the end pictures is written after them
    # (tests/journeys/ZubJourneyIndex.cmake)
    file(APPEND "${binaryDir}/${target}_suites_settings.cmake"
        "set(TEST_FIXTURES_REQUIRED journey_pictures)\n")
    zub_test_uses_demo_catalogue(${target})
    zub_test_path(${target} ZUB_VIEWER "$<TARGET_FILE:zubviewer>")
    zub_test_path(${target} ZUB_JOURNEY_PICTURES "${PROJECT_BINARY_DIR}/journeys")
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/app")
    add_dependencies(${target} zubviewer)
endfunction()
