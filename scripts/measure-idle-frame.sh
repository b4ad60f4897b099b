#!/usr/bin/env bash
# Instructions of one idle headless frame of the main scene with every floor owned: cachegrind
# counts two headless runs of the game on the same saved tower, SHORT and LONG seconds of game
# time (60 frames a second); the difference over the frames between them leaves start-up, loading
# and shut-down out.
# One pair swings by a few hundred instructions a frame: the street spawns a different number of
# walkers each run, and a one-off heap consolidation (about two million instructions) falls into
# one run or the other. So the pair is measured PAIRS times, each printed, and the median is the
# figure.
# Usage: scripts/measure-idle-frame.sh [build dir]
#        (default build/rel; SHORT=10 LONG=40 PAIRS=3 by default)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/rel}"
short="${SHORT:-10}"
long="${LONG:-40}"
pairs="${PAIRS:-3}"
game="$build/src/app/tidemoor"
writer="$build/bench/IdleFrameBench"
for tool in "$game" "$writer"; do
    [ -x "$tool" ] || { echo "measure-idle-frame: $tool is missing; build it first" >&2; exit 1; }
done
command -v valgrind >/dev/null || { echo "measure-idle-frame: valgrind is missing" >&2; exit 1; }
awk -v s="$short" -v l="$long" -v p="$pairs" 'BEGIN { exit !(s >= 0 && l > s && p >= 1 && p == int(p)) }' || {
    echo "measure-idle-frame: needs 0 <= SHORT < LONG and a whole PAIRS of at least 1" >&2
    exit 1
}
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$writer" --write-tower "$work/tower"

# Instructions of one headless run of `seconds` on a fresh copy of the tower.
count() {
    local seconds="$1"
    rm -rf "$work/data"
    cp -r "$work/tower" "$work/data"
    valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file="$work/cg.out" \
        "$game" --headless --run-for "$seconds" --data-dir "$work/data" >/dev/null 2>&1
    awk '/^summary:/ { print $2 }' "$work/cg.out"
}

: >"$work/frames"
for ((i = 1; i <= pairs; i++)); do
    a="$(count "$short")"
    b="$(count "$long")"
    awk -v a="$a" -v b="$b" -v s="$short" -v l="$long" -v i="$i" -v out="$work/frames" 'BEGIN {
        frame = (b - a) / ((l - s) * 60)
        printf "pair %d: %d instructions in %d s, %d in %d s: %.0f per idle frame\n", i, a, s, b, l, frame
        printf "%.6f\n", frame >> out
    }'
done
sort -g "$work/frames" | awk -v p="$pairs" '{ v[NR] = $1 } END {
    m = (p % 2 == 1) ? v[(p + 1) / 2] : (v[p / 2] + v[p / 2 + 1]) / 2
    printf "median of %d pairs: %.0f instructions per idle frame\n", p, m
}'
