#!/usr/bin/env python3
"""Large lessons in the rich-text box against a program that links Qt alone.

Writes the generated lessons (and the same content as Qt's HTML for the
reference) into a folder once, then runs bigdoc and bigdoc_bare as whole
processes, in turn, and prints for each the median [min-max] of: the time from
the launch to the end of the first paint, when the whole text was in the box
(before then a key typed waits for the rest), the longest stall of the interface
thread while the rest lays out, how many stalls went over 50 ms, when the
layout reached the end, and the peak memory.

  bench/rtf/bigdoc.py BUILD_DIR [--runs N] [--dir DIR] [--cases 10,50,5e] [--no-bare] [--copy | --type-end]

With --copy, each run also selects all and copies it, 100 ms after the whole
text is in, and gives how long that held the interface, and then the
clipboard's text (the stall it makes is in the longest stall too). With
--type-end, each run moves to the end then and types two letters, and gives
how long that held the interface (for an editable case).

A case is a size in MB, read-only as a lesson, or with "e" editable as an
answer sheet.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import time

LINE = re.compile(
    r"first paint ([\d.]+) ms; text in at ([\d.]+) ms; laid out at ([\d.]+) ms; longest stall ([\d.]+) ms, (\d+) over 50 ms"
    r" in \d+ ticks; peak ([\d.]+) MiB")
FIELDS = ["first paint ms", "text in at ms", "longest stall ms", "stalls > 50 ms", "laid out at ms", "peak MiB"]
COPY = re.compile(r"copy all held ([\d.]+) ms; its text ([\d.]+) ms")
TYPE_END = re.compile(r"typing at the end held ([\d.]+) ms")


def run(cmd, cwd, copy, type_end):
    env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"))
    if copy:
        env["BIGDOC_COPY"] = "1"
    if type_end:
        env["BIGDOC_TYPE_END"] = "1"
    env["BIGDOC_LAUNCH_NS"] = str(time.time_ns())
    out = subprocess.run(cmd, env=env, cwd=cwd, capture_output=True, text=True, timeout=600).stdout
    m = LINE.search(out)
    if not m:
        sys.exit(f"no figures from {' '.join(cmd)}: {out!r}")
    paint, whole, laid, stall, over, peak = m.groups()
    row = [float(paint), float(whole), float(stall), int(over), float(laid), float(peak)]
    if copy:
        c = COPY.search(out)
        if not c:
            sys.exit(f"no copy figures from {' '.join(cmd)}: {out!r}")
        row += [float(c.group(1)), float(c.group(2))]
    if type_end:
        t = TYPE_END.search(out)
        if not t:
            sys.exit(f"no typing figure from {' '.join(cmd)}: {out!r}")
        row += [float(t.group(1))]
    return row


def summary(rows):
    cols = list(zip(*rows))
    return [f"{statistics.median(c):.1f} [{min(c):.1f}-{max(c):.1f}]" for c in cols]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--dir", default="/tmp/dravik-bigdoc")
    ap.add_argument("--cases", default="10,50,5e")
    ap.add_argument("--no-bare", action="store_true")
    ap.add_argument("--copy", action="store_true")
    ap.add_argument("--type-end", action="store_true")
    a = ap.parse_args()
    fields = FIELDS + (["copy all ms", "its text ms"] if a.copy else []) + (["typing at end ms"] if a.type_end else [])
    ours = os.path.abspath(os.path.join(a.build, "bench/rtf/bigdoc"))
    bare = os.path.abspath(os.path.join(a.build, "bench/rtf/bigdoc_bare"))
    os.makedirs(a.dir, exist_ok=True)
    for case in a.cases.split(","):
        edit = case.endswith("e")
        mb = case.rstrip("e")
        # The box opens files as the program does: by a name relative to the
        # current folder.
        rtf = f"lesson{mb}.rtf"
        html = f"lesson{mb}.html"
        if not os.path.exists(os.path.join(a.dir, rtf)):
            subprocess.run([ours, "--write-lesson", rtf, mb], cwd=a.dir, check=True, capture_output=True)
        if not a.no_bare and not os.path.exists(os.path.join(a.dir, html)):
            subprocess.run([ours, "--write-html", rtf, html], cwd=a.dir, check=True, capture_output=True)
        flag = ["--edit"] if edit else []
        rows = {"box": [], "bare Qt": []}
        for _ in range(a.runs):
            rows["box"].append(run([ours, rtf] + flag, a.dir, a.copy, a.type_end))
            if not a.no_bare:
                rows["bare Qt"].append(run([bare, html] + flag, a.dir, a.copy, a.type_end))
        print(f"\n{mb} MB {'editable sheet' if edit else 'read-only lesson'}, {a.runs} runs each")
        print(f"{'':10}" + "".join(f"{f:>26}" for f in fields))
        for name, r in rows.items():
            if r:
                print(f"{name:10}" + "".join(f"{v:>26}" for v in summary(r)))


if __name__ == "__main__":
    main()
