#!/usr/bin/env bash
# Fails when a C++ file under src/, tests/ or bench/ is not formatted with the project's .clang-format.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
if ! command -v clang-format >/dev/null; then
    echo "clang-format is not installed" >&2
    exit 1
fi
git ls-files -- 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp' \
    | xargs -r clang-format --dry-run -Werror
echo "formatting: ok"
