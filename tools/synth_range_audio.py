#!/usr/bin/env python3
"""Synthesises the sounds of the range levels and the defence post into content/audio/world/ with
the game's sound synthesiser (tools/synth_audio.py): a balloon's pop, a bottle's shattering, an
arrow striking a board, the buzzer of a board that must not be hit and two more ricochet whines.
Fixed seeds, so running it again writes the same files. Usage: tools/synth_range_audio.py [content-dir]
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import synth_audio as sa  # noqa: E402


def glass(rng):
    """A crack and a spray of high, ringing shards."""
    crack = sa.noise_burst(0.06, 0.012, rng, lowpass=0.05)
    shards = sa.mix(*[sa.gain([0.0] * int(rng.uniform(0.0, 0.12) * sa.RATE) +
                              sa.tone(0.25, rng.uniform(2800, 5200), 0.05), 0.35) for _ in range(7)])
    return sa.mix(crack, shards)


def main(content):
    audio = os.path.join(content, "audio")
    rng = random.Random(41)
    sa.write(f"{audio}/world/pop.wav", sa.mix(sa.noise_burst(0.12, 0.018, rng, lowpass=0.1, body=0.5, body_hz=180),
                                              sa.tone(0.12, 420, 0.03, slide=-2.0)))
    sa.write(f"{audio}/world/glass.wav", glass(rng))
    sa.write(f"{audio}/world/thunk.wav", sa.mix(sa.noise_burst(0.18, 0.03, rng, lowpass=0.7, body=0.9, body_hz=110),
                                                sa.tone(0.18, 160, 0.04)))
    sa.write(f"{audio}/world/buzzer.wav", sa.tone(0.45, 150, 0.4, attack=0.01, shape="square"))
    sa.write(f"{audio}/world/ricochet2.wav", sa.tone(0.42, 3300, 0.14, slide=-1.5))
    sa.write(f"{audio}/world/ricochet3.wav", sa.mix(sa.tone(0.3, 2100, 0.1, slide=-0.9),
                                                    sa.gain(sa.noise_burst(0.3, 0.02, rng, lowpass=0.2), 0.4)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
