#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DTIDEMOOR_BUILD_TESTS=OFF -DTIDEMOOR_BUILD_BENCH=OFF -DTIDEMOOR_TEST_PURCHASES=OFF -DTIDEMOOR_TEST_PROVIDERS=OFF >/dev/null
cmake --build "$root/build/release" --target tidemoor -j "$(nproc)"
exec "$root/build/release/src/app/tidemoor" "$@"
