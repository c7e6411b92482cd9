#!/usr/bin/env python3
"""The catalogue's cost per entry against a bare Qt tree, as whole processes.

For each size N, a copy of the demo library whose dictation list
(listen/listen.txt) holds N generated entries (GBK, CR LF, "听写" and six
digits). In it, the program (dravik-startup-bench tree: the sign-in answered,
the listening folder shown with that list's root expanded) and the bare Qt
program (dravik-bare-window tree: six QTreeWidgets filled from the same
lists, the first root expanded) run interleaved, RUNS rounds, each in a fresh
copy. Each reports at the first paint of the expanded tree.

Printed per program and size, median [min - max] of: the time from starting
the process to that paint, the CPU time of the whole process (user + system;
steadier than the wall clock on a loaded machine), and the peak resident
memory (VmHWM). Then the cost of one entry: the median at
N less the median of the demo library as it is (a few dozen entries),
divided by N, and the program's cost over the bare program's.

With --papers, the past-paper list (test/test.txt, the bar's icon folder)
holds the N entries instead, and only the program runs (dravik-startup-bench
papers: that folder shown and one step of its down scroll button, reported
at the bar's next paint); a bare Qt program has no such bar.

Usage: bench/app/catalogue.py [--papers] [build-folder] [runs] [sizes...]
       (default: build 5 10000 100000 1000000; QT_QPA_PLATFORM as set,
       offscreen by default)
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
args = sys.argv[1:]
papers = "--papers" in args
args = [a for a in args if a != "--papers"]
build = os.path.abspath(args[0]) if len(args) > 0 else os.path.join(repo, "build")
runs = int(args[1]) if len(args) > 1 else 5
sizes = [int(x) for x in args[2:]] or [10000, 100000, 1000000]

if papers:
    list_path, entry = "test/test.txt", "真题"
    commands = {"program": [os.path.join(build, "bench/app/dravik-startup-bench"), "papers"]}
else:
    list_path, entry = "listen/listen.txt", "听写"
    commands = {
        "bare": [os.path.join(build, "bench/app/dravik-bare-window"), "tree"],
        "program": [os.path.join(build, "bench/app/dravik-startup-bench"), "tree"],
    }

env = dict(os.environ)
env.setdefault("QT_QPA_PLATFORM", "offscreen")
env["DRAVIK_AO"] = "null"


def make_library(n, root):
    """The demo library in root; with n > 0 the measured list holds n entries."""
    shutil.copytree(os.path.join(repo, "content/demo"), root, dirs_exist_ok=True)
    os.makedirs(os.path.join(root, "bench_Folder"), exist_ok=True)
    if n > 0:
        lines = "".join(f"{entry}{i:06d}\r\n" for i in range(n))
        with open(os.path.join(root, list_path), "wb") as f:
            f.write(lines.encode("gbk"))


def run_once(name, lib):
    env["DRAVIK_BENCH_T0"] = str(time.time_ns())
    p = subprocess.Popen(commands[name], cwd=lib, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = p.stdout.read().decode()
    _, status, usage = os.wait4(p.pid, 0)
    if status != 0:
        raise SystemExit(f"{name} failed ({status}): {out}")
    fields = out.split()
    figures = {fields[i]: float(fields[i + 1]) for i in range(0, len(fields) - 1, 2)}
    # The process's own peak (VmHWM at its report, just before it ends): the
    # kernel's maxrss of a child also counts this driver's memory, which the
    # child held between fork and exec.
    figures["peak_mib"] = figures["hwm_kib"] / 1024.0
    figures["cpu_ms"] = (usage.ru_utime + usage.ru_stime) * 1000
    return figures


def main():
    work = tempfile.mkdtemp(prefix="dravik-catalogue-")
    try:
        all_sizes = [0] + sizes
        templates = {}
        for n in all_sizes:
            templates[n] = os.path.join(work, f"template-{n}")
            make_library(n, templates[n])
        results = {(name, n): [] for name in commands for n in all_sizes}
        order = [(name, n) for n in all_sizes for name in commands]
        for r in range(runs):
            # Interleaved, each round in the order rotated by one.
            turn = order[r % len(order):] + order[: r % len(order)]
            for name, n in turn:
                lib = os.path.join(work, "run")
                shutil.copytree(templates[n], lib)
                try:
                    results[(name, n)].append(run_once(name, lib))
                finally:
                    shutil.rmtree(lib, ignore_errors=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    def stat(name, n, key):
        v = [x[key] for x in results[(name, n)]]
        return statistics.median(v), min(v), max(v)

    keys = (("paint_ms", "ms"), ("cpu_ms", "ms"), ("peak_mib", "MiB"))
    print(f"{runs} runs each, interleaved, platform {env['QT_QPA_PLATFORM']}; median [min - max]")
    for n in all_sizes:
        for name in commands:
            line = f"{name:8} {n:>8} entries"
            for key, unit in keys:
                m, lo, hi = stat(name, n, key)
                line += f"  {key} {m:8.1f} {unit} [{lo:.1f} - {hi:.1f}]"
            print(line)
    print("per entry (median at N less the demo library's, over N):")
    for n in sizes:
        if papers:
            p = [(stat("program", n, k)[0] - stat("program", 0, k)[0]) / n for k in ("paint_ms", "cpu_ms", "peak_mib")]
            print(f"{n:>8}  program {p[0] * 1000:.2f} us wall, {p[1] * 1000:.2f} us cpu, {p[2] * 1024 * 1024:.0f} B")
            continue
        per = {}
        for name in commands:
            t = (stat(name, n, "paint_ms")[0] - stat(name, 0, "paint_ms")[0]) * 1000 / n
            c = (stat(name, n, "cpu_ms")[0] - stat(name, 0, "cpu_ms")[0]) * 1000 / n
            m = (stat(name, n, "peak_mib")[0] - stat(name, 0, "peak_mib")[0]) * 1024 * 1024 / n
            per[name] = (t, c, m)
        b, p = per["bare"], per["program"]
        print(f"{n:>8}  bare {b[0]:.2f} us wall, {b[1]:.2f} us cpu, {b[2]:.0f} B   "
              f"program {p[0]:.2f} us wall, {p[1]:.2f} us cpu, {p[2]:.0f} B   "
              f"ratio {p[0] / b[0]:.2f}x wall, {p[1] / b[1]:.2f}x cpu, {p[2] / b[2]:.2f}x memory")


main()
