#!/usr/bin/env bash
# Runs every benchmark of a built tree once, with the least time, so that a benchmark that crashes
# or no longer starts fails the run; no figure is checked (scripts/bench.sh measures).
#   scripts/bench-smoke.sh [BUILD_DIR]   (default build/rel; CI passes build/test)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/rel}"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
shopt -s nullglob
benches=("$build"/bench/*Bench)
[ "${#benches[@]}" -gt 0 ] || { echo "bench-smoke: no benchmarks under $build/bench (build them first)" >&2; exit 1; }
failed=0
for bench in "${benches[@]}"; do
    name="$(basename "$bench")"
    if "$bench" --benchmark_min_time=0.001 >/dev/null 2>"$build/$name.smoke.log"; then
        echo "bench-smoke: $name ok"
    else
        echo "bench-smoke: $name FAILED (see $build/$name.smoke.log)" >&2
        failed=1
    fi
done
exit "$failed"
