#!/usr/bin/env python3
"""Start-up of the program against a bare Qt program, as whole processes.

Runs the bare reference (dravik-bare-window, and with "modules" the same
lessons opened in it) and the program in its modes (dravik-startup-bench
program|signin|modules) interleaved, RUNS rounds, each in a fresh copy of the
demo library, and prints for each the median, minimum and maximum of: the
time from starting the process to its main window's first frame (paint_ms,
reported by the process against the driver's clock; for the modules modes,
to the last lesson opened), the peak resident memory (the kernel's maximum
RSS of the whole process), and for signin the splash fade that is left out;
and whether libmpv, espeak-ng and Qt Charts were mapped. Then the ratios:
program and signin to the bare program, modules to the bare modules run.

Usage: bench/app/compare.py [build-folder] [runs]   (QT_QPA_PLATFORM as set,
offscreen by default; run under xvfb-run with QT_QPA_PLATFORM=xcb for X)
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
repo = os.path.dirname(os.path.dirname(here))
build = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(repo, "build")
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9

commands = {
    "bare": [os.path.join(build, "bench/app/dravik-bare-window")],
    "baremod": [os.path.join(build, "bench/app/dravik-bare-window"), "modules"],
    "program": [os.path.join(build, "bench/app/dravik-startup-bench"), "program"],
    "signin": [os.path.join(build, "bench/app/dravik-startup-bench"), "signin"],
    "modules": [os.path.join(build, "bench/app/dravik-startup-bench"), "modules"],
}

env = dict(os.environ)
env.setdefault("QT_QPA_PLATFORM", "offscreen")
env["DRAVIK_AO"] = "null"
# Settings and data of the runs go to a folder of their own, not to the
# user's: the programs write their settings (the last library) there.
home = tempfile.mkdtemp(prefix="dravik-compare-home.")
env["XDG_CONFIG_HOME"] = os.path.join(home, "config")
env["XDG_DATA_HOME"] = os.path.join(home, "data")


def run_once(name, lib):
    env["DRAVIK_BENCH_T0"] = str(time.time_ns())
    start = time.perf_counter()
    p = subprocess.Popen(commands[name], cwd=lib, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = p.stdout.read().decode()
    _, status, usage = os.wait4(p.pid, 0)
    wall = (time.perf_counter() - start) * 1000
    if status != 0:
        raise SystemExit(f"{name} failed ({status}): {out}")
    fields = out.split()
    figures = {fields[i]: float(fields[i + 1]) for i in range(0, len(fields) - 1, 2)}
    figures["peak_mib"] = usage.ru_maxrss / 1024.0
    figures["wall_ms"] = wall
    return figures


def main():
    results = {name: [] for name in commands}
    # Each run gets a fresh copy of the library, always in the same folder:
    # as a student's start opens the library of the last time, the program
    # has no new library folder to note in its settings.
    top = tempfile.mkdtemp(prefix="dravik-bench-")
    lib = os.path.join(top, "library")
    try:
        for r in range(runs):
            # Interleaved, each round in the order rotated by one.
            names = list(commands)
            names = names[r % len(names):] + names[: r % len(names)]
            for name in names:
                shutil.rmtree(lib, ignore_errors=True)
                shutil.copytree(os.path.join(repo, "content/demo"), lib)
                os.makedirs(os.path.join(lib, "bench_Folder"), exist_ok=True)
                results[name].append(run_once(name, lib))
    finally:
        shutil.rmtree(top, ignore_errors=True)
        shutil.rmtree(home, ignore_errors=True)

    def stat(name, key):
        v = [x[key] for x in results[name] if key in x]
        return statistics.median(v), min(v), max(v)

    print(f"{runs} runs each, interleaved, platform {env['QT_QPA_PLATFORM']}; median [min - max]")
    for name in commands:
        line = f"{name:8}"
        for key, unit in (("paint_ms", "ms"), ("peak_mib", "MiB")):
            m, lo, hi = stat(name, key)
            line += f"  {key} {m:7.1f} {unit} [{lo:.1f} - {hi:.1f}]"
        if name == "signin":
            m, lo, hi = stat(name, "fade_ms")
            p, _, _ = stat(name, "paint_ms")
            line += f"  fade_ms {m:.0f} [{lo:.0f} - {hi:.0f}]  without fade {p - m:.1f} ms"
        for lib in ("libmpv", "speech", "charts"):
            line += f"  {lib} {int(max(x[lib] for x in results[name]))}"
        print(line)
    for name, ref in (("program", "bare"), ("signin", "bare"), ("modules", "baremod")):
        ref_t, _, _ = stat(ref, "paint_ms")
        ref_m, _, _ = stat(ref, "peak_mib")
        t, _, _ = stat(name, "paint_ms")
        if name == "signin":
            t -= stat(name, "fade_ms")[0]
        m, _, _ = stat(name, "peak_mib")
        print(f"{name:8}  time {t / ref_t:.2f}x {ref}   memory {m / ref_m:.2f}x {ref}")


main()
