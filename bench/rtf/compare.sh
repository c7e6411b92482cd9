#!/usr/bin/env bash
# Times `dravik-rtf --text` as a whole process against `unrtf --html` and
# `pandoc -f rtf -t plain` on the same generated 1 MB lessons: one with
# tables and pictures, one of text alone. Needs hyperfine, unrtf and pandoc
# (Debian packages of those names), which the build does not need.
#   bench/rtf/compare.sh [BUILD_DIR]      (default: build-rtf beside the sources)
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$src/build-rtf}
tool=$build/tools/dravik-rtf/dravik-rtf
bench=$build/bench/rtf/rtf_bench
for t in hyperfine unrtf pandoc; do
  command -v "$t" >/dev/null || { echo "compare.sh: $t not found (apt-get install $t)" >&2; exit 1; }
done
[ -x "$tool" ] && [ -x "$bench" ] || { echo "compare.sh: build dravik-rtf and rtf_bench in $build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-lesson "$work/lesson.rtf" 2>/dev/null
"$bench" --write-lesson "$work/text.rtf" --text-only 2>/dev/null
mkdir -p "$work/unrtf"  # unrtf writes the pictures it meets into the current folder

for f in lesson text; do
  file=$work/$f.rtf
  echo "== $f.rtf: $(stat -c %s "$file") bytes"
  hyperfine -N --warmup 3 --min-runs 10 --export-json "$work/$f.json" \
    -n dravik-rtf "$tool --text $file" \
    -n unrtf "bash -c 'cd $work/unrtf && unrtf --html $file'" \
    -n pandoc "pandoc -f rtf -t plain $file" >/dev/null
  python3 - "$work/$f.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
ours = r["dravik-rtf"]["mean"]
for name in ("dravik-rtf", "unrtf", "pandoc"):
    m = r[name]["mean"]
    print(f"  {name:10s} {m*1000:8.1f} ms ± {r[name]['stddev']*1000:5.1f}   {m/ours:6.1f}x dravik-rtf")
PY
done
