#!/usr/bin/env bash
# Instructions of one idle headless frame of the main scene with every floor owned: cachegrind
# counts two headless runs of the game on the same saved tower, SHORT and LONG seconds of game
# time (60 frames a second); the difference over the frames between them leaves start-up, loading
# and shut-down out.
# Usage: scripts/measure-idle-frame.sh [build dir]   (default build/rel; SHORT=10 LONG=20 by default)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/rel}"
short="${SHORT:-10}"
long="${LONG:-20}"
game="$build/src/app/tidemoor"
writer="$build/bench/IdleFrameBench"
for tool in "$game" "$writer"; do
    [ -x "$tool" ] || { echo "measure-idle-frame: $tool is missing; build it first" >&2; exit 1; }
done
command -v valgrind >/dev/null || { echo "measure-idle-frame: valgrind is missing" >&2; exit 1; }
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

a="$(count "$short")"
b="$(count "$long")"
awk -v a="$a" -v b="$b" -v s="$short" -v l="$long" 'BEGIN {
    frames = (l - s) * 60
    printf "%d instructions in %d s, %d in %d s: %.0f instructions per idle frame\n", a, s, b, l, (b - a) / frames
}'
