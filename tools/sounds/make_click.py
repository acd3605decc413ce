#!/usr/bin/env python3
"""Writes the bundled "Click" sound: a few milliseconds of a quickly decaying tone.

Run from the repository root after changing it, and commit the WAV it writes:
    python3 tools/sounds/make_click.py resources/sounds/Click.wav
The output is the same on every run, so an unchanged script leaves the file unchanged.
"""

import math
import struct
import sys
import wave

SAMPLE_RATE = 44100
DURATION_SECONDS = 0.012
TONE_HZ = 2200.0
# Short enough that the tone reads as a tick rather than a beep.
DECAY_SECONDS = 0.0018
PEAK = 0.6


def samples():
    count = int(SAMPLE_RATE * DURATION_SECONDS)
    for index in range(count):
        t = index / SAMPLE_RATE
        value = PEAK * math.exp(-t / DECAY_SECONDS) * math.sin(2.0 * math.pi * TONE_HZ * t)
        yield int(round(value * 32767))


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: make_click.py OUTPUT.wav\n")
        return 2
    frames = b"".join(struct.pack("<h", sample) for sample in samples())
    with wave.open(argv[1], "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(SAMPLE_RATE)
        out.writeframes(frames)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
