#!/usr/bin/env bash
# Debian's jalv shows the bundle's UI, embedded in its window under a window manager, with the
# same pixels as the VST 2 build's editor (pictured by the project's host) at the defaults; a
# preset chosen from jalv's menu (port changes sent to the UI) redraws the controls to the picture
# of that preset in the VST 2 editor. Run with a display of its own (tools/with-xvfb.sh); every
# process it starts is stopped by its process id. Exits 77 (skipped) when a tool is missing.
#
# Usage: JalvEditorTest.sh LV2_FOLDER HOST VST_PLUGIN WORK_FOLDER
set -uo pipefail
lv2_folder=$1 host=$2 vst_plugin=$3 work=$4

for tool in jalv.gtk3 jackd openbox xdotool xwininfo import compare convert; do
  command -v "$tool" > /dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

rm -rf "$work" && mkdir -p "$work"
pids=()
stop_all() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2> /dev/null; done
}
trap stop_all EXIT
fail() { echo "FAILED: $*"; exit 1; }

openbox > "$work/openbox.log" 2>&1 &
pids+=($!)
server=tavro-lv2-$$
jackd -n "$server" --no-realtime -d dummy -r 48000 -p 512 > "$work/jackd.log" 2>&1 &
pids+=($!)
sleep 1
LV2_PATH="$lv2_folder:/usr/lib/lv2" JACK_DEFAULT_SERVER=$server jalv.gtk3 urn:veskaro:tavro-delay \
  > "$work/jalv.log" 2>&1 &
pids+=($!)

# The UI's own window: the innermost 736 x 512 window of jalv's.
ui_window() { xwininfo -root -tree | awk '/ 736x512\+0\+0 /{id=$1} END{print id}'; }
ui=
for _ in $(seq 100); do
  ui=$(ui_window)
  [ -n "$ui" ] && break
  sleep 0.1
done
[ -n "$ui" ] || { cat "$work/jalv.log"; fail "jalv showed no window of the UI's size"; }
sleep 1

same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
# An LV2 preset sets the ports' values; no program is loaded, so the header's program menu still
# names the program the UI had. Below the header the two pictures must be the same.
same_controls() {
  convert "$1" -crop 736x472+0+40 +repage "$1.controls.png" && convert "$2" -crop 736x472+0+40 +repage "$2.controls.png" &&
    same_picture "$1.controls.png" "$2.controls.png"
}
vst_picture() {  # file, state options...
  local file=$1
  shift
  "$host" editor "$vst_plugin" --seconds 1 --screenshot "$file" "$@" > /dev/null 2>&1 || fail "the VST 2 editor's picture"
}

import -window "$ui" "$work/jalv-defaults.png"
vst_picture "$work/vst-defaults.png"
same_picture "$work/jalv-defaults.png" "$work/vst-defaults.png" || fail "jalv's UI differs from the VST 2 editor at the defaults"
echo "jalv's UI equals the VST 2 editor at the defaults"

# A preset from jalv's menu (its rows follow "Save Preset..." and "Delete Current Preset..." in an
# order of jalv's own): the rows in turn until one changes the picture ("Init" does not).
frame=$(xdotool search --name '^Tavro Delay$' | head -n1)
[ -n "$frame" ] || fail "no jalv window named after the plug-in"
changed=no
for row in 1 2 3 4 5 6 7; do
  xdotool mousemove --window "$frame" 70 12 click 1
  sleep 0.7
  for _ in $(seq $((row + 2))); do xdotool key Down; done
  xdotool key Return
  sleep 1
  import -window "$ui" "$work/jalv-preset.png"
  if ! same_picture "$work/jalv-preset.png" "$work/jalv-defaults.png"; then
    changed=yes
    break
  fi
done
[ "$changed" = yes ] || fail "no preset from jalv's menu changed the UI"
for program in 0 1 2 3 4 5 6; do
  vst_picture "$work/vst-$program.png" --program "$program"
  if same_controls "$work/jalv-preset.png" "$work/vst-$program.png"; then
    echo "after a preset from jalv's menu, jalv's UI equals the VST 2 editor with program $program"
    exit 0
  fi
done
fail "after a preset from jalv's menu the UI equals no factory program's picture of the VST 2 editor"
