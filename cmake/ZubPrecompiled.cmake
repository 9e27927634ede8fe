# Precompiled headers and unity builds of the build vocabulary.
#
# Every library of zub_add_library and every test of zub_add_test compiles with
# a precompiled header of what nearly all our sources include: the Qt headers,
# the standard library and (from the floor of src/config up) the project's own
# headers that sit under almost every source. A few holder targets build them
# once; all other targets reuse theirs (REUSE_FROM), which needs the same
# compile flags, so there is one holder per kind of target:
#   zub_pch_base     Qt Core/Gui and the standard library: the libraries of the
#                    floors below src/config, which may not see its headers
#   zub_pch_logic    the same with the project's headers: the logic libraries
#   zub_pch_widgets  the same with Qt Widgets: the libraries that link it
#   zub_pch_tests    the widgets headers and GoogleTest: the test programs (an
#                    executable, which compiles as position-independent
#                    executable code, not as library code)
# A logic library never links Qt Widgets, and its header keeps the widgets out,
# so that a widget used without its library still fails to compile there.
# The compiler only takes a precompiled header where every macro defined when
# it was made is defined alike: the holders link no more than Qt Gui (whose
# macros every target has) and reach the widgets headers by their module
# folder (<QtWidgets/...>).
# Targets that are not built through the vocabulary (plug-ins, helper programs
# without the sanitizers, C sources) compile without one.
#
# The headers are named as includes (<...>), never as paths: the generated
# header then reads the same in every clone, and the compiler cache serves the
# precompiled header and what uses it to any clone (the cache needs the
# sloppiness that scripts/test.sh sets).
#
# Configure with -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DZUB_UNITY_BUILD=OFF to
# check that every source includes what it uses; -DZUB_UNITY_BUILD=OFF alone
# compiles each source on its own.
#
# Libraries and test programs are unity builds: their sources are compiled in
# batches as one source, of ZUB_UNITY_LIBRARY_BATCH sources in a library and of
# ZUB_UNITY_BATCH in a test program (the moc output and a test's generated path
# table compile on their own). A source whose names clash with another's in one batch is
# renamed, or the two share one helper; where that cannot be done it is left
# out with SKIP_UNITY_BUILD_INCLUSION and a comment that says why.

option(ZUB_UNITY_BUILD "Compile the libraries' and test programs' sources in batches (unity builds)" ON)
set(ZUB_UNITY_BATCH 8 CACHE STRING "Sources per unity batch of a test program")
# A library's batches are larger: the headers its sources share are parsed once
# for more of them (the catalogue and controls libraries compiled in 222 s of
# processor time source by source, 105 s in batches of 8, 86 s in batches of 16),
# and there are enough libraries to keep the processors busy.
set(ZUB_UNITY_LIBRARY_BATCH 16 CACHE STRING "Sources per unity batch of a library")
# The test programs' own code (the cases, their fixtures and the moc output of
# their classes) is compiled without optimization: it is more than half of what
# the build compiles, it runs briefly, and the libraries it tests keep the
# optimization of the build type. A batch of the app's GUI tests took 62 s of
# processor time at -O2 and 23 s at -O0. The precompiled header of the tests is
# made with the same level, since the compiler takes it only then.
set(ZUB_TEST_OPTIMIZATION "-O0" CACHE STRING
    "Optimization of the test programs' own sources (empty: the build type's)")

set(ZUB_PCH_STD
    <algorithm> <array> <atomic> <cmath> <cstring> <exception> <functional> <limits> <map>
    <memory> <optional> <set> <string> <utility> <vector>)
set(ZUB_PCH_QT_GUI
    <QtCore/QBuffer> <QtCore/QByteArray> <QtCore/QCoreApplication> <QtCore/QDate>
    <QtCore/QDateTime> <QtCore/QDir> <QtCore/QEvent> <QtCore/QFile> <QtCore/QFileInfo>
    <QtCore/QHash> <QtCore/QIODevice> <QtCore/QList> <QtCore/QLocale>
    <QtCore/QLoggingCategory> <QtCore/QMap> <QtCore/QMutex> <QtCore/QObject>
    <QtCore/QPoint> <QtCore/QPointer> <QtCore/QRect> <QtCore/QRegularExpression>
    <QtCore/QSet> <QtCore/QSize> <QtCore/QString> <QtCore/QStringList>
    <QtCore/QTemporaryDir> <QtCore/QThread> <QtCore/QTimer> <QtCore/QUrl>
    <QtCore/QVariant> <QtGui/QColor> <QtGui/QFont> <QtGui/QFontMetrics>
    <QtGui/QGuiApplication> <QtGui/QIcon> <QtGui/QImage> <QtGui/QKeyEvent>
    <QtGui/QMouseEvent> <QtGui/QPainter> <QtGui/QScreen>)
set(ZUB_PCH_QT_WIDGETS
    <QtGui/QAction> <QtWidgets/QApplication> <QtWidgets/QCheckBox> <QtWidgets/QComboBox>
    <QtWidgets/QFormLayout> <QtWidgets/QFrame> <QtWidgets/QGridLayout>
    <QtWidgets/QGroupBox> <QtWidgets/QHBoxLayout> <QtWidgets/QHeaderView>
    <QtWidgets/QLabel> <QtWidgets/QLineEdit> <QtWidgets/QListWidget> <QtWidgets/QMenu>
    <QtWidgets/QPushButton> <QtWidgets/QRadioButton> <QtWidgets/QScrollArea>
    <QtWidgets/QScrollBar> <QtWidgets/QSplitter> <QtWidgets/QTabWidget>
    <QtWidgets/QTableWidget> <QtWidgets/QToolButton> <QtWidgets/QTreeWidget>
    <QtWidgets/QVBoxLayout> <QtWidgets/QWidget>)
# The project's headers that nearly every source includes, and the lowest
# folder of src/ whose libraries may see all of them.
set(ZUB_PCH_PROJECT
    <foundation/core/zub_exception.h> <ui/zub_translate.h> <model/zub_record.h>
    <config/zub_config.h>)
set(ZUB_PCH_PROJECT_FOLDER config)
# GoogleTest, for the tests. (QtTest stays out: its headers read macros that
# differ from test to test.)
set(ZUB_PCH_TEST <gtest/gtest.h>)

# Makes the holder target of one kind (see above) once.
function(_zub_pch_holder kind)
    set(holder zub_pch_${kind})
    if(TARGET ${holder})
        return()
    endif()
    set(source "${PROJECT_BINARY_DIR}/zub_pch/${holder}.cpp")
    if(kind STREQUAL "tests")
        file(WRITE "${source}" "// Builds the precompiled header of the test programs.\nint main() { return 0; }\n")
        add_executable(${holder} EXCLUDE_FROM_ALL "${source}")
        target_link_libraries(${holder} PRIVATE Qt6::Gui GTest::gtest)
        zub_test_compile_options(${holder})
        set(headers ${ZUB_PCH_STD} ${ZUB_PCH_QT_GUI} ${ZUB_PCH_QT_WIDGETS} ${ZUB_PCH_PROJECT}
            ${ZUB_PCH_TEST})
    else()
        file(WRITE "${source}" "// Builds a precompiled header of the libraries.\n")
        add_library(${holder} STATIC EXCLUDE_FROM_ALL "${source}")
        set(headers ${ZUB_PCH_STD} ${ZUB_PCH_QT_GUI})
        target_link_libraries(${holder} PRIVATE Qt6::Gui)
        if(kind STREQUAL "logic")
            list(APPEND headers ${ZUB_PCH_PROJECT})
        elseif(kind STREQUAL "widgets")
            list(APPEND headers ${ZUB_PCH_QT_WIDGETS} ${ZUB_PCH_PROJECT})
        endif()
    endif()
    target_include_directories(${holder} PRIVATE "${ZUB_SOURCE_ROOT}")
    set_target_properties(${holder} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
    # C sources of a target compile without it.
    list(TRANSFORM headers REPLACE "^(.+)$" "$<$<COMPILE_LANGUAGE:CXX>:\\1>")
    target_precompile_headers(${holder} PRIVATE ${headers})
endfunction()

# Whether a target links Qt Widgets, itself or through what it links.
function(_zub_links_widgets target result)
    get_property(known TARGET ${target} PROPERTY ZUB_LINKS_WIDGETS SET)
    if(known)
        get_target_property(value ${target} ZUB_LINKS_WIDGETS)
        set(${result} ${value} PARENT_SCOPE)
        return()
    endif()
    set(value OFF)
    if(target STREQUAL "Qt6::Widgets")
        set(value ON)
    else()
        get_target_property(type ${target} TYPE)
        set(links "")
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${target} LINK_LIBRARIES)
            if(direct)
                list(APPEND links ${direct})
            endif()
        endif()
        get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
        if(interface)
            list(APPEND links ${interface})
        endif()
        foreach(link IN LISTS links)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
            if(TARGET "${link}")
                _zub_links_widgets("${link}" linked)
                if(linked)
                    set(value ON)
                    break()
                endif()
            endif()
        endforeach()
    endif()
    # kept on our own targets, which the libraries above ask about again
    get_target_property(imported ${target} IMPORTED)
    get_target_property(alias ${target} ALIASED_TARGET)
    if(NOT imported AND NOT alias)
        set_property(TARGET ${target} PROPERTY ZUB_LINKS_WIDGETS ${value})
    endif()
    set(${result} ${value} PARENT_SCOPE)
endfunction()

# The precompiled header of a library of zub_add_library in src/<folder>/;
# called at the end of the library's folder (what it links is known then).
function(zub_library_precompiled_headers target folder)
    if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
        return()
    endif()
    list(FIND ZUB_BASE_FOLDERS "${folder}" floor)
    list(FIND ZUB_BASE_FOLDERS "${ZUB_PCH_PROJECT_FOLDER}" projectFloor)
    if(floor GREATER_EQUAL 0 AND floor LESS projectFloor)
        set(kind base)
    else()
        _zub_links_widgets(${target} widgets)
        if(widgets)
            set(kind widgets)
        else()
            set(kind logic)
        endif()
    endif()
    _zub_pch_holder(${kind})
    target_precompile_headers(${target} REUSE_FROM zub_pch_${kind})
endfunction()

# The precompiled header and unity build of a test program of zub_add_test.
function(zub_test_compile_options target)
    if(ZUB_TEST_OPTIMIZATION)
        target_compile_options(${target} PRIVATE ${ZUB_TEST_OPTIMIZATION})
    endif()
endfunction()

function(zub_test_precompiled_headers target)
    zub_test_compile_options(${target})
    if(NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
        _zub_pch_holder(tests)
        target_precompile_headers(${target} REUSE_FROM zub_pch_tests)
    endif()
    _zub_unity_build(${target} ${ZUB_UNITY_BATCH})
endfunction()

# The unity build of a library of zub_add_library.
function(zub_library_unity_build target)
    _zub_unity_build(${target} ${ZUB_UNITY_LIBRARY_BATCH})
endfunction()

function(_zub_unity_build target batch)
    if(NOT ZUB_UNITY_BUILD)
        return()
    endif()
    # the batches are made once the folder has named all the target's sources
    cmake_language(EVAL CODE
        "cmake_language(DEFER CALL _zub_unity_batches [[${target}]] [[${batch}]])")
    # A class in an anonymous namespace that is the base or a member of a
    # named class (a test's fixture, a private model) is no fault in its own
    # source; g++ warns about it in an included file, which every source of a
    # unity batch is.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
    endif()
endfunction()

# The batches are sources of our own, not CMake's unity build: CMake's include
# each source by its absolute path, so that a batch reads differently in every
# clone and the compiler cache serves none of them to another clone. Ours name
# each source by its path from the batch's folder in the build tree, the same
# in every clone with its build folder inside. The sources of a batch stay in
# the target as headers; generated sources (made while building) compile on
# their own.
function(_zub_unity_batches target batch)
    get_target_property(sources ${target} SOURCES)
    get_target_property(sourceDir ${target} SOURCE_DIR)
    get_target_property(binaryDir ${target} BINARY_DIR)
    set(folder "${binaryDir}/${target}_unity")
    set(members "")
    foreach(source IN LISTS sources)
        if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|cxx|cc)$")
            continue()
        endif()
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${sourceDir}")
        get_source_file_property(skip "${path}" SKIP_UNITY_BUILD_INCLUSION)
        get_source_file_property(generated "${path}" GENERATED)
        if(NOT skip AND NOT generated)
            list(APPEND members "${path}")
        endif()
    endforeach()
    list(LENGTH members count)
    if(count LESS 2)
        return()
    endif()
    set(batches "")
    set(content "")
    set(inBatch 0)
    set(index 0)
    foreach(path IN LISTS members)
        file(RELATIVE_PATH relative "${folder}" "${path}")
        string(APPEND content "#include \"${relative}\"\n")
        math(EXPR inBatch "${inBatch} + 1")
        if(inBatch EQUAL batch)
            _zub_write_unity_batch("${folder}/unity_${index}.cxx" "${content}")
            list(APPEND batches "${folder}/unity_${index}.cxx")
            set(content "")
            set(inBatch 0)
            math(EXPR index "${index} + 1")
        endif()
    endforeach()
    if(inBatch GREATER 0)
        _zub_write_unity_batch("${folder}/unity_${index}.cxx" "${content}")
        list(APPEND batches "${folder}/unity_${index}.cxx")
    endif()
    set_source_files_properties(${members} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${batches})
endfunction()

# Written only when it changed, so that a new configure compiles nothing again.
function(_zub_write_unity_batch file content)
    file(CONFIGURE OUTPUT "${file}" CONTENT "// A unity batch (cmake/ZubPrecompiled.cmake).\n${content}" @ONLY)
endfunction()
