#!/usr/bin/env python3
"""Prints where a stereo export's left channel has its loud samples: `frame amplitude` per peak.

A peak is a sample whose magnitude is above the threshold (first argument after the file, 0.02 by
default) and the largest within 200 frames. Reads 16-, 24- and 32-bit integer WAV files.
"""
import struct
import sys
import wave


def left_channel(path):
    with wave.open(path, "rb") as wav:
        width = wav.getsampwidth()
        channels = wav.getnchannels()
        data = wav.readframes(wav.getnframes())
    scale = float(1 << (8 * width - 1))
    samples = []
    step = width * channels
    for offset in range(0, len(data), step):
        raw = data[offset:offset + width]
        if width == 3:
            raw = raw + (b"\xff" if raw[2] & 0x80 else b"\x00")
        value = struct.unpack("<h" if width == 2 else "<i", raw)[0]
        samples.append(value / scale)
    return samples


def peaks(samples, threshold):
    found = []
    for i, value in enumerate(samples):
        if abs(value) < threshold:
            continue
        window = samples[max(0, i - 200):i + 201]
        if abs(value) == max(abs(v) for v in window) and (not found or i - found[-1][0] > 200):
            found.append((i, value))
    return found


def main():
    threshold = float(sys.argv[2]) if len(sys.argv) > 2 else 0.02
    for frame, value in peaks(left_channel(sys.argv[1]), threshold):
        print(frame, "%.4f" % value)


if __name__ == "__main__":
    main()
