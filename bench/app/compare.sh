#!/usr/bin/env bash
# Times the program's start-up to its first paint against a bare Qt window
# with the same splitter and trees, both on the demo library, as whole
# processes. Usage: bench/app/compare.sh [build-folder] [runs]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
runs="${2:-20}"
bin="$build/bench/app/dravik-startup-bench"
lib="$(mktemp -d)"
trap 'rm -rf "$lib"' EXIT
cp -r "$here/content/demo/." "$lib/"
mkdir -p "$lib/bench_Folder"
cd "$lib"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" DRAVIK_AO=null
time_ms() {
  local best=999999 total=0 t0 t1 ms
  for _ in $(seq "$runs"); do
    t0=$(date +%s%N); "$bin" "$1" >/dev/null 2>&1; t1=$(date +%s%N)
    ms=$(( (t1 - t0) / 1000000 )); total=$((total + ms)); if ((ms < best)); then best=$ms; fi
  done
  echo "$1: best ${best} ms, mean $((total / runs)) ms over $runs runs"
}
time_ms bare
time_ms program
