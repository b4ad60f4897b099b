#!/usr/bin/env bash
# Runs every benchmark once with the least time, so that a benchmark that crashes or no longer
# starts fails the run; no figure is checked.
# Usage: scripts/bench-smoke.sh [build dir]   (default build/rel)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/rel}"
shopt -s nullglob
benches=("$build"/bench/*Bench)
[ "${#benches[@]}" -gt 0 ] || { echo "bench-smoke: no benchmarks under $build/bench" >&2; exit 1; }
failed=0
for bench in "${benches[@]}"; do
    if SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bench" --benchmark_min_time=0.001 >/dev/null 2>"$build/$(basename "$bench").smoke.log"; then
        echo "bench-smoke: $(basename "$bench") ok"
    else
        echo "bench-smoke: $(basename "$bench") FAILED (see $build/$(basename "$bench").smoke.log)" >&2
        failed=1
    fi
done
exit "$failed"
