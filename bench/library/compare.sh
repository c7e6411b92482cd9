#!/usr/bin/env bash
# Times `dravik-check dictation` as a whole process against the reference
# program (the textbook dynamic program in plain C++) on the benchmark's
# 5,000-word transcript and typed dictation, and checks that both give the
# same figures. Needs hyperfine (the Debian package), which the build does not.
#   bench/library/compare.sh [BUILD_DIR]      (default: build beside the sources)
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$src/build}
tool=$build/tools/dravik-check/dravik-check
bench=$build/bench/library/dictation_bench
ref=$build/bench/library/dictation_reference
command -v hyperfine >/dev/null || { echo "compare.sh: hyperfine not found (apt-get install hyperfine)" >&2; exit 1; }
for p in "$tool" "$bench" "$ref"; do
  [ -x "$p" ] || { echo "compare.sh: build dravik-check, dictation_bench and dictation_reference in $build first" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-texts "$work"
ours=$("$tool" dictation "$work/transcript.txt" "$work/typed.txt" --json)
theirs=$("$ref" "$work/transcript.txt" "$work/typed.txt")
echo "dravik-check: $ours"
echo "reference:    $theirs"
python3 - "$ours" "$theirs" <<'PY'
import json, sys
a, b = json.loads(sys.argv[1]), json.loads(sys.argv[2])
for k in b:
    if abs(a[k] - b[k]) > 1e-6:
        sys.exit(f"compare.sh: {k} differs: {a[k]} against {b[k]}")
PY
hyperfine -N --warmup 3 --min-runs 20 \
  -n dravik-check "$tool dictation $work/transcript.txt $work/typed.txt --json" \
  -n reference "$ref $work/transcript.txt $work/typed.txt"
