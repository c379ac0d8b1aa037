#!/usr/bin/env bash
# Debian's Ardour loads the bundle's plug-in in a headless session (the recipe of the project's
# host notes): a stereo track fed by an impulse script of the test's own, the plug-in after it at
# its defaults with the drift off, exported for two seconds. The export must hold the impulse and
# its echo 0.2 s (9600 frames at 48 kHz) later. Ardour sometimes aborts at exit after the export is
# written, so the export is judged, not the exit status. Exits 77 (skipped) without Ardour.
#
# Usage: ArdourSessionTest.sh LV2_FOLDER WORK_FOLDER
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
lv2_folder=$1 work=$2

for tool in ardour7-lua python3; do
  command -v "$tool" > /dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
preset_file=/usr/share/ardour7/export/wav.preset
[ -f "$preset_file" ] || { echo "skipped: $preset_file is missing"; exit 77; }
preset=$(sed -n 's/.*<ExportPreset id="\([^"]*\)".*/\1/p' "$preset_file" | head -n1)

rm -rf "$work" && mkdir -p "$work/home/.config/ardour7/scripts"
cp "$here/ArdourImpulse.lua" "$work/home/.config/ardour7/scripts/tavro_test_impulse.lua"
HOME=$work/home LV2_PATH="$lv2_folder:/usr/lib/lv2" TAVRO_SESSION_DIR=$work/session TAVRO_EXPORT_PRESET=$preset \
  timeout 60 ardour7-lua "$here/ArdourSession.lua" > "$work/ardour.log" 2>&1
status=$?
render=$work/session/render.wav
if [ ! -s "$render" ]; then
  tail -30 "$work/ardour.log"
  echo "FAILED: Ardour (status $status) wrote no export"
  exit 1
fi
python3 "$here/EchoAt.py" "$render" 9600 || { tail -30 "$work/ardour.log"; exit 1; }
