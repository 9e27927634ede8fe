# Runs the demo catalogue generator for the build (cmake -P): its output goes
# to a log file beside the catalogue and is shown only when it fails, since
# the database driver's probes print Java exceptions on the way.
#
#   cmake -DGENERATOR=... -DFOLDER=... -DLOG=... -DSTAMP=... [-DASAN=1] -P ZubRunDemoGenerator.cmake

set(ENV{QT_QPA_PLATFORM} offscreen)
if(ASAN)
    set(ENV{ASAN_OPTIONS} "detect_leaks=0:handle_segv=0:allow_user_segv_handler=1")
endif()
execute_process(
    COMMAND "${GENERATOR}" --output "${FOLDER}" --size small --quiet
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
file(WRITE "${LOG}" "${output}")
if(NOT result EQUAL 0)
    # a half-written catalogue would block the next run, which writes only
    # into an empty folder or over a demo catalogue
    file(REMOVE_RECURSE "${FOLDER}")
    message(FATAL_ERROR "The demo catalogue could not be written (${result}):\n${output}")
endif()
file(TOUCH "${STAMP}")
