#!/usr/bin/env python3
"""Synthesises Torvane's first set of sound clips into content/audio/ (16-bit mono PCM WAV).

Every clip is made from sines, noise and envelopes, with a fixed seed, so running this again
writes the same files. Usage: tools/synth_audio.py [content-dir]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
MUSIC_RATE = 11025


def write(path, samples, rate=RATE):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.85 * 32767 / peak
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(s * scale)) for s in samples))


def env(t, attack, decay):
    return min(1.0, t / attack) * math.exp(-t / decay) if attack > 0 else math.exp(-t / decay)


def noise_burst(seconds, decay, rng, lowpass=0.0, body=0.0, body_hz=90):
    out, last = [], 0.0
    for i in range(int(seconds * RATE)):
        t = i / RATE
        n = rng.uniform(-1, 1)
        last = last * lowpass + n * (1 - lowpass)
        thump = body * math.sin(2 * math.pi * body_hz * t * (1 - 0.5 * t / seconds))
        out.append((last + thump) * env(t, 0.001, decay))
    return out


def tone(seconds, hz, decay=0.2, attack=0.002, slide=0.0, shape="sine"):
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        f = hz * (1 + slide * t)
        phase = 2 * math.pi * f * t
        v = math.sin(phase) if shape == "sine" else (1 if math.sin(phase) > 0 else -1) * 0.5
        out.append(v * env(t, attack, decay))
    return out


NOTE = {n: 440 * 2 ** ((i - 9) / 12) for i, n in enumerate(["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def hz(name, octave):
    return NOTE[name] * 2 ** (octave - 4)


def music(bars, bpm, rng, lead_scale, bass_line, mood=1.0):
    """A simple loop: a bass note per beat, a lead arpeggio on eighths, a noise hat."""
    beat = 60.0 / bpm
    total = int(bars * 4 * beat * MUSIC_RATE)
    out = [0.0] * total
    for b in range(bars * 4):
        start = int(b * beat * MUSIC_RATE)
        bass = hz(*bass_line[(b // 4) % len(bass_line)])
        for i in range(int(beat * MUSIC_RATE)):
            if start + i < total:
                t = i / MUSIC_RATE
                out[start + i] += 0.5 * math.sin(2 * math.pi * bass * t) * math.exp(-t / (beat * 0.8))
        for e in range(2):
            s = start + int(e * beat / 2 * MUSIC_RATE)
            note = hz(*lead_scale[rng.randrange(len(lead_scale))])
            for i in range(int(beat / 2 * MUSIC_RATE)):
                if s + i < total:
                    t = i / MUSIC_RATE
                    out[s + i] += 0.22 * mood * math.sin(2 * math.pi * note * t) * math.exp(-t / 0.12)
            for i in range(int(0.03 * MUSIC_RATE)):
                if s + i < total:
                    out[s + i] += 0.05 * rng.uniform(-1, 1) * (1 - i / (0.03 * MUSIC_RATE))
    return out


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    audio = os.path.join(content, "audio")
    rng = random.Random(7)
    write(f"{audio}/ui/click.wav", tone(0.06, 1800, decay=0.015))
    write(f"{audio}/ui/reward.wav", tone(0.12, 880, 0.08) + tone(0.12, 1175, 0.08) + tone(0.3, 1568, 0.15))
    write(f"{audio}/ui/alarm.wav", (tone(0.25, 740, 0.2, shape="square") + [0.0] * int(0.25 * RATE)) * 2)
    write(f"{audio}/weapons/pistol.wav", noise_burst(0.25, 0.05, rng, lowpass=0.3, body=0.6))
    write(f"{audio}/weapons/rifle.wav", noise_burst(0.2, 0.035, rng, lowpass=0.2, body=0.5, body_hz=120))
    write(f"{audio}/weapons/shotgun.wav", noise_burst(0.45, 0.12, rng, lowpass=0.55, body=0.9, body_hz=70))
    write(f"{audio}/weapons/sniper.wav", noise_burst(0.7, 0.18, rng, lowpass=0.4, body=1.0, body_hz=60))
    write(f"{audio}/weapons/bow.wav", tone(0.2, 220, 0.06, slide=-1.5))
    write(f"{audio}/weapons/reload.wav", tone(0.05, 2400, 0.01) + [0.0] * int(0.1 * RATE) + tone(0.05, 1600, 0.01))
    write(f"{audio}/weapons/empty.wav", tone(0.04, 3000, 0.008))
    write(f"{audio}/world/explosion.wav", noise_burst(1.4, 0.45, rng, lowpass=0.85, body=1.2, body_hz=45))
    write(f"{audio}/world/ricochet.wav", tone(0.35, 2600, 0.12, slide=-1.2))
    write(f"{audio}/world/pickup.wav", tone(0.08, 660, 0.05) + tone(0.14, 990, 0.08))
    write(f"{audio}/world/beep.wav", tone(0.1, 1320, 0.05, shape="square"))
    minor = [("A", 4), ("C", 5), ("D", 5), ("E", 5), ("G", 5)]
    major = [("C", 5), ("D", 5), ("E", 5), ("G", 5), ("A", 5)]
    write(f"{audio}/music/menu.wav", music(4, 96, rng, major, [("C", 2), ("A", 1), ("F", 1), ("G", 1)], 0.9), MUSIC_RATE)
    write(f"{audio}/music/gameplay1.wav", music(4, 128, rng, minor, [("A", 1), ("A", 1), ("F", 1), ("G", 1)]), MUSIC_RATE)
    write(f"{audio}/music/gameplay2.wav", music(4, 140, rng, minor, [("D", 2), ("C", 2), ("A#", 1), ("A", 1)]), MUSIC_RATE)
    write(f"{audio}/music/level_complete.wav", music(2, 110, rng, major, [("C", 2), ("G", 1)], 1.2), MUSIC_RATE)
    write(f"{audio}/music/level_fail.wav", music(2, 70, rng, minor, [("A", 1), ("E", 1)], 0.7), MUSIC_RATE)


if __name__ == "__main__":
    main()
