#!/usr/bin/env python3
"""Prints, for each factory preset of the bundle, one line of three tab-separated fields: its
name, the lv2apply control arguments (-c SYMBOL VALUE) of its values, and the command-line host's
--set arguments of the same plain values as LV2 carries them (32-bit floats, written so that they
read back as exactly those floats; enumerations by their value texts). Shell-quoted.

Usage: PresetArguments.py BUNDLE_FOLDER
"""
import re
import shlex
import struct
import sys

bundle = sys.argv[1]
plugin = open(f"{bundle}/TavroDelay.ttl").read()
presets = open(f"{bundle}/presets.ttl").read()

names, texts = {}, {}
for port in re.findall(r"a lv2:InputPort , lv2:ControlPort ;(.*?)\n  \]", plugin, re.S):
    symbol = re.search(r'lv2:symbol "(\w+)"', port).group(1)
    names[symbol] = re.search(r'lv2:name "([^"]*)"', port).group(1)
    texts[symbol] = {float(v): t for t, v in re.findall(r'rdfs:label "([^"]*)" ; rdf:value ([-\d.]+)', port)}


def exact(value):
    return repr(struct.unpack("<f", struct.pack("<f", value))[0])


for block in re.split(r"\n(?=<urn:)", presets)[1:]:
    label = re.search(r'rdfs:label "([^"]*)"', block).group(1)
    values = re.findall(r'lv2:symbol "(\w+)" ;\s*pset:value ([-\d.]+)', block)
    lv2 = " ".join(f"-c {symbol} {exact(float(value))}" for symbol, value in values)
    vst = " ".join(
        "--set " + shlex.quote(f"{names[symbol]}={texts[symbol].get(float(value), exact(float(value)))}")
        for symbol, value in values)
    print(f"{label}\t{lv2}\t{vst}")
