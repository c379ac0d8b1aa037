#!/usr/bin/env bash
# A real CLAP host's scanner reads the plug-in as that host would list it: Qtractor's plug-in
# scanner, given the module, must find one plug-in named Tavro Delay with two audio inputs and two
# outputs, no MIDI, 22 parameters, and an editor when the build claims one. Skipped (exit 77) where
# Qtractor is not installed.
#
# Usage: tests/clap/host-scan.sh PLUGIN.clap CLAIMS_EDITOR(1|0)
set -uo pipefail

scanner=/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan
if [ ! -x "$scanner" ]; then
  echo "skipped: Qtractor's plug-in scanner ($scanner) is not installed"
  exit 77
fi
listing=$(echo "CLAP:$1" | QT_QPA_PLATFORM=offscreen timeout 20 "$scanner")
echo "$listing"
[[ "$listing" =~ ^CLAP\|Tavro\ Delay\|2:2\|0:0\|22:0\|([^|]*)\|$1\|0\| ]] || { echo "not the listing expected"; exit 1; }
flags=${BASH_REMATCH[1]}
if [ "$2" = 1 ]; then
  [[ ",$flags," == *,GUI,* ]] || { echo "no editor listed"; exit 1; }
else
  [[ ",$flags," != *,GUI,* ]] || { echo "an editor listed by a build without one"; exit 1; }
fi
[ "$(printf '%s\n' "$listing" | grep -c '^CLAP|')" = 1 ] || { echo "more than one plug-in listed"; exit 1; }
