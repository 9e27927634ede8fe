#!/usr/bin/env bash
# Installs every Debian package that building and testing need.
# Idempotent: does nothing when all are present; runs apt-get update once otherwise.
set -euo pipefail

PACKAGES=(
    # build tools
    cmake ninja-build ccache g++ pkg-config lld
    # the fuzz targets (scripts/fuzz.sh): clang with libFuzzer and the sanitizers
    clang libclang-rt-dev
    # Qt 6
    qt6-base-dev qt6-base-dev-tools libgl-dev
    # Qt's own texts (standard buttons, file dialogs, edit menus) in the
    # interface language
    qt6-translations-l10n
    # the start picture's sound (built silent without it)
    qt6-multimedia-dev
    # the media player behind Qt Multimedia: playbin and the common decoders
    # (without them the player cannot even be created)
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    # tests
    libgtest-dev libgmock-dev fonts-dejavu-core
    # a CJK font: the PDF tests check the font fallback with it
    fonts-wqy-microhei
    # benchmarks (scripts/bench.sh reads their JSON output with jq)
    libbenchmark-dev jq
    # compression and archives (zip/unzip/gzip check our archives in tests)
    zlib1g-dev libzip-dev zip unzip gzip
    # ciphers
    libcrypto++-dev
    # text tools used by tests (iconv, base64)
    libc-bin coreutils
    # the CD watch tests run a private message bus (dbus-daemon)
    dbus
    # strings, lists, text files
    # platform layer, processes, service mode
    # translation, language packs, dialogs, pictures
    # configuration
    libxml2-utils
    # Java VM in the process (JNI, libjvm.so, libjsig.so) and java for child
    # processes; the H2 database engine (h2.jar) for the drivers and SQL tests
    default-jdk-headless libh2-java
    # MySQL driver: the MariaDB client library; the tests start a real MariaDB
    # server on loopback
    libmariadb-dev mariadb-server
    # drawing viewers: TIFF through libtiff; the tests write JPEG and PNG files
    # with libjpeg and libpng; the drawings' grey PNG files are inflated with
    # libdeflate
    libtiff-dev libjpeg-dev libpng-dev libdeflate-dev
    # picture loading: giflib reads GIF transparency and writes GIF files
    libgif-dev
    # vector drawings in the raster engine: WMF (libwmf), EMF (libemf2svg),
    # EPS (Ghostscript's library)
    libwmf-dev libemf2svg-dev libgs-dev
    # SVG drawings: the tests compare our geometry with librsvg's; the SVG
    # view renders with Qt Svg; PNG files of drawings are made by librsvg's
    # rsvg-convert
    librsvg2-dev librsvg2-bin qt6-svg-dev
    # SQL Server and Oracle drivers over ODBC: the driver manager and FreeTDS;
    # the SQLite ODBC driver gives the ODBC session tests a real driver
    unixodbc-dev tdsodbc libsqliteodbc
    # full-text index: Apache Lucene 8 under our wrapper jar (java/)
    liblucene8-java
    # document views: PDF on Qt Pdf (word boxes and link annotations through
    # poppler-qt6), web pages on Qt WebEngine
    qt6-pdf-dev libpoppler-qt6-dev qt6-webengine-dev
    # copying documents: references read by libxml2's HTML and XML parsers,
    # downloads through libcurl, PDF protection through PDFBox in the Java VM
    libxml2-dev libcurl4-openssl-dev libpdfbox2-java
    # the e-mail tests' SMTP and POP3 servers
    python3-aiosmtpd dovecot-pop3d
    # table files: XLS workbooks read through libfreexl, XLSX workbooks
    # written through libxlsxwriter (XLSX is read by our own code over libzip)
    libfreexl-dev libxlsxwriter-dev
    # the installation: the Debian package's and the install test's tools
    # (desktop entry check, MIME database, ELF reader, package lookup)
    desktop-file-utils shared-mime-info binutils dpkg
    # transfer tests: an FTP server (pyftpdlib, run by Debian's python3) and
    # a test certificate authority made with the openssl command
    python3 python3-pyftpdlib openssl
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
