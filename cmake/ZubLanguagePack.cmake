# Language packs: shared libraries lang_xx.so built from a text table.
#
#   zub_add_language_pack(<target> TABLE <file.txt>
#                         [OUTPUT_DIRECTORY <dir>] [FILE_NAME <lang_xx.so>]
#                         [VERSION <file version text>] [BITMAP <flag.png>])
#
# The table format is described in src/ui/langpack/zub_langpack_gen.cpp. The
# file name defaults to the table's base name with ".so" (lang_fr.txt gives
# lang_fr.so); the version defaults to the table's @Version line, else the
# project version. All packs the program loads must carry the German pack's
# version.

function(zub_add_language_pack target)
    cmake_parse_arguments(ARG "" "TABLE;OUTPUT_DIRECTORY;FILE_NAME;VERSION;BITMAP" "" ${ARGN})
    if(NOT ARG_TABLE)
        message(FATAL_ERROR "zub_add_language_pack(${target}): TABLE is required")
    endif()
    get_filename_component(table "${ARG_TABLE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT ARG_FILE_NAME)
        get_filename_component(base "${table}" NAME_WE)
        set(ARG_FILE_NAME "${base}.so")
    endif()
    if(NOT ARG_OUTPUT_DIRECTORY)
        set(ARG_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    endif()

    set(args --table "${table}")
    set(depends zub_langpack_gen "${table}")
    if(DEFINED ARG_VERSION)
        list(APPEND args --version "${ARG_VERSION}")
    else()
        file(STRINGS "${table}" version_line REGEX "^@Version\t")
        if(NOT version_line)
            list(APPEND args --version "${PROJECT_VERSION}")
        endif()
    endif()
    if(ARG_BITMAP)
        get_filename_component(bitmap "${ARG_BITMAP}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        list(APPEND args --bitmap "${bitmap}")
        list(APPEND depends "${bitmap}")
    endif()

    set(source "${CMAKE_CURRENT_BINARY_DIR}/langpacks/${target}.cpp")
    add_custom_command(
        OUTPUT "${source}"
        COMMAND zub_langpack_gen ${args} --output "${source}"
        DEPENDS ${depends}
        COMMENT "Generating language pack ${ARG_FILE_NAME}"
        VERBATIM)

    # The file name may carry any case (lang_EN.SO): split it into name and suffix.
    get_filename_component(name "${ARG_FILE_NAME}" NAME_WLE)
    get_filename_component(suffix "${ARG_FILE_NAME}" LAST_EXT)

    add_library(${target} MODULE "${source}")
    target_include_directories(${target} PRIVATE "${ZUB_SOURCE_ROOT}")
    set_target_properties(${target} PROPERTIES
        PREFIX ""
        OUTPUT_NAME "${name}"
        SUFFIX "${suffix}"
        LIBRARY_OUTPUT_DIRECTORY "${ARG_OUTPUT_DIRECTORY}"
        CXX_VISIBILITY_PRESET hidden
        AUTOMOC OFF)
endfunction()
