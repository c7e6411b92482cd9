#!/usr/bin/env python3
"""A word unit with a long list of related entries, at several sizes.

Runs dravik-unit-bench N PAINTS (one word with N related entries on the real
vocabulary page) for each size, interleaved, RUNS rounds, and prints per size
the median [min - max] of the load, of the paint (each run's median of its
PAINTS paints), of the whole process's wall time and of its peak resident
memory (VmHWM).

Usage: bench/drills/unit_sizes.py [build-folder] [runs] [paints] [sizes...]
       (default: build 3 5 10000 100000 1000000; QT_QPA_PLATFORM as set,
       offscreen by default)
"""
import os
import statistics
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
repo = os.path.dirname(os.path.dirname(here))
build = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(repo, "build")
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
paints = sys.argv[3] if len(sys.argv) > 3 else "5"
sizes = [int(x) for x in sys.argv[4:]] or [10000, 100000, 1000000]
program = os.path.join(build, "bench/drills/dravik-unit-bench")

env = dict(os.environ)
env.setdefault("QT_QPA_PLATFORM", "offscreen")
env["DRAVIK_AO"] = "null"

results = {n: [] for n in sizes}
for r in range(runs):
    turn = sizes[r % len(sizes):] + sizes[: r % len(sizes)]
    for n in turn:
        start = time.perf_counter()
        out = subprocess.run([program, str(n), paints], env=env, capture_output=True, check=True).stdout.decode()
        fields = out.split()
        figures = {fields[i]: float(fields[i + 1]) for i in range(0, len(fields) - 1, 2)}
        figures["wall_ms"] = (time.perf_counter() - start) * 1000
        figures["peak_mib"] = figures["hwm_kib"] / 1024
        if int(figures["related"]) != n:
            raise SystemExit(f"the page holds {figures['related']} related entries, not {n}")
        results[n].append(figures)

print(f"{runs} runs each, interleaved, {paints} paints a run, platform {env['QT_QPA_PLATFORM']}; median [min - max]")
for n in sizes:
    line = f"{n:>8} related"
    for key, unit in (("load_ms", "ms"), ("paint_ms", "ms"), ("wall_ms", "ms"), ("peak_mib", "MiB")):
        v = [x[key] for x in results[n]]
        line += f"  {key} {statistics.median(v):9.2f} {unit} [{min(v):.2f} - {max(v):.2f}]"
    print(line)
