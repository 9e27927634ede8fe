# The installed program's layout (cmake --install build --prefix PREFIX):
#
#   PREFIX/bin/zubviewer                 a link to the program in its folder
#   PREFIX/lib/zubviewer/                the program folder: zubviewer, the image
#                                        worker, the language packs, QKJava/ with
#                                        our jars, the program's own libraries
#                                        (libzub_*.so) and its icon
#   PREFIX/lib/libzubapi.so              the API library of the plug-ins
#   PREFIX/include/zubviewer/            the plug-in SDK's header
#   PREFIX/share/applications, icons, mime, metainfo: the desktop's files
#   PREFIX/share/zubviewer/demo          the demo catalogue (component "demo")
#
# The program finds everything relative to its own file (the link in bin/ is
# resolved), so any prefix works; its run path is $ORIGIN (its libraries) and
# $ORIGIN/.. (the API library), plus the folders of the libraries outside the
# system's (the Java VM's signal-chaining library).
#
#   zub_install_library(TARGET)   a library of the program, into the program folder
#
# Components: "viewer" (the program, the default) and "demo".

set(ZUB_INSTALL_NAME "zubviewer")
set(ZUB_INSTALL_PROGRAM_DIR "lib/${ZUB_INSTALL_NAME}")
set(ZUB_INSTALL_DATA_DIR "share/${ZUB_INSTALL_NAME}")
set(ZUB_PROGRAM_OUTPUT_DIR "${PROJECT_BINARY_DIR}/src/app")
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME viewer)

set(CMAKE_INSTALL_RPATH "$ORIGIN" "$ORIGIN/..")
set(CMAKE_INSTALL_RPATH_USE_LINK_PATH ON)

function(zub_install_library target)
    install(TARGETS ${target}
        LIBRARY DESTINATION "${ZUB_INSTALL_PROGRAM_DIR}" COMPONENT viewer)
    set_property(GLOBAL APPEND PROPERTY ZUB_INSTALLED_TARGETS ${target})
endfunction()
