#!/usr/bin/env bash
# The main job: sets the machine up, builds the plug-in for Linux and both Windows targets, prints
# each build's effect record, and renders the host's own phrase through every factory program with
# the Linux plug-in and with the 32-bit Windows DLL under Wine. Each render gets a spectrogram, and
# each plug-in a table of peak, RMS and echo tail per program; the LV2 bundle's renders through
# Debian's lv2apply get a table of their own, each against the VST 2 build's render of its values;
# the CLAP file's renders through the command-line host another, against the VST 2 build's. Last,
# the editors of the Linux plug-in and of the 32-bit DLL (under Wine) are pictured, at the defaults
# and with "Hard Sell", in an X display (Xvfb) of the job's own; the two builds' pictures of one
# state are the same pixels. Each of them also pictures its editor at the scales 1, 1.5 and 2.
#
# Usage: tools/main-job.sh [OUTPUT_FOLDER]          (default: out/main-job)
#
# Environment:
#   TAVRO_JOBS      parallel build jobs (default: the core count)
#   TAVRO_SKIP_SETUP=1  do not run tools/setup.sh (the machine is known to be ready)
#   TAVRO_XVFB_DISPLAYS  X display numbers the editor's pictures may use (default 120-139)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
output=$(realpath -m "${1:-out/main-job}")
jobs=${TAVRO_JOBS:-$(nproc 2>/dev/null || echo 2)}
readonly presets=(linux win32 win64)

say() { printf '\n== %s\n' "$*"; }

[ "${TAVRO_SKIP_SETUP:-0}" = 1 ] || bash tools/setup.sh

for preset in "${presets[@]}"; do
  say "building $preset"
  cmake --preset "$preset" > "build-$preset-configure.log" 2>&1 || { cat "build-$preset-configure.log"; exit 1; }
  rm -f "build-$preset-configure.log"
  cmake --build --preset "$preset" -j "$jobs" --target TavroDelay tavro-host TavroDelayClap tavro-clap-render
  cmake --build --preset "$preset" -j "$jobs" --target TavroDelayVst3
  cmake --build --preset "$preset" -j "$jobs" --target editor_scale_pictures
done
# The LV2 bundle, for Linux hosts only.
cmake --build --preset linux -j "$jobs" --target TavroDelayLv2Bundle

# Each Windows tree runs its programs in a Wine prefix of its own, made once.
wine_in() {  # build tree, command...
  local tree=$1
  shift
  WINEPREFIX="$here/$tree/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" "$@"
}
prepare_wine() {
  wine_in "$1" cmake -DPREFIX="$here/$1/wineprefix" -P cmake/WinePrefix.cmake
}

# The host of one target with the plug-in built beside it: run_host PRESET COMMAND [ARGUMENTS...]
run_host() {
  local preset=$1 command=$2
  shift 2
  case "$preset" in
    linux) "build/linux/tools/host/tavro-host" "$command" build/linux/TavroDelay.so "$@" ;;
    *) wine_in "build/$preset" wine "build/$preset/tools/host/tavro-host.exe" "$command" "build/$preset/TavroDelay.dll" "$@" ;;
  esac
}

for preset in win32 win64; do prepare_wine "build/$preset"; done

for preset in "${presets[@]}"; do
  say "the $preset plug-in as a host sees it"
  run_host "$preset" info | sed '/^parameters/,$d'
done

spectrograms() {  # folder of renders
  local render
  for render in "$1"/*.wav; do
    sox -V1 "$render" -n spectrogram -x 1200 -y 513 -z 100 -t "$(basename "$render" .wav)" -o "${render%.wav}.png"
  done
}

rm -rf "$output"
for preset in linux win32; do
  say "every factory program through the $preset plug-in"
  run_host "$preset" tour "$output/$preset"
  spectrograms "$output/$preset"
done

say "every factory preset through the LV2 bundle (lv2apply) against the VST 2 build with the same values"
bash tests/lv2/Lv2applyTable.sh build/linux "$output/lv2"
# The CLAP build of each target against its VST 2 build: every factory program rendered by both,
# the largest difference per program (0 when they are the same sample for sample).
clap_against_vst() {  # preset
  local preset=$1 tree=build/$1 suffix=.exe run=wine
  [ "$preset" = linux ] && { suffix=; run=; }
  local vst=$tree/TavroDelay.dll
  [ "$preset" = linux ] && vst=$tree/TavroDelay.so
  wine_in "$tree" cmake "-DRUN=$run" "-DHOST=$tree/tools/host/tavro-host$suffix" "-DVST=$vst" \
    "-DRENDER=$tree/tests/clap/tavro-clap-render$suffix" "-DCLAP=$tree/TavroDelay.clap" \
    "-DWORK=$output/$preset/clap" -P tests/clap/ClapRenders.cmake | sed -n 's/^-- //p'
}
for preset in "${presets[@]}"; do
  say "every factory program through the $preset CLAP plug-in, against its VST 2 plug-in"
  clap_against_vst "$preset"
done

# The VST 3 bundle of each target through the command-line host against its VST 2 build: every
# factory program, one line each (a largest difference of 0 is the same sample for sample).
vst3_against_vst() {  # preset
  local preset=$1 tree=build/$1 suffix=.exe run=wine vst=build/$1/TavroDelay.dll
  [ "$preset" = linux ] && { suffix=; run=; vst=$tree/TavroDelay.so; }
  wine_in "$tree" cmake "-DRUN=$run" "-DHOST=$tree/tools/host/tavro-host$suffix" "-DVST=$vst" \
    "-DVST3=$tree/TavroDelay.vst3" "-DWORK=$output/$preset/vst3" -P tests/host/Vst3Renders.cmake | sed -n 's/^-- //p'
}
for preset in "${presets[@]}"; do
  say "every factory program through the $preset VST 3 bundle, against its VST 2 plug-in"
  vst3_against_vst "$preset"
done
# The same through the command-line host loading the CLAP file itself: one line per program,
# identical or the largest difference.
host_clap_against_vst() {  # preset
  local preset=$1 tree=build/$1 suffix=.exe run=wine vst=build/$1/TavroDelay.dll
  [ "$preset" = linux ] && { suffix=; run=; vst=$tree/TavroDelay.so; }
  wine_in "$tree" cmake "-DRUN=$run" "-DHOST=$tree/tools/host/tavro-host$suffix" "-DVST=$vst" \
    "-DPLUGIN=$tree/TavroDelay.clap" "-DWORK=$output/$preset/host-clap" -DREPORT_ONLY=ON \
    -P tests/host/FormatRenders.cmake | sed -n 's/^-- //p'
}
for preset in "${presets[@]}"; do
  say "every factory program through tavro-host with the $preset CLAP plug-in, against its VST 2 plug-in"
  host_clap_against_vst "$preset"
done

# The editor as a user sees it: tavro-host's own window, pictured just before it closes. Wine's
# programs of that prefix must all have ended first, so that the editor's run starts them on the
# job's display.
editor_picture() {  # preset, file name, state options...
  local preset=$1 picture=$2
  shift 2
  case "$preset" in
    linux)
      bash tools/with-xvfb.sh build/linux/tools/host/tavro-host editor build/linux/TavroDelay.so --seconds 1 \
        --screenshot "$output/linux/$picture" "$@"
      ;;
    *)
      wine_in "build/$preset" wineserver -w
      wine_in "build/$preset" bash tools/with-xvfb.sh --wine-prefix "$here/build/$preset/wineprefix" \
        wine "build/$preset/tools/host/tavro-host.exe" editor "build/$preset/TavroDelay.dll" --seconds 1 \
        --screenshot "$output/$preset/$picture" "$@"
      ;;
  esac
}
# The editor at each of its scales, at the defaults after a host's start, as the build draws it.
scale_pictures() {  # preset
  case "$1" in
    linux) build/linux/tests/editor/editor_scale_pictures "$output/linux" ;;
    *)
      wine_in "build/$1" wineserver -w
      wine_in "build/$1" bash tools/with-xvfb.sh --wine-prefix "$here/build/$1/wineprefix" \
        wine "build/$1/tests/editor/editor_scale_pictures.exe" "$(wine_in "build/$1" winepath -w "$output/$1")"
      ;;
  esac
}
for preset in linux win32; do
  say "the $preset plug-in's editor"
  editor_picture "$preset" editor-defaults.png
  editor_picture "$preset" editor-hard-sell.png --program "Hard Sell"
  say "the $preset plug-in's editor at its scales (editor-scale-100.png, -150, -200)"
  scale_pictures "$preset"
done

say "renders and their spectrograms are in $output/linux and $output/win32, with the editor's pictures"
