#!/usr/bin/env python3
"""Measures what the game's window costs: the loading screen, the empty main scene and the main
scene with the ten floors owned (a tower saved by `IdleFrameBench --write-tower`, when that
benchmark is built) against a bare SDL frame (clear and present) of the same size, all at the
60 fps cap. For each it reads /proc while the program runs: CPU of the main thread and of the
whole process (every thread, including the GL driver's), the number of threads, and resident
memory (now and peak). `--rounds N` measures every row N times in turns and prints the medians,
so that a busy machine moves every row alike.

Run it in a desktop session or through scripts/measure-window.sh, which starts a virtual X
server when there is no display."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(stat_path):
    """CPU time from a stat file (in clock ticks): the whole process's from /proc/PID/stat."""
    with open(stat_path) as f:
        text = f.read()
    # The command name may hold spaces; the fields after it are fixed.
    fields = text[text.rindex(")") + 2:].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def thread_seconds(pid):
    """The main thread's CPU time, in nanoseconds from schedstat where the kernel keeps it (a
    tick is 10 ms, a large part of a frame costing a few percent of a core)."""
    try:
        with open(f"/proc/{pid}/task/{pid}/schedstat") as f:
            return int(f.read().split()[0]) / 1e9
    except (OSError, ValueError, IndexError):
        return cpu_seconds(f"/proc/{pid}/task/{pid}/stat")


def status_kb(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def measure(name, command, marker, settle, seconds):
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    seen = threading.Event()

    def read():
        for line in process.stdout:
            if marker in line:
                seen.set()
        seen.set()

    threading.Thread(target=read, daemon=True).start()
    if not seen.wait(120) or process.poll() is not None:
        process.kill()
        sys.exit(f"{name}: '{marker}' never came (exit {process.poll()})")
    time.sleep(settle)
    pid = process.pid
    try:
        wall0 = time.monotonic()
        main0 = thread_seconds(pid)
        all0 = cpu_seconds(f"/proc/{pid}/stat")
        time.sleep(seconds)
        wall = time.monotonic() - wall0
        main = thread_seconds(pid) - main0
        whole = cpu_seconds(f"/proc/{pid}/stat") - all0
        threads = len(os.listdir(f"/proc/{pid}/task"))
        rss = status_kb(pid, "VmRSS")
        peak = status_kb(pid, "VmHWM")
    except FileNotFoundError:
        sys.exit(f"{name}: the program ended before the measurement did")
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
    return {
        "name": name,
        "main": 100.0 * main / wall,
        "process": 100.0 * whole / wall,
        "threads": threads,
        "rss": rss / 1024.0,
        "peak": peak / 1024.0,
    }


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(root, "build", "release"))
    parser.add_argument("--seconds", type=float, default=10.0, help="length of each measurement")
    parser.add_argument("--settle", type=float, default=2.0, help="wait after the marker before measuring")
    parser.add_argument("--rounds", type=int, default=1,
                        help="measure every row this many times in turns and print the medians")
    parser.add_argument("--tower-writer", default=None,
                        help="IdleFrameBench that writes the ten-floor tower (default: in --build, else build/rel)")
    args = parser.parse_args()
    writers = [args.tower_writer] if args.tower_writer else [
        os.path.join(args.build, "bench", "IdleFrameBench"), os.path.join(root, "build", "rel", "bench", "IdleFrameBench")]
    writer = next((w for w in writers if os.access(w, os.X_OK)), None)
    tool = os.path.join(args.build, "src", "app", "tidemoor-window-cost")
    game = os.path.join(args.build, "src", "app", "tidemoor")
    run = args.settle + args.seconds + 5
    rows = {}
    with tempfile.TemporaryDirectory(prefix="tidemoor-measure-") as work:
        tower = None
        if writer is None:
            print("(no IdleFrameBench built: the ten-floor tower is left out)")
        else:
            tower = os.path.join(work, "tower")
            subprocess.run([writer, "--write-tower", tower], check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, env=dict(os.environ, SDL_VIDEODRIVER="dummy",
                                                               SDL_AUDIODRIVER="dummy"))

        def fresh(name, source=None):
            folder = os.path.join(work, name)
            shutil.rmtree(folder, ignore_errors=True)
            if source is None:
                os.makedirs(folder)
            else:
                shutil.copytree(source, folder)
            return folder

        for _ in range(max(1, args.rounds)):
            measured = [
                measure("bare SDL frame", [tool, "bare", str(run)], "ready", args.settle, args.seconds),
                measure("loading screen", [tool, "loading", str(run), os.path.join(root, "assets")], "ready",
                        args.settle, args.seconds),
                measure("empty main scene", [game, "--data-dir", fresh("empty")], "Scene Main is active",
                        args.settle, args.seconds),
            ]
            if tower is not None:
                measured.append(measure("ten owned floors", [game, "--data-dir", fresh("data", tower)],
                                        "Scene Main is active", args.settle, args.seconds))
            bare = measured[0]["main"]
            for r in measured:
                r["ratio"] = r["main"] / bare if bare > 0 else float("nan")
                rows.setdefault(r["name"], []).append(r)
    print(f"{'':18} {'main thread':>12} {'vs bare':>8} {'process':>9} {'threads':>8} {'RSS MB':>7} {'peak MB':>8}")
    for name, runs in rows.items():
        def median(key):
            return statistics.median(r[key] for r in runs)
        print(f"{name:18} {median('main'):11.2f}% {median('ratio'):7.2f}x {median('process'):8.1f}% "
              f"{int(median('threads')):8d} {median('rss'):7.1f} {median('peak'):8.1f}")
    if args.rounds > 1:
        for name, runs in rows.items():
            print(f"{name:18} vs bare by round: " + " ".join(f"{r['ratio']:.2f}x" for r in runs))
    print(f"(CPU in % of one core over {args.seconds:.0f} s after {args.settle:.0f} s of settling, the median of "
          f"{max(1, args.rounds)} round(s), each row against the bare frame of its own round; read from "
          "/proc/PID/task/PID/schedstat and /proc/PID/stat; memory from /proc/PID/status)")

if __name__ == "__main__":
    main()
