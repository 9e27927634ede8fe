# The Debian packages: `cpack -G DEB` in the build folder (or scripts/package.sh)
# writes zubviewer_<version>_<arch>.deb (the program, component "viewer") and
# zubviewer-demo_<version>_<arch>.deb (the demo catalogue, component "demo").
#
# The program's dependencies are the Debian packages it loads: the libraries
# its files are linked with, and what it starts or loads at run time (the Java
# VM, the jars of H2, Lucene and PDFBox, librsvg's converter, Qt's platform
# plug-ins). tests/install checks that every library the installed program
# loads belongs to one of them (the list is written to deb-depends.txt).

set(ZUB_DEB_DEPENDS
    # Qt 6 (the xcb, offscreen and picture plug-ins come with libqt6gui6)
    "libqt6core6 (>= 6.4)" "libqt6gui6 (>= 6.4)" "libqt6widgets6 (>= 6.4)"
    "libqt6network6 (>= 6.4)" "libqt6xml6 (>= 6.4)" "libqt6dbus6 (>= 6.4)"
    "libqt6printsupport6 (>= 6.4)" "libqt6svg6 (>= 6.4)" "libqt6pdf6 (>= 6.4)"
    "libqt6pdfwidgets6 (>= 6.4)" "libqt6multimedia6 (>= 6.4)"
    "libqt6multimediawidgets6 (>= 6.4)" "libqt6webenginecore6 (>= 6.4)"
    "libqt6webenginewidgets6 (>= 6.4)" libpoppler-qt6-3
    # the C and C++ run time
    libc6 libstdc++6 libgcc-s1
    # the Java VM in the process and for child processes, and the jars it runs
    openjdk-17-jre-headless libh2-java liblucene8-java libpdfbox2-java
    # archives, ciphers, transfers, databases
    zlib1g libzip4 libcrypto++8 libcurl4 libmariadb3 libodbc2 libxml2
    # drawings and pictures: TIFF, JPEG, PNG (grey drawings inflated by
    # libdeflate), GIF, WMF, EMF, EPS (Ghostscript), SVG to PNG (rsvg-convert)
    libtiff6 libjpeg62-turbo libpng16-16 libdeflate0 libgif7 libwmf-0.2-7 libwmflite-0.2-7
    libemf2svg1 libgs10 librsvg2-bin
    # table files
    libfreexl1 libxlsxwriter4
    # libraries of those above that the viewer names among the first it loads
    # (OpenSSL's ciphers, GnuTLS, Nettle, libunistring)
    libssl3 libgnutls30 libnettle8 libunistring2
)
if(ZUB_SANITIZE)
    # a sanitizer build's files load the sanitizers' run time
    list(APPEND ZUB_DEB_DEPENDS libasan8 libubsan1)
endif()
set(ZUB_DEB_RECOMMENDS
    # fonts for the windows and printouts, the start picture's sound, the
    # desktop's handlers of links, mail and files, SQL Server over ODBC
    fonts-dejavu-core gstreamer1.0-plugins-base gstreamer1.0-plugins-good xdg-utils
    tdsodbc
)
list(JOIN ZUB_DEB_DEPENDS ", " depends)
list(JOIN ZUB_DEB_RECOMMENDS ", " recommends)
set(names "")
foreach(entry IN LISTS ZUB_DEB_DEPENDS)
    string(REGEX REPLACE " .*" "" name "${entry}")
    string(APPEND names "${name}\n")
endforeach()
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/deb-depends.txt" "${names}")

set(CPACK_PACKAGE_NAME "zubviewer")
set(CPACK_PACKAGE_VENDOR "Vandrel")
set(CPACK_PACKAGE_CONTACT "Vandrel <support@vandrel.invalid>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Viewer of electronic spare-parts catalogues")
set(CPACK_PACKAGE_DESCRIPTION
"Browse a spare-parts catalogue: the assemblies with their parts lists beside
their drawings, parts and document search, documentation and schematics, where
a part is used and what replaces it, a basket with orders and quotations,
printouts and PDF files. Double-click a catalogue's project file (.qkk) to
open it.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL viewer demo)
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_VIEWER_PACKAGE_NAME "zubviewer")
set(CPACK_DEBIAN_VIEWER_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_VIEWER_PACKAGE_DEPENDS "${depends}")
set(CPACK_DEBIAN_VIEWER_PACKAGE_RECOMMENDS "${recommends}")
set(CPACK_DEBIAN_VIEWER_PACKAGE_SUGGESTS "zubviewer-demo")
set(CPACK_DEBIAN_VIEWER_PACKAGE_CONTROL_EXTRA
    "${CMAKE_CURRENT_SOURCE_DIR}/debian/postinst" "${CMAKE_CURRENT_SOURCE_DIR}/debian/postrm")
set(CPACK_DEBIAN_VIEWER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_DEMO_PACKAGE_NAME "zubviewer-demo")
set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION "misc")
# (the sample plug-in it ships is built for this machine)
set(CPACK_DEBIAN_DEMO_PACKAGE_DEPENDS "zubviewer (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_VIEWER_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_COMPONENT_DEMO_DESCRIPTION
"The demo catalogue of the spare-parts catalogue viewer: machines with their
parts lists and drawings, schematics and documentation, in
/usr/share/zubviewer/demo (open Demo.qkk).")
include(CPack)
