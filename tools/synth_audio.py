#!/usr/bin/env python3
"""Synthesises Torvane's sound clips into content/audio/ (16-bit mono PCM WAV): the interface,
every weapon, the world (explosions, footsteps per surface, ambience per kind of level), the player's
hurt sounds, hit and kill confirmations and the soldiers' voice barks.

Every clip is made from sines, noise, envelopes and (for voices) a small formant synthesiser, with
fixed seeds, so running this again writes the same files. Usage: tools/synth_audio.py [content-dir]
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


def filtered_noise(seconds, rng, lowpass, rate=RATE):
    out, last = [], 0.0
    for _ in range(int(seconds * rate)):
        last = last * lowpass + rng.uniform(-1, 1) * (1 - lowpass)
        out.append(last)
    return out


def mix(*tracks):
    length = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(length)]


def gain(samples, g):
    return [v * g for v in samples]


def swish(seconds, rng, rise=0.5):
    """Air moved fast: noise whose brightness swells and falls (a knife, a throw, a punch)."""
    out, last = [], 0.0
    n = int(seconds * RATE)
    for i in range(n):
        t = i / n
        shape = math.sin(math.pi * min(1.0, t / rise if t < rise else 1 - (t - rise) / (1 - rise) * 0.999))
        lp = 0.92 - 0.5 * shape
        last = last * lp + rng.uniform(-1, 1) * (1 - lp)
        out.append(last * shape)
    return out


def footstep(rng, lowpass, body_hz, decay, crunch):
    """A heel then a toe: two short knocks with the surface's grit."""
    def knock(strength):
        out, last = [], 0.0
        for i in range(int(0.09 * RATE)):
            t = i / RATE
            last = last * lowpass + rng.uniform(-1, 1) * (1 - lowpass)
            out.append(strength * (last * crunch + 0.7 * math.sin(2 * math.pi * body_hz * t)) * env(t, 0.002, decay))
        return out
    return knock(1.0) + [0.0] * int(0.035 * RATE) + knock(0.6)


def voice(syllables, rng, pitch=120, rate=RATE):
    """Speech-like barks: a buzzing glottal pulse through two formant resonators per vowel.
    `syllables`: (vowel, seconds, pitch factor) with vowels a, e, i, o, u, or "-" for a stop."""
    formants = {"a": (750, 1200), "e": (500, 1850), "i": (300, 2250), "o": (500, 900), "u": (350, 800)}
    out = []
    y = [[0.0, 0.0], [0.0, 0.0]]
    phase = 0.0
    for vowel, seconds, factor in syllables:
        n = int(seconds * rate)
        if vowel == "-":
            out += [rng.uniform(-0.15, 0.15) * math.exp(-i / (0.01 * rate)) for i in range(n)]
            continue
        f1, f2 = formants[vowel]
        coeffs = []
        for f, bw in ((f1, 90), (f2, 120)):
            r = math.exp(-math.pi * bw / rate)
            coeffs.append((2 * r * math.cos(2 * math.pi * f / rate), -r * r))
        for i in range(n):
            t = i / n
            f0 = pitch * factor * (1.1 - 0.2 * t)
            phase += f0 / rate
            pulse = 1.0 if phase % 1.0 < 0.08 else 0.0
            excite = pulse + rng.uniform(-0.05, 0.05)
            sample = 0.0
            for k, (a1, a2) in enumerate(coeffs):
                v = excite + a1 * y[k][0] + a2 * y[k][1]
                y[k][1], y[k][0] = y[k][0], v
                sample += v * (1.0 if k == 0 else 0.6)
            edge = min(1.0, i / (0.015 * rate), (n - i) / (0.02 * rate))
            out.append(sample * edge)
    return out


def ambience(seconds, rng, kind):
    """Loops for the levels' backgrounds, at the music rate (quiet, so small)."""
    r = MUSIC_RATE
    n = int(seconds * r)
    wind = filtered_noise(seconds, rng, 0.985, r)
    gust = [0.6 + 0.4 * math.sin(2 * math.pi * i / n * 2) * math.sin(2 * math.pi * i / n * 3 + 1) for i in range(n)]
    out = [w * g for w, g in zip(wind, gust)]
    if kind == "countryside":
        for _ in range(9):  # birds: quick falling chirps
            start = rng.randrange(0, n - r // 2)
            base = rng.uniform(2400, 3600)
            for c in range(rng.randrange(2, 4)):
                at = start + c * int(0.09 * r)
                for i in range(int(0.06 * r)):
                    if at + i < n:
                        t = i / r
                        out[at + i] += 0.12 * math.sin(2 * math.pi * base * (1 - 3 * t) * t) * math.exp(-t / 0.03)
    elif kind == "town":
        hum = [0.25 * math.sin(2 * math.pi * 55 * i / r) + 0.15 * math.sin(2 * math.pi * 82 * i / r) for i in range(n)]
        out = [a * 0.6 + b for a, b in zip(out, hum)]
        at = rng.randrange(n // 4, n // 2)
        for i in range(int(0.5 * r)):  # a distant horn
            t = i / r
            out[at + i] += 0.08 * (1 if math.sin(2 * math.pi * 392 * t) > 0 else -1) * min(1, t * 20) * min(1, (0.5 - t) * 20)
    # Seamless loop: cross-fade the last half second into the start.
    fade = int(0.5 * r)
    for i in range(fade):
        w = i / fade
        out[i] = out[i] * w + out[n - fade + i] * (1 - w)
    return out[: n - fade]


def engine_loop(seconds, rng, hz_base, rough=0.3, buzz=0.0):
    """A motor running steadily, looped: a low fundamental with its firing harmonics, a little noisy
    rumble and, for rotors, a buzz. Whole cycles only, so the loop closes without a click."""
    n = int(seconds * RATE)
    cycles = max(1, round(hz_base * seconds))
    f = cycles / seconds
    out, last = [], 0.0
    for i in range(n):
        t = i / RATE
        last = last * 0.96 + rng.uniform(-1, 1) * 0.04
        v = (math.sin(2 * math.pi * f * t) + 0.5 * math.sin(4 * math.pi * f * t) + 0.25 * math.sin(6 * math.pi * f * t)
             + rough * last * 8 + buzz * (1 if math.sin(2 * math.pi * 2 * f * t) > 0 else -1) * 0.3)
        out.append(v * (0.85 + 0.15 * math.sin(2 * math.pi * t / seconds)))
    return out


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
    more = random.Random(11)  # a generator of their own, so the clips above stay as they were
    # Weapons without their own sound until now, and the shot of the submachine gun.
    write(f"{audio}/weapons/smg.wav", noise_burst(0.14, 0.025, more, lowpass=0.15, body=0.45, body_hz=140))
    write(f"{audio}/weapons/knife.wav", swish(0.22, more, 0.4))
    write(f"{audio}/weapons/punch.wav", mix(swish(0.12, more, 0.7), [0.0] * int(0.1 * RATE) + noise_burst(0.1, 0.03, more, 0.7, 1.2, 80)))
    write(f"{audio}/weapons/throw.wav", swish(0.35, more, 0.6))
    write(f"{audio}/weapons/draw.wav", mix(filtered_noise(0.15, more, 0.6), tone(0.05, 1900, 0.012)))
    # Footsteps, two of each surface so repeats are not the same.
    surfaces = {"dirt": (0.8, 90, 0.025, 1.0), "stone": (0.35, 180, 0.012, 0.8), "wood": (0.55, 140, 0.03, 0.4),
                "metal": (0.2, 420, 0.05, 0.5)}
    for name, (lowpass, body_hz, decay, crunch) in surfaces.items():
        for k in (1, 2):
            write(f"{audio}/footsteps/{name}{k}.wav", footstep(more, lowpass, body_hz * (1 + 0.08 * k), decay, crunch))
    # The player: hurt and dying; the confirmations of a hit and a kill.
    write(f"{audio}/player/hurt.wav", mix(voice([("a", 0.18, 1.25), ("u", 0.1, 1.0)], more, 140), noise_burst(0.1, 0.03, more, 0.6, 0.5)))
    write(f"{audio}/player/death.wav", voice([("a", 0.3, 1.1), ("o", 0.5, 0.8)], more, 120))
    write(f"{audio}/ui/hit.wav", tone(0.05, 2100, 0.012) + tone(0.04, 2600, 0.01))
    write(f"{audio}/ui/kill.wav", tone(0.07, 1320, 0.04) + tone(0.16, 1980, 0.07))
    # A head shot: a bright ping that rings longer, over the hit's tick.
    write(f"{audio}/ui/headshot.wav", mix(tone(0.3, 3140, 0.12, shape="square"), tone(0.3, 1570, 0.1)))
    # Soldiers' voice barks.
    write(f"{audio}/voices/contact.wav", voice([("o", 0.14, 1.0), ("-", 0.04, 1), ("a", 0.2, 1.15), ("-", 0.05, 1)], more, 105))
    write(f"{audio}/voices/over_there.wav", voice([("o", 0.12, 1.0), ("e", 0.1, 1.05), ("-", 0.03, 1), ("e", 0.22, 1.2)], more, 98))
    write(f"{audio}/voices/hey.wav", voice([("-", 0.03, 1), ("e", 0.12, 1.2), ("i", 0.12, 1.1)], more, 115))
    write(f"{audio}/voices/pain.wav", voice([("a", 0.15, 1.35), ("u", 0.08, 1.1)], more, 110))
    write(f"{audio}/voices/dying.wav", voice([("o", 0.25, 1.0), ("u", 0.45, 0.75)], more, 100))
    # Ambience per kind of level, looped.
    write(f"{audio}/ambience/countryside.wav", ambience(8, more, "countryside"), MUSIC_RATE)
    write(f"{audio}/ambience/desert.wav", ambience(8, more, "desert"), MUSIC_RATE)
    write(f"{audio}/ambience/town.wav", ambience(8, more, "town"), MUSIC_RATE)
    # The actors' sounds, from a generator of their own so the clips above stay as they are.
    actors = random.Random(2024)
    write(f"{audio}/world/engine.wav", engine_loop(2.0, actors, 38, rough=0.35))
    write(f"{audio}/world/drone.wav", engine_loop(1.0, actors, 180, rough=0.15, buzz=0.5))
    write(f"{audio}/weapons/mg.wav", noise_burst(0.18, 0.03, actors, lowpass=0.25, body=0.8, body_hz=95))
    write(f"{audio}/voices/help.wav", voice([("e", 0.14, 1.35), ("-", 0.03, 1), ("e", 0.16, 1.5), ("u", 0.12, 1.3)], actors, 190))
    props = random.Random(17)  # the scene props' own, so the clips above stay as they were
    # A crate splintering: a dry crack, then the boards clattering down.
    crack = noise_burst(0.18, 0.03, props, lowpass=0.25, body=0.7, body_hz=160)
    clatter = [0.0] * int(0.12 * RATE) + noise_burst(0.35, 0.08, props, lowpass=0.5, body=0.4, body_hz=210)
    write(f"{audio}/world/crate_break.wav", mix(crack, clatter))
    # A steel gate rolling on its track, and the clunk when it stops.
    write(f"{audio}/world/gate.wav", mix(gain(filtered_noise(1.2, props, 0.93), 0.6),
                                         [0.0] * int(1.1 * RATE) + noise_burst(0.25, 0.06, props, 0.7, 1.0, 70)))


if __name__ == "__main__":
    main()
