# The include check of the folders' floors (cmake/ZubFolderIncludes.cmake):
#   cmake -D CHECK=<ZubFolderIncludes.cmake> -D SOURCE=<src folder>
#         -D FLOORS=<folder,folder,...> -D WORK=<scratch folder> -P ZubFolderFloorsTest.cmake
# 1. the source tree passes with the folder order of the build;
# 2. a small tree with the same order fails for exactly the includes that
#    reach a higher folder (search -> app, print -> print/runs) and lets the
#    others pass (same folder, lower folders, the plug-in SDK, Qt, moc files).
foreach(required CHECK SOURCE FLOORS WORK)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "${required} is not given")
    endif()
endforeach()
string(REPLACE "," ";" floors "${FLOORS}")

function(run_check root outResult outOutput)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -D "ROOT=${root}" -D "FLOORS=${floors}" -P "${CHECK}"
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    set(${outResult} "${result}" PARENT_SCOPE)
    set(${outOutput} "${output}" PARENT_SCOPE)
endfunction()

run_check("${SOURCE}" result output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the source tree breaks the floors of its folders:\n${output}")
endif()

set(root "${WORK}/src")
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${root}/search/widgets/zub_probe_form.cpp" [[
#include "search/widgets/zub_probe_form.h"

#include "search/zub_base_search.h"
#include "ui/zub_translate.h"
#include "app/widgets/zub_main_window.h"

#include <QString>

#include "moc_zub_probe_form.cpp"
]])
file(WRITE "${root}/search/widgets/zub_probe_form.h" [[
#pragma once
#include "controls/zub_dll_panel.h"
]])
file(WRITE "${root}/app/widgets/zub_main_window.h" [[
#pragma once
#include "search/widgets/zub_probe_form.h"
#include "print/runs/zub_probe_run.h"
]])
file(WRITE "${root}/controls/zub_dll_panel.h" [[
#pragma once
#include "plugins/sdk/zub_plugin_sdk.h"
]])
file(WRITE "${root}/print/zub_probe_page.h" [[
#pragma once
#include "print/runs/zub_probe_run.h"
]])
file(WRITE "${root}/print/runs/zub_probe_run.h" [[
#pragma once
#include "print/zub_probe_page.h"
#include "partslist/zub_probe_rows.h"
]])

run_check("${root}" result output)
if(result EQUAL 0)
    message(FATAL_ERROR "an include from src/search to src/app passes the check:\n${output}")
endif()
# each fault on a line of its own (the message indents them)
string(REGEX MATCHALL "[^\n]+ includes [^\n]+" lines "${output}")
set(faults "")
foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    list(APPEND faults "${line}")
endforeach()
set(expected
    "print/zub_probe_page.h (src/print) includes \"print/runs/zub_probe_run.h\" of the higher folder src/print/runs"
    "search/widgets/zub_probe_form.cpp (src/search) includes \"app/widgets/zub_main_window.h\" of the higher folder src/app")
if(NOT faults STREQUAL expected)
    list(JOIN faults "\n  " got)
    list(JOIN expected "\n  " want)
    message(FATAL_ERROR "the check names other includes than the two that reach up.\n"
        "wanted:\n  ${want}\ngot:\n  ${got}\nthe whole output:\n${output}")
endif()
