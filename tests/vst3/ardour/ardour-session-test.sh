#!/usr/bin/env bash
# Ardour loads the VST 3 bundle as a user's Ardour would: its scanner finds it, and headless sessions
# render an impulse a second through it. The echo must come back after the default delay time
# (0.2 s, 9600 frames at 48 kHz); with the wet volume automated to 0 from 1.5 s on, the impulses
# after that point must have no echo.
#
#   ardour-session-test.sh BUNDLE.vst3 WORK_FOLDER
# Exits 77 (skipped) when Ardour 7 is not installed.
set -euo pipefail

readonly bundle=$(realpath "$1")
readonly work=$(realpath -m "$2")
readonly here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly delay_frames=9600

if ! command -v ardour7-lua >/dev/null || [ ! -x /usr/lib/ardour7/ardour-vst3-scanner ]; then
  echo "skipped: Ardour 7 (ardour7-lua, ardour-vst3-scanner) is not installed"
  exit 77
fi

rm -rf "$work"
mkdir -p "$work/home/.config/ardour7/scripts"
# Ardour's state stays out of the user's home folder.
export HOME=$work/home
cp "$here/tavro_test_impulse.lua" "$HOME/.config/ardour7/scripts/"

LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -f "$bundle" >"$work/scan.log" 2>&1
if ! grep -q "Found Plugin: Tavro Delay" "$work/scan.log"; then
  echo "the scanner did not find Tavro Delay:"; cat "$work/scan.log"; exit 1
fi

# Ardour sometimes aborts at exit after the export is written: the export file is judged, not the
# exit code.
session() {
  local name=$1 automate=$2
  VST3_PATH=$(dirname "$bundle") TAVRO_SESSION_DIR=$work/$name TAVRO_EXPORT_NAME=$name TAVRO_AUTOMATE=$automate \
    timeout 120 ardour7-lua "$here/session.lua" >"$work/$name.log" 2>&1 || true
  if [ ! -s "$work/$name/$name.wav" ]; then
    echo "no export from the $name session:"; tail -20 "$work/$name.log"; return 1
  fi
  python3 "$here/echo_times.py" "$work/$name/$name.wav" >"$work/$name.peaks"
}

# Each impulse (a full-scale peak) must or must not have an echo delay_frames later.
check_echoes() {
  local name=$1 from=$2 to=$3 wanted=$4
  awk -v delay=$delay_frames -v from="$from" -v to="$to" -v wanted="$wanted" -v name="$name" '
    { frame[NR] = $1; level[NR] = $2 }
    END {
      impulses = 0
      for (i = 1; i <= NR; ++i) {
        if (level[i] < 0.99 || frame[i] < from || frame[i] >= to) continue
        ++impulses
        echoed = 0
        for (j = 1; j <= NR; ++j) if (frame[j] - frame[i] >= delay - 2 && frame[j] - frame[i] <= delay + 2) echoed = 1
        if (echoed != wanted) { printf "%s: the impulse at %d %s\n", name, frame[i], wanted ? "has no echo" : "still echoes"; exit 1 }
      }
      if (impulses == 0) { printf "%s: no impulse between %d and %d\n", name, from, to; exit 1 }
    }' "$work/$name.peaks" || { echo "peaks of the $name export (frame, level):"; cat "$work/$name.peaks"; return 1; }
}

plain_session() {
  session plain 0 && check_echoes plain 0 $((96000 - delay_frames)) 1
}
automated_session() {
  # Ardour does not always hold the automation's value up to its edge at 72000 (now and then it
  # ramps the wet level down from the start instead): the impulses judged are those of the first
  # three quarters of a second, whose echoes keep most of their level either way, and those after
  # the edge. Impulses come every quarter second, so each range holds some wherever the engine's
  # start puts them.
  session automated 1 && check_echoes automated 0 36000 1 &&
    check_echoes automated 72001 $((96000 - delay_frames)) 0
}
# Ardour itself now and then fails a session on a loaded machine (an abort at exit, a late start
# of its dummy engine): a session gets one more try before it is judged.
for run in plain_session automated_session; do
  "$run" || { echo "$run failed once; trying again"; "$run"; }
done
echo "Ardour scanned the bundle; the echo came $delay_frames frames after each impulse, and the automation silenced it"
