#!/usr/bin/env bash
# Runs clang-tidy 16 with the project's checks (.clang-tidy) over every source file under src/ and
# fails on any finding. Needs a configured build for its compile commands:
#   scripts/tidy.sh [BUILD_DIR]          (default build/test, as scripts/test.sh makes it)
#   TIDY_ANALYZER=1 scripts/tidy.sh ...  also runs the static analyzer (clang-analyzer-*): far
#                                        slower (about 100 CPU-minutes), so CI leaves it out
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/test}"
if [ ! -f "$build/compile_commands.json" ]; then
    echo "tidy: no compile_commands.json in $build (configure the build first)" >&2
    exit 2
fi
jobs="$(nproc)"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# GCC-only warning flags in the compile commands are not clang-tidy's business.
checks="-clang-analyzer-*"
if [ "${TIDY_ANALYZER:-0}" = "1" ]; then
    checks=""
fi
find "$root/src" -name '*.cpp' -print0 | sort -z |
    xargs -0 -n 4 -P "$jobs" clang-tidy-16 -p "$build" --quiet --checks="$checks" \
        --extra-arg=-Wno-unknown-warning-option >"$log" 2>/dev/null || true
findings="$(grep -cE '^/.*: (error|warning): ' "$log" || true)"
if [ "$findings" != "0" ]; then
    grep -E '^/.*: (error|warning): ' "$log" | sort -u
    echo "tidy: $(grep -E '^/.*: (error|warning): ' "$log" | sort -u | wc -l) findings" >&2
    exit 1
fi
echo "tidy: no findings"
