#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in a normal build and
# once under AddressSanitizer and UndefinedBehaviorSanitizer, then clang-tidy over the sources.
# Benchmarks are built, not run (scripts/bench.sh runs them, scripts/bench-smoke.sh tries each once).
# Builds use Ninja and ccache (scripts/build-env.sh); TIDEMOOR_JOBS caps the parallel jobs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
# shellcheck source=build-env.sh
source "$root/scripts/build-env.sh"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# The same optimised build the game is played with, so that a build the player gets is tested.
tidemoor_configure "$root/build/test" -DCMAKE_BUILD_TYPE=Release
tidemoor_build "$root/build/test"
ctest --test-dir "$root/build/test" --output-on-failure -j "$jobs"

tidemoor_configure "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DTIDEMOOR_SANITIZE=ON -DTIDEMOOR_BUILD_BENCH=OFF
tidemoor_build "$root/build/asan"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$root/build/asan" --output-on-failure -j "$jobs"

# The project's clang-tidy checks (.clang-tidy) over the sources, on the tested build's compile commands.
"$root/scripts/tidy.sh" "$root/build/test"
