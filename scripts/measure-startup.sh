#!/usr/bin/env bash
# Builds the game and measures its start-up (scripts/measure-startup.py): the headless frames and
# the window's time to the tower; without a display the window runs in a virtual X server.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DTIDEMOOR_BUILD_TESTS=OFF -DTIDEMOOR_BUILD_BENCH=OFF -DTIDEMOOR_TEST_PURCHASES=OFF -DTIDEMOOR_TEST_PROVIDERS=OFF >/dev/null
cmake --build "$root/build/release" --target tidemoor -j "${TIDEMOOR_JOBS:-$(nproc)}"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    exec xvfb-run -a -s "-screen 0 1080x1920x24" python3 "$root/scripts/measure-startup.py" "$@"
fi
exec python3 "$root/scripts/measure-startup.py" "$@"
