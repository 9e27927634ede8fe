#!/usr/bin/env bash
# Runs every fuzz target of tests/fuzz for the given time and keeps what they
# find:  scripts/fuzz.sh [seconds per target, 60 unless given]
#        scripts/fuzz.sh --build-only   (builds the targets, runs none: the
#        check scripts/test.sh makes that they still build)
#
# The targets are built with clang in a build folder of their own
# (build-fuzz/, or $ZUB_FUZZ_BUILD), with AddressSanitizer and
# UndefinedBehaviorSanitizer. Their seeds are made by the tests: each test
# program named below writes the inputs it makes into
# build-fuzz/fuzz/seeds/<target>/ when ZUB_FUZZ_SEEDS is set; the real files of
# the demo catalogue (its grey PNG drawings, its CGM drawings, its update
# source's list with its signed manifest; the default build's
# build/demo/catalogue, or $ZUB_DEMO_CATALOGUE, written first where it is
# missing) and the CGM files of the tests' data seed them too. Each target then
# runs with its growing corpus in build-fuzz/fuzz/corpus/<target>/; crashes,
# time-outs and out-of-memory inputs go to
# build-fuzz/fuzz/findings/<target>/, and every one found becomes a test case
# of its reader. The closing note lists each target's executions and findings.
# ZUB_FUZZ_PARALLEL runs that many targets at a time (1 unless set),
# ZUB_FUZZ_JOBS compiles with that many jobs (3 unless set). CI builds the
# targets (--build-only) and does not run them.
set -euo pipefail

build_only=false
if [[ ${1:-} == --build-only ]]; then
    build_only=true
    shift
fi
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZUB_FUZZ_BUILD:-$root/build-fuzz}
jobs=${ZUB_FUZZ_JOBS:-3}
work=$build/fuzz

# the test programs whose inputs seed the targets
seed_tests=(
    test_viewers
    test_viewers_gui
    test_viewers_svg
)

if ! command -v clang++ >/dev/null; then
    echo "fuzz.sh: clang++ is needed for libFuzzer" >&2
    exit 2
fi

mkdir -p "$work/logs"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DZUB_FUZZ=ON -DZUB_BUILD_BENCH=OFF >"$work/logs/configure.log" 2>&1 \
    || { cat "$work/logs/configure.log" >&2; exit 1; }
cmake --build "$build" --target zub_fuzz_all -j "$jobs"
if $build_only; then
    exit 0
fi
for test in "${seed_tests[@]}"; do
    cmake --build "$build" --target "$test" -j "$jobs" >"$work/logs/build-$test.log" 2>&1 \
        || echo "fuzz.sh: $test did not build (see $work/logs/build-$test.log);" \
            "its seeds are missing" >&2
done

export QT_QPA_PLATFORM=offscreen
# leaks are not looked for (Qt's caches live to the end of the process)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
mkdir -p "$work/seeds" "$work/corpus" "$work/findings"
for test in "${seed_tests[@]}"; do
    program=$(find "$build/tests" -type f -name "$test" -perm -u+x | head -n 1)
    if [[ -z $program ]]; then
        echo "fuzz.sh: $test was not built" >&2
        continue
    fi
    ZUB_FUZZ_SEEDS="$work/seeds" "$program" >"$work/logs/$test.log" 2>&1 \
        || echo "fuzz.sh: $test failed while making seeds (see $work/logs/$test.log)" >&2
done

# the demo catalogue's files as seeds
demo=${ZUB_DEMO_CATALOGUE:-$root/build/demo/catalogue}
if [[ ! -d $demo && -z ${ZUB_DEMO_CATALOGUE:-} && -f $root/build/CMakeCache.txt ]]; then
    cmake --build "$root/build" --target zub_demo_catalogue_fixture -j "$jobs" \
        >"$work/logs/build-demo.log" 2>&1 \
        || echo "fuzz.sh: the demo catalogue was not written (see $work/logs/build-demo.log)" >&2
fi
seed_file() { # target file
    mkdir -p "$work/seeds/$1"
    cp "$2" "$work/seeds/$1/$(sha1sum "$2" | cut -c1-40)"
}
if [[ -d $demo ]]; then
    while IFS= read -r -d '' png; do
        # 8-bit grey: depth and colour type of the header
        if [[ $(od -An -j24 -N2 -tu1 "$png" | tr -s ' ') == " 8 0" ]]; then
            seed_file fuzz_grey_png "$png"
        fi
        seed_file fuzz_picture_engine "$png"
    done < <(find "$demo" -iname '*.png' -print0)
    while IFS= read -r -d '' cgm; do
        seed_file fuzz_cgm "$cgm"
        seed_file fuzz_cgm_model "$cgm"
    done < <(find "$demo" "$root/tests" -iname '*.cgm' -print0)
    if [[ -f $demo/Updates/update.txt && -f $demo/Updates/update.manifest ]]; then
        combined=$work/logs/update-list.seed
        { cat "$demo/Updates/update.txt"; printf '\n=== update.manifest ===\n'
            cat "$demo/Updates/update.manifest"; } >"$combined"
        seed_file fuzz_update_list "$combined"
    fi
else
    echo "fuzz.sh: no demo catalogue in $demo; its files do not seed the targets" >&2
fi

# One target: its run, then its line of the closing note.
run_target() {
    local target=$1 name
    name=$(basename "$target")
    mkdir -p "$work/corpus/$name" "$work/findings/$name" "$work/seeds/$name"
    local log=$work/logs/$name.log
    echo "== $name: $seconds s"
    # no leak checks: Qt's font and glyph caches, made on first use, would be
    # reported as the first input's leaks
    "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -detect_leaks=0 \
        -timeout=30 -print_final_stats=1 -artifact_prefix="$work/findings/$name/" \
        "$work/corpus/$name" "$work/seeds/$name" >"$log" 2>&1 || true
    local runs found
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
    found=$(find "$work/findings/$name" -type f | wc -l)
    printf '%-28s %12s executions  %3d found\n' "$name" "${runs:-?}" "$found" >"$work/logs/$name.note"
}

# ZUB_FUZZ_PARALLEL targets at a time (1 unless set)
parallel=${ZUB_FUZZ_PARALLEL:-1}
targets=$(find "$build/tests/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | sort)
running=0
for target in $targets; do
    if ((running >= parallel)); then
        wait -n || true
        running=$((running - 1))
    fi
    run_target "$target" &
    running=$((running + 1))
done
wait

echo
echo "Fuzzing of $seconds s per target (findings in $work/findings/):"
for target in $targets; do
    cat "$work/logs/$(basename "$target").note"
done
