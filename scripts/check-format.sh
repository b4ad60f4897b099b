#!/usr/bin/env bash
# Fails when a C++ file under src/, tests/ or bench/ is not formatted with the project's .clang-format.
# The formatter is called by its versioned name: a newer default clang-format formats some constructs
# differently and would fail an unchanged tree.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
if ! command -v clang-format-14 >/dev/null; then
    echo "clang-format-14 is not installed" >&2
    exit 1
fi
git ls-files -- 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp' \
    | xargs -r -n 64 -P "$(nproc)" clang-format-14 --dry-run -Werror
echo "formatting: ok"
