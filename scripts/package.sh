#!/usr/bin/env bash
# Builds the Debian packages of the viewer in build/packages/:
# zubviewer_<version>_<arch>.deb (the program) and zubviewer-demo_<version>_<arch>.deb
# (the demo catalogue with its sample plug-in). Builds what they hold first (the default
# build folder).
# Install them on Debian 12 with: sudo apt-get install ./build/packages/*.deb
# Usage: scripts/package.sh [--no-build]
set -euo pipefail
cd "$(dirname "$0")/.."

build=yes
if [ "${1:-}" = "--no-build" ]; then
    build=no
fi
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros,include_file_mtime,include_file_ctime"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

if [ "$build" = yes ]; then
    bash scripts/install-deps.sh
    cmake --preset default >/dev/null
    # what the installation holds: the program folder, the icons, the demo
    cmake --build --preset default -j "$(nproc 2>/dev/null || echo 2)" --target zub_installation
fi

out="$PWD/build/packages"
rm -rf "$out"
mkdir -p "$out"
(cd build && cpack -G DEB -B "$out" >"$out/cpack.log") || { cat "$out/cpack.log" >&2; exit 1; }
rm -rf "$out/_CPack_Packages"
for deb in "$out"/*.deb; do
    echo "== $(basename "$deb")"
    dpkg-deb --field "$deb" Package Version Architecture Installed-Size
done
