#!/usr/bin/env bash
# Builds the game and the window yardstick, then measures the window's CPU and memory
# (scripts/measure-window.py), the main scene also on a tower of ten owned floors; without a
# display it runs in a virtual X server. TIDEMOOR_JOBS caps the build's parallel jobs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DTIDEMOOR_BUILD_TESTS=OFF -DTIDEMOOR_BUILD_BENCH=ON -DTIDEMOOR_TEST_PURCHASES=OFF -DTIDEMOOR_TEST_PROVIDERS=OFF >/dev/null
cmake --build "$root/build/release" --target tidemoor tidemoor-window-cost IdleFrameBench -j "${TIDEMOOR_JOBS:-$(nproc)}"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    exec xvfb-run -a -s "-screen 0 1080x1920x24" python3 "$root/scripts/measure-window.py" "$@"
fi
exec python3 "$root/scripts/measure-window.py" "$@"
