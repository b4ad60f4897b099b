#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them all. Extra arguments go to every benchmark.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
# shellcheck source=build-env.sh
source "$root/scripts/build-env.sh"
tidemoor_configure "$root/build/bench" -DCMAKE_BUILD_TYPE=Release -DTIDEMOOR_BUILD_TESTS=OFF
tidemoor_build "$root/build/bench"
for b in "$root"/build/bench/bench/*Bench; do
    "$b" "$@"
done
