#!/usr/bin/env bash
# The release: one archive per platform (Linux x86-64, Windows 32-bit, Windows 64-bit), each with
# the plug-in files in the folders of the formats hosts look for, the README, the licence, and
# SHA256SUMS, the SHA-256 of every other file in the archive. The plug-in is built first with the
# presets linux, win32 and win64 (after the main job's build there is nothing left to build).
#
# Usage: tools/package.sh [OUTPUT_FOLDER]        set up, build, write every archive (default out/release)
#        tools/package.sh --archive PRESET BUILD_TREE OUTPUT_FOLDER
#                                                the archive step alone: the archive of one preset's
#                                                platform from a tree already built
#        tools/package.sh --list PRESET          the plug-in files of that archive: the folder in the
#                                                archive and the path in the build tree, a line each
#
# Archives are made the same, byte for byte, from the same files: every entry carries the time of
# the last commit (or SOURCE_DATE_EPOCH), in name order, without owners.
#
# Environment:
#   TAVRO_JOBS          parallel build jobs (default: the core count)
#   TAVRO_SKIP_SETUP=1  do not run tools/setup.sh (the machine is known to be ready)
#   SOURCE_DATE_EPOCH   the time stamp of every entry, in seconds since 1970
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# One row per archive: the build preset, the platform as the archive's name gives it, the kind of
# archive, and the ending of the platform's plug-in libraries.
readonly platforms=(
  "linux linux-x86_64 tar.gz .so"
  "win32 windows-32bit zip .dll"
  "win64 windows-64bit zip .dll"
)

# What the archives hold of the plug-in, one row per format: the presets whose archives hold it
# ("all" for every one, else a comma-separated list), the folder in the archive, the file or bundle
# in the build tree, where {lib} stands for the platform's library ending, and the build target that
# makes it.
readonly plugin_files=(
  "all VST2 TavroDelay{lib} TavroDelay"
  "all VST3 TavroDelay.vst3 TavroDelayVst3"
  "all CLAP TavroDelay.clap TavroDelayClap"
  "linux LV2 lv2-bundles/TavroDelay.lv2 TavroDelayLv2Bundle"
)

say() { printf '\n== %s\n' "$*"; }
fail() { printf 'package: %s\n' "$*" >&2; exit 1; }

platform_of() {  # preset: prints its row of the platforms
  local row
  for row in "${platforms[@]}"; do
    [ "${row%% *}" = "$1" ] && { printf '%s\n' "$row"; return; }
  done
  fail "no archive is made for the preset '$1', only for: ${platforms[*]%% *}"
}

source_date() {
  if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    printf '%s\n' "$SOURCE_DATE_EPOCH"
  else
    git -C "$here" log -1 --format=%ct 2>/dev/null || stat -c %Y "$here/CMakeLists.txt"
  fi
}

# The rows of plugin_files for a preset's archive, each as "folder file target", {lib} replaced.
formats_of() {  # preset
  local row presets format file target lib
  read -r _ _ _ lib <<<"$(platform_of "$1")"
  for row in "${plugin_files[@]}"; do
    read -r presets format file target <<<"$row"
    [ "$presets" = all ] || [[ ",$presets," == *",$1,"* ]] || continue
    printf '%s %s %s\n' "$format" "${file//\{lib\}/$lib}" "$target"
  done
}

# Fills FOLDER with what the archive holds: the plug-in files, the README, the licence and the
# checksums, with the same permissions and time stamp whoever makes them.
stage_contents() {  # preset, build tree, folder, time stamp
  local preset=$1 tree=$2 folder=$3 stamp=$4 format file
  while read -r format file _; do
    [ -e "$tree/$file" ] || fail "$tree has no $file: build the plug-in first"
    mkdir -p "$folder/$format"
    cp -R "$tree/$file" "$folder/$format/"
  done < <(formats_of "$preset")
  cp "$here/README.md" "$here/LICENSE" "$folder/"
  local sums
  sums=$(cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | xargs -d '\n' sha256sum)
  printf '%s\n' "$sums" >"$folder/SHA256SUMS"
  chmod -R u=rwX,go=rX "$folder"
  find "$folder" -exec touch -h -d "@$stamp" {} +
}

# The archive step: writes OUTPUT_FOLDER/TavroDelay-VERSION-PLATFORM.tar.gz or .zip, under a
# temporary name first, so that a failed step leaves no archive that looks finished.
make_archive() {  # preset, build tree, output folder
  local preset=$1 tree=$2 output=$3 row platform kind lib version name stamp stage
  row=$(platform_of "$preset")
  read -r _ platform kind lib <<<"$row"
  [ -f "$tree/CMakeCache.txt" ] || fail "$tree is not a build tree"
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$tree/CMakeCache.txt")
  [ -n "$version" ] || fail "$tree/CMakeCache.txt names no project version"
  [ "$kind" != zip ] || command -v zip >/dev/null || fail "zip is missing: tools/setup.sh installs it"
  name=TavroDelay-$version-$platform
  stamp=$(source_date)
  mkdir -p "$output"
  stage=$(mktemp -d "$output/.package-XXXXXX")
  trap 'rm -rf "$stage"' EXIT
  mkdir "$stage/$name"
  stage_contents "$preset" "$tree" "$stage/$name" "$stamp"
  case $kind in
    tar.gz)
      tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$stamp" -C "$stage" -cf - "$name" \
        | gzip -9 -n >"$stage/$name.$kind"
      ;;
    zip)
      # Zip keeps local times: in UTC, the entries' times are the same on every machine.
      (cd "$stage" && find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -9 -@ "$name.$kind")
      ;;
  esac
  mv -f "$stage/$name.$kind" "$output/$name.$kind"
  rm -rf "$stage"
  trap - EXIT
  printf '%s\n' "$output/$name.$kind"
}

if [ "${1:-}" = --list ]; then
  [ $# -eq 2 ] || fail "usage: tools/package.sh --list PRESET"
  formats_of "$2" | while read -r format file _; do printf '%s %s\n' "$format" "$file"; done
  exit 0
fi

if [ "${1:-}" = --archive ]; then
  [ $# -eq 4 ] || fail "usage: tools/package.sh --archive PRESET BUILD_TREE OUTPUT_FOLDER"
  make_archive "$2" "$(realpath -m "$3")" "$(realpath -m "$4")" >/dev/null
  exit 0
fi

cd "$here"
output=$(realpath -m "${1:-out/release}")
jobs=${TAVRO_JOBS:-$(nproc 2>/dev/null || echo 2)}

[ "${TAVRO_SKIP_SETUP:-0}" = 1 ] || bash tools/setup.sh

archives=()
for row in "${platforms[@]}"; do
  preset=${row%% *}
  say "building $preset"
  cmake --preset "$preset" >"build-$preset-configure.log" 2>&1 || { cat "build-$preset-configure.log"; exit 1; }
  rm -f "build-$preset-configure.log"
  mapfile -t targets < <(formats_of "$preset" | awk '{print $3}')
  cmake --build --preset "$preset" -j "$jobs" --target "${targets[@]}"
  archive=$(make_archive "$preset" "$here/build/$preset" "$output")
  archives+=("$archive")
done

say "the release archives, with their SHA-256"
(cd "$output" && sha256sum "${archives[@]##*/}")
