#!/usr/bin/env bash
# Times the program's RTF reader as whole processes against other programs
# doing the same work on the same generated files, like with like:
#   text:  `dravik-rtf --text` against `unrtf --text` and `pandoc -f rtf -t plain`
#          (and `unrtf --html`, the conversion unrtf is mostly used for);
#   load:  `dravik-rtf --load` (the RTF read into a document and laid out, as a
#          box shows it) against `rtf_qt_import` (a program that links only Qt:
#          Qt's own HTML import of the same content, made by `dravik-rtf --html`,
#          laid out the same).
# Runs are interleaved (one run of each command in turn), and each figure is
# the median of the runs with the fastest and slowest beside it.
# Files: a 1 MB lesson as Chinese Word writes one (tables, pictures), 1 MB and
# 10 MB of its text alone, and, when LibreOffice is installed, about 1 MB
# of the demo lessons written by LibreOffice from a Word document
# (word_lesson.sh): a real word processor's RTF.
#   bench/rtf/compare.sh [BUILD_DIR] [RUNS]   (default: build beside the sources, 11 runs)
# With BEFORE=path/to/an/older/dravik-rtf in the environment, that build's
# --text and --load are timed in the same runs, for a before-and-after figure.
# Needs unrtf and pandoc (scripts/install-deps installs them).
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$src/build}" && pwd)
runs=${2:-11}
tool=$build/tools/dravik-rtf/dravik-rtf
bench=$build/bench/rtf/rtf_bench
qtimport=$build/bench/rtf/rtf_qt_import
for t in unrtf pandoc python3; do
  command -v "$t" >/dev/null || { echo "compare.sh: $t not found (scripts/install-deps)" >&2; exit 1; }
done
for b in "$tool" "$bench" "$qtimport"; do
  [ -x "$b" ] || { echo "compare.sh: build dravik-rtf, rtf_bench and rtf_qt_import in $build first" >&2; exit 1; }
done
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-lesson "$work/lesson.rtf" 2>/dev/null
"$bench" --write-lesson "$work/text.rtf" --text-only 2>/dev/null
"$bench" --write-lesson "$work/text10.rtf" --text-only --mb 10 2>/dev/null
"$tool" --html "$work/lesson.rtf" > "$work/lesson.html" 2>/dev/null
if command -v soffice >/dev/null; then
  "$src/bench/rtf/word_lesson.sh" "$work/word.rtf"
else
  echo "compare.sh: soffice not found, the word processor's file is left out" >&2
fi
mkdir -p "$work/unrtf"  # unrtf writes the pictures it meets into the current folder

python3 - "$work" "$runs" "$tool" "$qtimport" "${BEFORE:-}" <<'PY'
import os, statistics, subprocess, sys, time
work, runs, tool, qtimport, before = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
def cmds(f):
    p = os.path.join(work, f)
    extra = {"before: dravik-rtf --text": [before, "--text", p]} if before else {}
    return {
        "dravik-rtf --text": [tool, "--text", p],
        **extra,
        "unrtf --text": ["unrtf", "--text", p],
        "pandoc -t plain": ["pandoc", "-f", "rtf", "-t", "plain", p],
        "unrtf --html": ["unrtf", "--html", p],
    }
groups = [
    *([("word.rtf", "LibreOffice's RTF of a Word document: text", cmds("word.rtf"), "dravik-rtf --text")]
      if os.path.exists(os.path.join(work, "word.rtf")) else []),
    ("lesson.rtf", "1 MB, tables and pictures: text", cmds("lesson.rtf"), "dravik-rtf --text"),
    ("text.rtf", "1 MB of text: text", cmds("text.rtf"), "dravik-rtf --text"),
    ("text10.rtf", "10 MB of text: text", {k: v for k, v in cmds("text10.rtf").items() if k != "pandoc -t plain"},
     "dravik-rtf --text"),
    ("lesson.rtf", "load into a document and lay out", {
        "dravik-rtf --load": [tool, "--load", os.path.join(work, "lesson.rtf")],
        # An older build without --load is left out of this group.
        **({"before: dravik-rtf --load": [before, "--load", os.path.join(work, "lesson.rtf")]}
           if before and subprocess.run([before, "--load", os.path.join(work, "lesson.rtf")],
                                        capture_output=True).returncode == 0 else {}),
        "rtf_qt_import (Qt, HTML)": [qtimport, os.path.join(work, "lesson.html")],
    }, "dravik-rtf --load"),
]
for file, what, commands, ours in groups:
    size = os.path.getsize(os.path.join(work, file))
    title = f"{file} ({what})"
    times = {name: [] for name in commands}
    for name, argv in commands.items():  # warm-up
        subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=os.path.join(work, "unrtf"))
    for _ in range(runs):
        for name, argv in commands.items():
            t = time.perf_counter()
            subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=os.path.join(work, "unrtf"))
            times[name].append(time.perf_counter() - t)
    print(f"== {title}: {size} bytes, {runs} interleaved runs", flush=True)
    base = statistics.median(times[ours])
    for name, ts in times.items():
        m = statistics.median(ts)
        extra = f"   {size / m / 1e6:7.1f} MB/s" if name == ours else ""
        print(f"  {name:26s} median {m*1000:8.1f} ms  [{min(ts)*1000:7.1f} .. {max(ts)*1000:7.1f}]  "
              f"{m/base:6.1f}x {ours}{extra}", flush=True)
PY
