"""Synthesises the sound effects of the endless challenges into assets/Audio (16-bit PCM mono,
44.1 kHz): a catch, a miss, the frog's jump, an upright landing and the lid falling off.
Run it again after changing a recipe."""
import math
import random
import struct
import wave
from pathlib import Path

RATE = 44100
OUT = Path(__file__).resolve().parents[1] / "assets" / "Audio"


def envelope(t, length, attack=0.005, release=0.08):
    if t < attack:
        return t / attack
    left = length - t
    return max(0.0, min(1.0, left / release))


def tone(freq_at, length, volume=0.5, shape=math.sin, **env):
    """A tone whose frequency follows freq_at(t) (Hz), phase-continuous."""
    out, phase = [], 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        phase += 2 * math.pi * freq_at(t) / RATE
        out.append(volume * envelope(t, length, **env) * shape(phase))
    return out


def noise(length, volume=0.3, lowpass=0.2, seed=1, **env):
    rng = random.Random(seed)
    out, y = [], 0.0
    for i in range(int(length * RATE)):
        y += lowpass * (rng.uniform(-1, 1) - y)
        out.append(volume * envelope(i / RATE, length, **env) * y)
    return out


def mix(*parts, offsets=None):
    offsets = offsets or [0.0] * len(parts)
    n = max(int(o * RATE) + len(p) for p, o in zip(parts, offsets))
    out = [0.0] * n
    for p, o in zip(parts, offsets):
        start = int(o * RATE)
        for i, v in enumerate(p):
            out[start + i] += v
    return out


def write(name, samples):
    peak = max(1e-6, max(abs(s) for s in samples))
    scale = min(1.0, 0.9 / peak)
    with wave.open(str(OUT / (name + ".wav")), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * scale)) * 32767)) for s in samples))


def main():
    # A bright gulp: a quick upward chirp and a sparkle on top.
    write("catch", mix(tone(lambda t: 500 + 2400 * t, 0.12, 0.6, release=0.05),
                       tone(lambda t: 1760, 0.15, 0.25, release=0.12), offsets=[0.0, 0.06]))
    # A dull splat and a falling blip: the candy hit the ground.
    write("miss", mix(noise(0.18, 0.5, 0.08, release=0.14),
                      tone(lambda t: 420 - 900 * t, 0.3, 0.45, release=0.2), offsets=[0.0, 0.03]))
    # A springy boing upwards.
    write("jump", tone(lambda t: 220 + 600 * t + 40 * math.sin(2 * math.pi * 18 * t), 0.28, 0.55, release=0.12))
    # A soft thud and a happy two-note ping.
    write("land", mix(noise(0.08, 0.5, 0.05, release=0.06), tone(lambda t: 988, 0.12, 0.3, release=0.08),
                      tone(lambda t: 1319, 0.2, 0.3, release=0.15), offsets=[0.0, 0.04, 0.12]))
    # A plastic clatter of the lid tumbling away.
    write("lid_off", mix(*[tone(lambda t, f=f: f, 0.06, 0.35, shape=lambda p: 1.0 if math.sin(p) > 0 else -1.0, release=0.05)
                           for f in (880, 660, 740, 520)],
                         noise(0.3, 0.2, 0.3, seed=3, release=0.25), offsets=[0.0, 0.08, 0.15, 0.24, 0.0]))


if __name__ == "__main__":
    main()
