# Sourced by the build scripts (not run on its own): configures a build folder for Ninja, compiled
# through ccache when it is installed. Expects $root to be the clone's root.
#   tidemoor_configure BUILD_DIR [cmake arguments...]
#   tidemoor_build BUILD_DIR [ninja arguments...]
# TIDEMOOR_JOBS caps the parallel jobs (default: every core).

jobs="${TIDEMOOR_JOBS:-$(nproc)}"

# The cache lives outside the clone (ccache's own default folder) and paths are hashed relative to the
# clone's root, so a clone in any folder reuses what another clone compiled. Debug builds would hash
# their build folder too; leaving it out costs only the recorded build folder in the debug info.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true

tidemoor_configure() {
    local dir="$1"
    shift
    # A folder set up earlier for another generator cannot switch to Ninja in place: start it afresh.
    if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
        echo "build: $dir was set up for another generator; setting it up again for Ninja"
        rm -rf "$dir"
    fi
    local launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$root" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
}

tidemoor_build() {
    local dir="$1"
    shift
    ninja -C "$dir" -j "$jobs" "$@"
}
