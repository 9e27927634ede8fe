#!/usr/bin/env bash
# Installs what is missing, configures, builds (the fuzz targets too, with
# clang, not run) and runs every test.
# Usage: scripts/test.sh [preset] [--cores N]
#   preset: "default" (the default) or "asan" for the sanitizer build
#   --cores N (or ZUB_CORES=N): run as an N-core machine would, the build and
#   the tests bound to the first N processors (taskset) with N jobs
# At its end it prints the time of each step, the compiler cache's hit rate and
# the ten slowest tests, so that a CI log shows where the time goes.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=default
cores="${ZUB_CORES:-}"
while [ $# -gt 0 ]; do
    case "$1" in
        --cores) cores="${2:?--cores needs a number}"; shift 2 ;;
        --cores=*) cores="${1#--cores=}"; shift ;;
        -*) echo "unknown option: $1" >&2; exit 2 ;;
        *) preset="$1"; shift ;;
    esac
done
jobs=$(nproc 2>/dev/null || echo 2)
pin=()
if [ -n "$cores" ]; then
    if ! [[ "$cores" =~ ^[1-9][0-9]*$ ]]; then
        echo "--cores wants a number of processors, not '$cores'" >&2
        exit 2
    fi
    jobs=$cores
    pin=(taskset -c "0-$((cores - 1))")
    echo "Running as a $cores-core machine: ${pin[*]}, $jobs jobs"
fi
export QT_QPA_PLATFORM=offscreen
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
# A clone in any folder reuses what another clone compiled.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
# The precompiled headers (cmake/ZubPrecompiled.cmake): the cache can only
# serve them and what includes them when it takes the defines of a precompiled
# header and its time macros as they are, and a just-made header as final.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros,include_file_mtime,include_file_ctime"

declare -a step_names=() step_secs=()
step() {
    local name=$1
    shift
    local start=$SECONDS
    "$@"
    local rc=$?
    step_names+=("$name")
    step_secs+=($((SECONDS - start)))
    return $rc
}

summary() {
    # The summary never changes the result: a closed pipe (head) or a missing
    # log is not a failure of the run.
    set +e +o pipefail
    echo
    echo "== time per step =="
    local i
    for i in "${!step_names[@]}"; do
        printf '  %-10s %5d s\n' "${step_names[$i]}" "${step_secs[$i]}"
    done
    if command -v ccache >/dev/null 2>&1; then
        echo "== compiler cache =="
        ccache -s 2>/dev/null | grep -iE '^ *(hits|misses|cacheable|direct|preprocessed)' | sed 's/^/  /' || true
    fi
    local log=build/Testing/Temporary/LastTest.log
    [ "$preset" = asan ] && log=build-asan/Testing/Temporary/LastTest.log
    if [ -f "$log" ]; then
        echo "== ten slowest tests =="
        awk '/^[0-9]+\/[0-9]+ Testing: /{name=$3} /^Test time = /{print $4, name}' "$log" \
            | sort -rn | head -10 | awk '{printf "  %8.2f s  %s\n", $1, $2}'
    fi
}
trap 'rc=$?; summary; exit $rc' EXIT

step install bash scripts/install-deps.sh
ccache -z >/dev/null 2>&1 || true
step configure cmake --preset "$preset"
step build "${pin[@]}" cmake --build --preset "$preset" -j "$jobs"
# the fuzz targets still build with clang (they are not run here)
if [ "$preset" = default ]; then
    step fuzz-build env ZUB_FUZZ_JOBS="$jobs" "${pin[@]}" bash scripts/fuzz.sh --build-only
fi

rc=0
step test "${pin[@]}" ctest --preset "$preset" -j "$jobs" --output-on-failure || rc=$?
exit $rc
