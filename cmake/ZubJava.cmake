# Java for the in-process VM and the Java child processes.
#
#   ZUB_JNI_INCLUDE_DIRS   the JNI headers (jni.h, jni_md.h) of the installed JDK
#   ZUB_JSIG_LIBRARY       the JDK's signal-chaining library (libjsig.so)
#   ZUB_JAVA_JAR_DIR       the folder of the system's Java libraries (/usr/share/java)
#   ZUB_H2_JAR             the H2 database engine's jar in that folder
#   ZUB_ASAN_JVM_OPTIONS   the sanitizer options of the tests that start the VM
#   ZUB_TEST_JAVA_OPTIONS  the VM options of the tests that start the VM
#
#   zub_link_java_signal_chaining(<target> [PUBLIC|PRIVATE|INTERFACE])
#       Links libjsig.so into whatever executable ends up using <target> (the
#       executable itself, not the shared libraries on the way), always
#       (also under --as-needed) and ahead of the C library, so that signal
#       handlers installed by the program before or after the VM chain with the
#       VM's own (the VM uses SIGSEGV and friends for ordinary work). An
#       executable that never starts the VM sets its property ZUB_WITHOUT_JAVA_VM
#       and goes without (the library warns of every signal() call, and
#       Crypto++ makes one as it loads).
#
# The VM library itself (libjvm.so) is not linked: the program loads it at run
# time from the Java installation it is set to use.

# The JDK of the "java" on the search path, like the program does at run time,
# unless JAVA_HOME names one.
if(NOT DEFINED ENV{JAVA_HOME} AND NOT JAVA_HOME)
    find_program(ZUB_JAVA_PROGRAM java)
    if(ZUB_JAVA_PROGRAM)
        file(REAL_PATH "${ZUB_JAVA_PROGRAM}" _zub_java_real)
        get_filename_component(_zub_java_home "${_zub_java_real}" DIRECTORY)
        get_filename_component(_zub_java_home "${_zub_java_home}" DIRECTORY)
        if(EXISTS "${_zub_java_home}/include/jni.h")
            set(JAVA_HOME "${_zub_java_home}")
        endif()
    endif()
endif()

find_package(JNI REQUIRED COMPONENTS JVM)
set(ZUB_JNI_INCLUDE_DIRS ${JNI_INCLUDE_DIRS})

get_filename_component(_zub_jvm_dir "${JAVA_JVM_LIBRARY}" DIRECTORY)
find_library(ZUB_JSIG_LIBRARY NAMES jsig
    HINTS "${_zub_jvm_dir}/.." "${_zub_jvm_dir}"
    NO_DEFAULT_PATH)
if(NOT ZUB_JSIG_LIBRARY)
    message(FATAL_ERROR "libjsig.so not found beside ${JAVA_JVM_LIBRARY}")
endif()

set(ZUB_JAVA_JAR_DIR "/usr/share/java" CACHE PATH "Folder of the system's Java libraries")
find_file(ZUB_H2_JAR NAMES h2.jar PATHS "${ZUB_JAVA_JAR_DIR}" NO_DEFAULT_PATH)
if(NOT ZUB_H2_JAR)
    message(FATAL_ERROR "The H2 database engine (h2.jar, Debian libh2-java) is not installed")
endif()

# A library linked as it is named, even under --as-needed.
set(CMAKE_LINK_LIBRARY_USING_ZUB_ALWAYS_NEEDED
    "LINKER:--push-state,--no-as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_ZUB_ALWAYS_NEEDED_SUPPORTED TRUE)

# Under the sanitizers the library is not linked (the sanitizer runtimes
# install their handlers through signal(), which libjsig answers with a
# warning in every program): the tests that start the VM preload it and run
# with these sanitizer options instead (zub_add_test).
set(ZUB_ASAN_JVM_OPTIONS
    "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:verify_asan_link_order=0")

# A test's VM runs briefly: the optimizing compiler, which the program's long
# sessions pay back, took two thirds of the processor time of a suite of
# catalogue writes (21 s with it, 7 s without, the same wall time). The tests
# that start the VM run with the quick compiler alone (zub_add_test; the VM
# reads JAVA_TOOL_OPTIONS and says so on standard error).
set(ZUB_TEST_JAVA_OPTIONS "-XX:TieredStopAtLevel=1" CACHE STRING
    "Java VM options of the tests that start the VM (empty: the VM's defaults)")

function(zub_link_java_signal_chaining target)
    if(ZUB_SANITIZE)
        return()
    endif()
    set(scope PRIVATE)
    if(ARGC GREATER 1)
        set(scope ${ARGV1})
    endif()
    target_link_libraries(${target} ${scope}
        "$<$<AND:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>,$<NOT:$<BOOL:$<TARGET_PROPERTY:ZUB_WITHOUT_JAVA_VM>>>>:$<LINK_LIBRARY:ZUB_ALWAYS_NEEDED,${ZUB_JSIG_LIBRARY}>>")
endfunction()
