#!/usr/bin/env python3
"""Measures how long the game takes to start: the frames until the tower's scene is active in a
headless run, and the seconds from launching the window until the tower is drawn in it, for a new
player (an empty data folder) and for a player coming back (the folder that start left).

The game logs "Start-up done: ... shown after N frames" once the
frame that first shows the scene has been drawn; the window's figure is the time from starting
the process to reading that line, so it includes the dynamic loader and everything before the
engine. Each window start runs alone, one after the other; the median of the runs is reported.

Run it in a desktop session or through scripts/measure-startup.sh, which starts a virtual X
server when there is no display."""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import threading
import time

LINE = re.compile(r"Start-up done: (\S+) shown after (\d+) frames")


def start(command, timeout):
    """Starts `command`, waits for the start-up line and stops the game; answers (seconds from
    launch to the line, frames)."""
    launched = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    found = None
    # A game that never gets there is stopped, so the measurement ends.
    watchdog = threading.Timer(timeout, process.kill)
    watchdog.start()
    try:
        for line in process.stderr:
            match = LINE.search(line)
            if match:
                found = (time.monotonic() - launched, int(match.group(2)))
                break
    finally:
        watchdog.cancel()
        if process.poll() is None:
            process.terminate()
        try:
            # The quit saves; drain what it logs so that it never blocks on a full pipe.
            process.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            process.kill()
            process.communicate()
    if found is None:
        sys.exit(f"no start-up line from {' '.join(command)} (exit {process.returncode})")
    return found


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(root, "build", "release"))
    parser.add_argument("--runs", type=int, default=5, help="window starts of each kind")
    parser.add_argument("--headless-only", action="store_true", help="count the headless frames only")
    args = parser.parse_args()
    game = os.path.join(args.build, "src", "app", "tidemoor")
    assets = os.path.join(root, "assets")

    with tempfile.TemporaryDirectory(prefix="tidemoor-startup-") as scratch:
        headless = os.path.join(scratch, "headless")
        _, frames = start([game, "--headless", "--run-for", "5", "--data-dir", headless, "--assets", assets], 60)
        print(f"headless: the tower's scene is active after {frames} frames")
        if args.headless_only:
            return
        fresh, back = [], []
        for run in range(args.runs):
            data = os.path.join(scratch, f"window-{run}")
            fresh.append(start([game, "--data-dir", data, "--assets", assets], 60))
            back.append(start([game, "--data-dir", data, "--assets", assets], 60))

    print(f"window, {args.runs} starts of each kind (median, min-max):")
    for name, runs in (("new player", fresh), ("coming back", back)):
        seconds = [r[0] for r in runs]
        print(f"  {name:12} tower drawn {statistics.median(seconds):.3f} s ({min(seconds):.3f}-{max(seconds):.3f}), "
              f"after {statistics.median([r[1] for r in runs]):.0f} frames")


if __name__ == "__main__":
    main()
