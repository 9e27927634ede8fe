#!/usr/bin/env bash
# Installs what is missing, builds the viewer, writes the demo catalogue when
# it is absent and starts the viewer on it.
# Usage: scripts/run.sh [--screenshot FILE] [project file | edition] [further viewer arguments]
#   Without a project file the demo catalogue in build/demo-run/catalogue is
#   opened (written on the first run; delete the folder for a fresh one): its
#   dealer edition Demo.qkk, or the edition named (DemoKunde.qkk, Demo44.qkk).
#   --screenshot FILE: the viewer writes a picture of its main window once the
#   catalogue is open and ends; without a display it runs offscreen for it.
# Without a display set QT_QPA_PLATFORM=offscreen, or run it under a virtual
# display: xvfb-run -a bash scripts/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."

screenshot=""
if [ $# -gt 1 ] && [ "$1" = "--screenshot" ]; then
    screenshot=$(realpath -m "$2")
    shift 2
fi

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
# The precompiled headers (cmake/ZubPrecompiled.cmake): the cache can only
# serve them and what includes them when it takes the defines of a precompiled
# header and its time macros as they are, and a just-made header as final.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros,include_file_mtime,include_file_ctime"
jobs=$(nproc 2>/dev/null || echo 2)

bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target zubviewer zub_demo_catalogue zub_plug_fussnoten

project=""
given=""
if [ $# -gt 0 ] && [ -f "$1" ]; then
    project=$(realpath "$1")
    given=yes
    shift
else
    demo="$PWD/build/demo-run/catalogue"
    # an edition of the demo by its project file's name; the dealer edition
    # without one
    edition="Demo.qkk"
    case "${1:-}" in
        Demo*.qkk) edition="$1"; shift ;;
    esac
    if [ ! -f "$demo/Demo.qkk" ] || [ ! -f "$demo/DemoKunde.qkk" ]; then
        echo "Writing the demo catalogue into $demo ..."
        build/scripts/demo/zub_demo_catalogue --output "$demo"
    fi
    if [ ! -f "$demo/$edition" ]; then
        echo "The demo has no edition $edition: Demo.qkk, DemoKunde.qkk, Demo44.qkk" >&2
        exit 2
    fi
    project="$demo/$edition"
fi

# The program folder: the built program's; for the demo the installation the
# demo ships with, which has the demo's sample plug-in beside the program (a
# folder of its own that links to the built program's files; the program
# itself is copied, since the program finds its folder through its own file).
program="$PWD/build/src/app"
if [ -z "$given" ]; then
    installed="$PWD/build/demo-run/program"
    rm -rf "$installed"
    mkdir -p "$installed"
    find "$program" -mindepth 1 -maxdepth 1 ! -name zubviewer -exec ln -s {} "$installed/" \;
    cp "$program/zubviewer" "$installed/zubviewer"
    cp build/scripts/demo/plugin/built/ZubPlugFussnoten.so "$installed/"
    program="$installed"
fi

if [ -n "$screenshot" ]; then
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
    fi
    exec "$program/zubviewer" "$project" "-SCREENSHOT:$screenshot" "$@"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "There is no display. Run the viewer under a virtual display:" >&2
    echo "    xvfb-run -a bash scripts/run.sh" >&2
    echo "or without any window: QT_QPA_PLATFORM=offscreen bash scripts/run.sh" >&2
    echo "or write a picture of the main window: bash scripts/run.sh --screenshot main.png" >&2
    exit 2
fi

exec "$program/zubviewer" "$project" "$@"
