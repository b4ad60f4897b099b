#!/usr/bin/env bash
# Runs clang-tidy 16 with the project's checks (.clang-tidy) over every source file under src/ and
# fails on any finding. Needs a configured build for its compile commands:
#   scripts/tidy.sh [BUILD_DIR]          (default build/test, as scripts/test.sh makes it)
#   TIDY_ANALYZER=1 scripts/tidy.sh ...  also runs the static analyzer (clang-analyzer-*): far
#                                        slower (about 100 CPU-minutes), so CI leaves it out
#   TIDY_CACHE=DIR                       where passed files are remembered (default
#                                        ~/.cache/tidemoor-tidy; TIDY_CACHE= turns it off)
# A file whose preprocessed text (its own code and every header it includes, paths taken relative to
# the clone), compile flags, .clang-tidy and clang-tidy version all match a run that passed is not
# checked again, so a re-run checks only what changed, from a clone in any folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/test}"
if [ ! -f "$build/compile_commands.json" ]; then
    echo "tidy: no compile_commands.json in $build (configure the build first)" >&2
    exit 2
fi
# GCC-only warning flags in the compile commands are not clang-tidy's business.
checks="-clang-analyzer-*"
if [ "${TIDY_ANALYZER:-0}" = "1" ]; then
    checks=""
fi
exec python3 - "$root" "$build" "$checks" "${TIDY_CACHE-${XDG_CACHE_HOME:-$HOME/.cache}/tidemoor-tidy}" \
    "${TIDEMOOR_JOBS:-$(nproc)}" <<'PY'
import concurrent.futures, hashlib, json, os, re, shlex, subprocess, sys

root, build, checks, cache, jobs = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])
finding = re.compile(r"^/.*: (error|warning): ")
tidy = ["clang-tidy-16", "-p", build, "--quiet", "--checks=" + checks, "--extra-arg=-Wno-unknown-warning-option"]

with open(os.path.join(build, "compile_commands.json")) as f:
    commands = {os.path.realpath(e["file"]): e for e in json.load(f)}
files = sorted(os.path.join(d, n) for d, _, names in os.walk(os.path.join(root, "src")) for n in names
               if n.endswith(".cpp"))

common = hashlib.sha256()
common.update(subprocess.run(["clang-tidy-16", "--version"], capture_output=True, text=True).stdout.encode())
with open(os.path.join(root, ".clang-tidy"), "rb") as f:
    common.update(f.read())
common.update(repr(tidy[3:]).encode())


def relative(text):
    return text.replace(root + "/", "./").replace(root, ".")


def key(path):
    """The hash of what clang-tidy would see in this file, or None when it cannot be told."""
    entry = commands.get(os.path.realpath(path))
    if entry is None:
        return None
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    if os.path.basename(args[0]) == "ccache":
        args = args[1:]
    kept, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif a not in ("-c", "-MD", "-MMD"):
            kept.append(a)
    # -C keeps the comments, so a NOLINT that comes or goes changes the key.
    pre = subprocess.run(kept + ["-E", "-C"], cwd=entry["directory"], capture_output=True)
    if pre.returncode != 0:
        return None
    h = common.copy()
    h.update(relative(" ".join(kept)).encode())
    h.update(relative(pre.stdout.decode("utf-8", "replace")).encode())
    return h.hexdigest()


def check(path):
    k = key(path) if cache else None
    if k is not None and os.path.exists(os.path.join(cache, k)):
        return path, True, ""
    run = subprocess.run(tidy + [path], capture_output=True, text=True)
    lines = [l for l in run.stdout.splitlines() if finding.match(l)]
    if lines or run.returncode != 0:
        return path, False, "\n".join(lines) if lines else run.stdout + run.stderr
    if k is not None:
        os.makedirs(cache, exist_ok=True)
        open(os.path.join(cache, k), "w").close()
    return path, False, None


failed, reused = [], 0
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    for path, hit, problem in pool.map(check, files):
        reused += hit
        if problem:
            failed.append((path, problem))
if failed:
    found = sorted({l for _, p in failed for l in p.splitlines() if finding.match(l)})
    print("\n".join(found))
    for path, p in failed:
        if not any(finding.match(l) for l in p.splitlines()):
            print(f"tidy: clang-tidy failed on {path}:\n{p}")
    print(f"tidy: {len(found)} findings in {len(failed)} files", file=sys.stderr)
    sys.exit(1)
print(f"tidy: no findings ({len(files) - reused} files checked, {reused} unchanged since they passed)")
PY
