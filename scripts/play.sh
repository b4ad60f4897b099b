#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
# shellcheck source=build-env.sh
source "$root/scripts/build-env.sh"
tidemoor_configure "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DTIDEMOOR_BUILD_TESTS=OFF -DTIDEMOOR_BUILD_BENCH=OFF \
    -DTIDEMOOR_TEST_PURCHASES=OFF -DTIDEMOOR_TEST_PROVIDERS=OFF
tidemoor_build "$root/build/release" tidemoor
exec "$root/build/release/src/app/tidemoor" "$@"
