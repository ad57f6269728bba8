#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes data/beep.wav, the warning sound of a refused move.

A short soft tone: 880 Hz with a little of its octave for warmth, a raised-cosine attack
and decay so it starts and ends without a click, then silence. The silence is there because
some sound players cut off the last ~100 ms of a sound; the tone itself must come before it.
Deterministic: the same bytes on every run.

Usage: python3 tools/art/make_beep.py [output-file]   (default: data/beep.wav of the repo)
"""

import math
import os
import struct
import sys
import wave

RATE = 44100
FREQ = 880.0
TONE_SECONDS = 0.12
SILENCE_SECONDS = 0.25
ATTACK_SECONDS = 0.008
PEAK = 0.35  # of full scale: a warning, not an alarm


def samples():
    tone = int(round(RATE * TONE_SECONDS))
    attack = int(round(RATE * ATTACK_SECONDS))
    out = []
    for n in range(tone):
        t = n / RATE
        if n < attack:
            env = 0.5 - 0.5 * math.cos(math.pi * n / attack)
        else:
            # Raised-cosine fall from the end of the attack to exactly zero at the end.
            k = (n - attack) / (tone - attack)
            env = 0.5 + 0.5 * math.cos(math.pi * k)
        v = math.sin(2 * math.pi * FREQ * t) + 0.25 * math.sin(4 * math.pi * FREQ * t)
        out.append(int(round(PEAK / 1.25 * 32767 * env * v)))
    out.extend([0] * int(round(RATE * SILENCE_SECONDS)))
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "data", "beep.wav")
    data = b"".join(struct.pack("<h", s) for s in samples())
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


if __name__ == "__main__":
    main()
