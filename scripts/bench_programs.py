#!/usr/bin/env python3
"""Times whole programs beside their floor: each pair is run alternately, and
the median wall time and median peak resident size of each side are printed
with their ratio (time) and difference (memory) against the goals.

Usage: bench_programs.py REPETITIONS VIEWER FLOOR PROJECT [BENCH_VIEWER SPEED_PROJECT]

ZUB_BENCH_START_NAME names the start's figures (default "Startup").

With the benchmark program of the running viewer and the speed catalogue, the
peak memory of the viewer with the long parts list and a large drawing open
is set beside the floor's on the same catalogue as well.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run(command, env):
    """Wall seconds and peak resident kilobytes of one run of the command."""
    start = time.monotonic()
    child = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.monotonic() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.stderr.write(child.stderr.read().decode(errors="replace")[-4000:])
        raise SystemExit(f"{command[0]} ended with {child.returncode}")
    child.stderr.close()
    return seconds, usage.ru_maxrss


def wait_for_class_archive(home):
    """Waits for the archive of the Java classes that the viewer's first
    session leaves in its cache (written in the background after it ended):
    every later start maps it, as a user's second start does."""
    folder = os.path.join(home, ".cache", "zubviewer", "java")
    deadline = time.monotonic() + 120
    while time.monotonic() < deadline:
        names = os.listdir(folder) if os.path.isdir(folder) else []
        if any(n.endswith(".jsa") for n in names) and not any(n.endswith(".lst") for n in names):
            return
        time.sleep(0.1)
    sys.stderr.write("no Java class archive in %s: the starts load every class\n" % folder)


def memory_beside_floor(repetitions, bench_viewer, floor, project, env):
    """Median peak resident megabytes of the viewer with the long list and a
    large drawing open, and of the floor on the same catalogue."""
    env = dict(env, ZUB_BENCH_CATALOGUE=os.path.abspath(project))
    sides = {
        "ours": [bench_viewer, "--benchmark_filter=^OpenListAndDrawing"],
        "reference": [floor, project],
    }
    run(sides["ours"], env)  # makes the drawing once
    results = {side: [] for side in sides}
    for _ in range(repetitions):
        for side, command in sides.items():
            results[side].append(run(command, env)[1] / 1024)
    return statistics.median(results["ours"]), statistics.median(results["reference"])


def main():
    repetitions, viewer, floor, project = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    speed = sys.argv[5:7] if len(sys.argv) >= 7 else None
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    work = tempfile.mkdtemp(prefix="zub-bench-")
    try:
        # a private copy of the catalogue and a private home for the viewer's user files
        catalogue = os.path.join(work, "catalogue")
        shutil.copytree(os.path.dirname(os.path.abspath(project)), catalogue)
        copy = os.path.join(catalogue, os.path.basename(project))
        env["HOME"] = os.path.join(work, "home")
        os.makedirs(env["HOME"])
        sides = {
            "ours": [viewer, copy, "-SCREENSHOT:" + os.path.join(work, "main.png")],
            "reference": [floor, copy],
        }
        results = {side: [] for side in sides}
        run(sides["ours"], env)  # the first start writes the user's files
        wait_for_class_archive(env["HOME"])
        for _ in range(repetitions):
            for side, command in sides.items():
                results[side].append(run(command, env))
        if speed:
            env["ZUB_BENCH_DRAWINGS"] = os.path.join(work, "drawings")
            open_mb, open_ref_mb = memory_beside_floor(repetitions, speed[0], floor, speed[1], env)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    ours_s = statistics.median(r[0] for r in results["ours"])
    ref_s = statistics.median(r[0] for r in results["reference"])
    ours_mb = statistics.median(r[1] for r in results["ours"]) / 1024
    ref_mb = statistics.median(r[1] for r in results["reference"]) / 1024
    ratio = ours_s / ref_s
    name = os.environ.get("ZUB_BENCH_START_NAME", "Startup")
    print(f"{name:<26} {ours_s * 1000:11.2f} ms {ref_s * 1000:11.2f} ms {ratio:7.2f}x "
          f"{'1.5x':>6}  {'ok' if ratio <= 1.5 else 'OVER'}")
    extra = ours_mb - ref_mb
    print(f"{name + 'PeakMemory':<26} {ours_mb:11.1f} MB {ref_mb:11.1f} MB {extra:+7.0f}MB "
          f"{'+150':>6}  {'ok' if extra <= 150 else 'OVER'}")
    if speed:
        extra = open_mb - open_ref_mb
        print(f"{'ListAndDrawingPeakMemory':<26} {open_mb:11.1f} MB {open_ref_mb:11.1f} MB "
              f"{extra:+7.0f}MB {'+150':>6}  {'ok' if extra <= 150 else 'OVER'}")


if __name__ == "__main__":
    main()
