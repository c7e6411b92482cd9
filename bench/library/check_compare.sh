#!/usr/bin/env bash
# Times `dravik-check library --no-lengths` as a whole process against the
# bare-Qt reference walk on libraries of 1,000, 10,000 and 100,000 entries
# (made by make_check_library.py), interleaved, medians. Needs hyperfine.
#   bench/library/check_compare.sh [BUILD_DIR]
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$src/build}
tool=$build/tools/dravik-check/dravik-check
ref=$build/bench/library/check_library_reference
command -v hyperfine >/dev/null || { echo "check_compare.sh: hyperfine not found (apt-get install hyperfine)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in 1000 10000 100000; do
  python3 "$src/bench/library/make_check_library.py" "$n" "$work/$n"
  "$tool" library --no-lengths "$work/$n" | tail -1
  "$ref" "$work/$n"
  hyperfine -N --warmup 1 --min-runs 5 -n "dravik-check $n" "$tool library --no-lengths $work/$n" \
    -n "reference $n" "$ref $work/$n"
done
