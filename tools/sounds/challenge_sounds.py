#!/usr/bin/env python3
"""Synthesises the Don't Drop sounds into assets/Audio (16-bit PCM mono WAV, 44.1 kHz).

    python3 tools/sounds/challenge_sounds.py [--out DIR]

Only the standard library is used, so the clips can be made again on any machine. The pop of a
removed object is the shared "pop.wav" of tools/sfxgen.
"""
import argparse
import math
import os
import random
import struct
import wave

RATE = 44100


def envelope(t, attack, decay):
    """A quick rise, then an exponential fall (seconds)."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def render(seconds, voice):
    return [voice(i / RATE) for i in range(int(seconds * RATE))]


def land_upright(t):
    # A soft wooden thud as the frog settles on the board, with a small happy "boing" on top.
    thud = math.sin(2 * math.pi * (140 - 60 * t) * t) * envelope(t, 0.004, 0.06)
    boing_freq = 520 + 260 * math.sin(2 * math.pi * 7 * t) * math.exp(-t * 8)
    boing = 0.35 * math.sin(2 * math.pi * boing_freq * t) * envelope(max(0.0, t - 0.03), 0.01, 0.12) * (t > 0.03)
    return 0.9 * thud + boing


_noise = random.Random(7)


def lid_off(t):
    # The lid clatters off: a metallic ring with a few bright partials and a noisy scrape.
    ring = sum(a * math.sin(2 * math.pi * f * t) for f, a in ((930, 0.5), (1470, 0.3), (2210, 0.2)))
    ring *= envelope(t, 0.002, 0.18)
    scrape = (_noise.random() * 2 - 1) * 0.25 * envelope(t, 0.001, 0.05)
    # A second, quieter bounce of the lid on the board.
    bounce_t = t - 0.22
    bounce = 0.0
    if bounce_t > 0:
        bounce = 0.4 * sum(a * math.sin(2 * math.pi * f * bounce_t) for f, a in ((880, 0.6), (1400, 0.4)))
        bounce *= envelope(bounce_t, 0.002, 0.08)
    return ring + scrape + bounce


def countdown_tick(t):
    # A short clock tick: a sharp click into a clear, short tone.
    click = math.sin(2 * math.pi * 2400 * t) * envelope(t, 0.0005, 0.006)
    tone = 0.6 * math.sin(2 * math.pi * 1180 * t) * envelope(t, 0.002, 0.05)
    return 0.7 * click + tone


CLIPS = {
    "land_upright": (0.45, land_upright),
    "lid_off": (0.5, lid_off),
    "countdown_tick": (0.15, countdown_tick),
}


def write(path, samples, peak=0.8):
    top = max(1e-9, max(abs(s) for s in samples))
    scale = peak / top
    # A 3 ms fade at the end so no clip stops with a click.
    fade = int(0.003 * RATE)
    for i in range(1, fade + 1):
        samples[-i] *= i / fade
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * scale)) * 32767)) for s in samples))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "Audio"))
    args = parser.parse_args()
    for name, (seconds, voice) in CLIPS.items():
        path = os.path.join(args.out, name + ".wav")
        write(path, render(seconds, voice))
        print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
