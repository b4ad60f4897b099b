#!/usr/bin/env python3
"""Writes the game's sounds and music as small OGG files under assets/audio/.

Every sound is synthesised here from a few simple voices (soft bells, plucks, filtered noise),
so the set can be tuned and made again: `python3 scripts/make-sounds.py` (needs sox with OGG
support; each conversion runs under a time limit). Output is deterministic.
"""
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "audio")


def note(name):
    """Frequency of a note such as "C5" or "F#4"."""
    names = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}
    pitch, octave = name[:-1], int(name[-1])
    semitone = names[pitch] + 12 * (octave + 1)
    return 440.0 * 2 ** ((semitone - 69) / 12)


def empty(seconds):
    return [0.0] * int(seconds * RATE)


def add(buffer, samples, at, gain=1.0, wrap=False):
    start = int(at * RATE)
    for i, value in enumerate(samples):
        j = start + i
        if wrap:
            j %= len(buffer)
        elif j >= len(buffer):
            break
        buffer[j] += value * gain


def bell(freq, seconds, decay=6.0, attack=0.006, brightness=0.35):
    """A soft bell: a sine with a touch of its octave and twelfth, quick attack, smooth decay."""
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-decay * t)
        s = math.sin(2 * math.pi * freq * t)
        s += brightness * math.sin(2 * math.pi * 2 * freq * t) * math.exp(-decay * t)
        s += 0.12 * brightness * math.sin(2 * math.pi * 3 * freq * t) * math.exp(-2 * decay * t)
        out.append(s * env)
    return out


def pluck(freq, seconds, damping=0.996, seed=1):
    """A plucked string (Karplus-Strong), softened by averaging."""
    rng = random.Random(seed)
    period = max(2, int(RATE / freq))
    ring = [rng.uniform(-1, 1) for _ in range(period)]
    out = []
    for i in range(int(seconds * RATE)):
        j = i % period
        value = ring[j]
        ring[j] = damping * 0.5 * (ring[j] + ring[(j + 1) % period])
        out.append(value)
    attack = int(0.004 * RATE)
    for i in range(min(attack, len(out))):
        out[i] *= i / attack
    return out


def sweep(start, end, seconds, decay=3.0, attack=0.01):
    out = []
    phase = 0.0
    n = int(seconds * RATE)
    for i in range(n):
        t = i / RATE
        f = start * (end / start) ** (i / n)
        phase += 2 * math.pi * f / RATE
        env = min(1.0, t / attack) * math.exp(-decay * t)
        out.append((math.sin(phase) + 0.2 * math.sin(2 * phase)) * env)
    return out


def noise(seconds, cutoff=0.08, decay=8.0, attack=0.01, seed=7):
    """Low-passed noise: splashes and soft whooshes."""
    rng = random.Random(seed)
    out = []
    state = 0.0
    for i in range(int(seconds * RATE)):
        t = i / RATE
        state += cutoff * (rng.uniform(-1, 1) - state)
        env = min(1.0, t / attack) * math.exp(-decay * t)
        out.append(state * env * 4)
    return out


def fade_out(buffer, seconds):
    n = min(len(buffer), int(seconds * RATE))
    for i in range(n):
        buffer[len(buffer) - n + i] *= 1 - i / n
    return buffer


def normalise(buffer, peak):
    top = max(1e-9, max(abs(v) for v in buffer))
    return [v * peak / top for v in buffer]


def write(name, buffer, peak=0.7, quality=3):
    buffer = normalise(buffer, peak)
    os.makedirs(ROOT, exist_ok=True)
    with tempfile.TemporaryDirectory() as folder:
        wav = os.path.join(folder, name + ".wav")
        with wave.open(wav, "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, v)) * 32767)) for v in buffer))
        target = os.path.join(ROOT, name + ".ogg")
        subprocess.run(["timeout", "60", "sox", wav, "-C", str(quality), target], check=True)
    print("wrote", os.path.relpath(target), f"{len(buffer) / RATE:.2f} s")


def chime(notes, step, seconds, decay=7.0, brightness=0.35):
    buffer = empty(seconds)
    for i, name in enumerate(notes):
        add(buffer, bell(note(name), seconds - i * step, decay, brightness=brightness), i * step, 0.8)
    return fade_out(buffer, 0.05)


def effects():
    write("Coin", chime(["E6", "B6"], 0.06, 0.32, decay=11))
    write("Gems", chime(["G6", "D7", "G7"], 0.05, 0.4, decay=10, brightness=0.5))
    write("Upgrade", chime(["C5", "E5", "G5"], 0.05, 0.36, decay=9))
    write("LevelMultiplier", chime(["C5", "G5", "C6", "E6"], 0.05, 0.45, decay=8))
    write("Expansion", chime(["G4", "C5", "E5", "G5", "C6"], 0.06, 0.5, decay=7))
    write("RewardShown", chime(["C5", "E5", "G5", "C6", "E6"], 0.07, 0.5, decay=6))
    write("MissionComplete", chime(["G5", "C6", "E6", "G6"], 0.08, 0.48, decay=7))
    write("Purchase", chime(["D5", "F#5", "A5", "D6"], 0.06, 0.45, decay=7))
    write("BagOpen", chime(["A5", "C#6", "E6"], 0.05, 0.4, decay=8))
    write("TemporaryBoost", sweep(330, 990, 0.45, decay=4.0))
    write("ImprovementUp", chime(["F5", "A5", "C6"], 0.05, 0.38, decay=9))
    write("ImprovementMaxed", chime(["F5", "A5", "C6", "F6"], 0.06, 0.48, decay=7))

    spin = empty(0.45)
    for i in range(7):
        add(spin, pluck(note("E6") * (1 + 0.03 * i), 0.08, damping=0.98, seed=i), i * 0.05, 0.6)
    write("SpinWheel", fade_out(spin, 0.05))

    write("Button", fade_out(pluck(note("C6"), 0.12, damping=0.97), 0.03), peak=0.55)
    write("Switch", fade_out(pluck(note("G5"), 0.1, damping=0.96, seed=3), 0.03), peak=0.5)
    write("Tab", fade_out(pluck(note("E5"), 0.1, damping=0.96, seed=5), 0.03), peak=0.5)
    write("Close", chime(["G5", "C5"], 0.05, 0.22, decay=14), peak=0.55)

    opening = empty(0.3)
    add(opening, noise(0.25, cutoff=0.05, decay=10, attack=0.04), 0, 0.5)
    add(opening, bell(note("C6"), 0.25, decay=12), 0.05, 0.6)
    write("PanelOpen", fade_out(opening, 0.05), peak=0.55)
    closing = empty(0.28)
    add(closing, noise(0.25, cutoff=0.05, decay=12, attack=0.02, seed=9), 0, 0.5)
    add(closing, bell(note("G5"), 0.22, decay=14), 0.04, 0.6)
    write("PanelClose", fade_out(closing, 0.05), peak=0.55)

    # A gentle "uh-oh": two soft low notes falling, no harsh buzz.
    write("Warning", chime(["E4", "C4"], 0.12, 0.4, decay=9, brightness=0.15), peak=0.6)
    write("BagAppear", fade_out(sweep(440, 880, 0.35, decay=6.0), 0.05))

    # Fishing.
    write("LaunchHook", fade_out(sweep(900, 300, 0.4, decay=3.5), 0.05), peak=0.5)
    splash = noise(0.45, cutoff=0.12, decay=7, attack=0.005, seed=11)
    write("HookEntersSea", fade_out(splash, 0.05), peak=0.6)
    write("HookFish", chime(["A5", "E6"], 0.04, 0.3, decay=12))
    reel = empty(1.0)
    for i in range(20):
        add(reel, pluck(2200 + 40 * (i % 2), 0.03, damping=0.9, seed=i), i * 0.05, 0.4, wrap=True)
    write("ReelHook", reel, peak=0.35)


def music(name, chords, bar, bass_octave, voice, seed):
    """A loop of one bar per chord: an arpeggio, a soft bass and a pad; tails wrap to the start."""
    buffer = empty(bar * len(chords))
    rng = random.Random(seed)
    eighth = bar / 8
    for c, chord in enumerate(chords):
        start = c * bar
        add(buffer, bell(note(chord[0] + str(bass_octave)), bar * 0.9, decay=2.0, brightness=0.1), start, 0.5, True)
        add(buffer, bell(note(chord[0] + str(bass_octave)), bar * 0.45, decay=3.0, brightness=0.1), start + bar / 2, 0.35,
            True)
        for tone in chord:
            add(buffer, bell(note(tone + "4"), bar, decay=1.2, attack=0.25, brightness=0.05), start, 0.12, True)
        pattern = [0, 1, 2, 1, 0, 2, 1, 2]
        for k, index in enumerate(pattern):
            tone = chord[index] + ("5" if k % 4 != 3 else "6")
            length = eighth * 3
            sample = voice(note(tone), length, rng.randint(0, 999))
            add(buffer, sample, start + k * eighth, 0.35 if k % 2 == 0 else 0.25, True)
    write(name, buffer, peak=0.6, quality=2)


def main():
    effects()
    music("TowerMusic", [["C", "E", "G"], ["A", "C", "E"], ["F", "A", "C"], ["G", "B", "D"]], 2.4, 2,
          lambda f, s, seed: bell(f, s, decay=4.5, brightness=0.3), seed=1)
    music("FishingMusic", [["D", "F", "A"], ["A#", "D", "F"], ["F", "A", "C"], ["C", "E", "G"]], 2.8, 2,
          lambda f, s, seed: pluck(f, s, damping=0.993, seed=seed), seed=2)


if __name__ == "__main__":
    sys.exit(main())
