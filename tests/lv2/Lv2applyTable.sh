#!/usr/bin/env bash
# Renders the host's phrase through every factory preset of the LV2 bundle with Debian's lv2apply
# and through the VST 2 build with the same plain values (each render a process of its own), and
# prints a table: whether the two renders are equal sample for sample, and the LV2 render's peak
# and RMS. The renders land in OUTPUT_FOLDER.
#
# Usage: Lv2applyTable.sh BUILD_TREE OUTPUT_FOLDER
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tree=$(realpath "$1") output=$(realpath -m "$2")
host=$tree/tools/host/tavro-host
bundle=$tree/lv2-bundles/TavroDelay.lv2
command -v lv2apply > /dev/null || { echo "lv2apply (lilv-utils) is not installed: no LV2 renders"; exit 0; }

rm -rf "$output" && mkdir -p "$output"
"$host" render "$tree/TavroDelay.so" @phrase "$output/input.wav" --set "Wet volume=0" --tail 4 --bits float > /dev/null
printf '%-22s %-34s %10s %10s\n' "preset" "lv2apply against the VST 2 build" "peak" "RMS"
number=0
while IFS=$'\t' read -r name lv2 vst; do
  number=$((number + 1))
  stem=$(printf '%03d-%s' "$number" "$(echo "$name" | tr 'A-Z ' 'a-z-')")
  eval "LV2_PATH='$tree/lv2-bundles:/usr/lib/lv2' lv2apply -i '$output/input.wav' -o '$output/$stem.wav' $lv2 urn:veskaro:tavro-delay"
  eval "'$host' render '$tree/TavroDelay.so' '$output/input.wav' '$output/$stem-vst2.wav' $vst --bits float" > /dev/null
  if verdict=$("$host" compare "$output/$stem.wav" "$output/$stem-vst2.wav" --tolerance 0 2>&1); then
    verdict="equal sample for sample"
  else
    verdict="DIFFERENT (${verdict#tavro-host: })"
  fi
  stats=$(sox "$output/$stem.wav" -n stat 2>&1)
  peak=$(awk '/Maximum amplitude/ {print $3}' <<< "$stats")
  rms=$(awk '/RMS +amplitude/ {print $3}' <<< "$stats")
  printf '%-22s %-34s %10s %10s\n' "$name" "$verdict" "$peak" "$rms"
done < <(python3 "$here/PresetArguments.py" "$bundle")
