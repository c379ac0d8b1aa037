#!/usr/bin/env python3
"""Checks a rendered WAV file for an impulse followed by its echo: the first sample above 0.25 on
the first channel is the impulse, and the largest magnitude between 100 and 40000 frames after it
must lie exactly DELAY frames after it.

Usage: EchoAt.py FILE.wav DELAY_FRAMES
"""
import struct
import sys


def first_channel(path):
    data = open(path, "rb").read()
    if data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit(f"{path}: not a WAV file")
    at, fmt, samples = 12, None, None
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        body = data[at + 8:at + 8 + size]
        if tag == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", body)
            if fmt[0] == 0xFFFE:  # the extensible format names its sub-format in its first two bytes
                fmt = (struct.unpack_from("<H", body, 24)[0],) + fmt[1:]
        elif tag == b"data":
            samples = body
        at += 8 + size + (size & 1)
    code, channels, _, _, _, bits = fmt
    width = bits // 8
    frames = len(samples) // (width * channels)
    values = []
    for frame in range(frames):
        offset = frame * width * channels
        if code == 3 and bits == 32:
            values.append(struct.unpack_from("<f", samples, offset)[0])
        elif code == 1:
            raw = int.from_bytes(samples[offset:offset + width], "little", signed=True)
            values.append(raw / float(1 << (bits - 1)))
        else:
            sys.exit(f"{path}: sample format {code}/{bits} is not read here")
    return values


def main():
    path, delay = sys.argv[1], int(sys.argv[2])
    samples = first_channel(path)
    impulse = next((i for i, v in enumerate(samples) if abs(v) > 0.25), None)
    if impulse is None:
        sys.exit(f"{path}: no impulse")
    window = range(impulse + 100, min(len(samples), impulse + 40000))
    if not window:
        sys.exit(f"{path}: the impulse at {impulse} has no room for its echo")
    echo = max(window, key=lambda i: abs(samples[i]))
    print(f"impulse at frame {impulse}, loudest echo {echo - impulse} frames later ({samples[echo]:.4f})")
    if echo - impulse != delay:
        sys.exit(f"{path}: the echo is {echo - impulse} frames after the impulse, not {delay}")


main()
