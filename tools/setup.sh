#!/usr/bin/env bash
# Prepares a Debian 12 machine for building and testing Tavro Delay on all three targets.
#
# Installs, from Debian's own archive only, every package the builds and tests use, then builds
# the libraries that Debian has no Windows build of (libpng, Google Benchmark) for both Windows
# targets from Debian's source packages into $HOME/.cache/tavro-deps/<triple>/{include,lib},
# where the Windows toolchain files look for them.
# Idempotent: when everything is already there it checks and returns in a second or two, without
# touching the package lists.
set -euo pipefail

readonly source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
readonly deps_dir=$HOME/.cache/tavro-deps
readonly windows_triples=(i686-w64-mingw32 x86_64-w64-mingw32)
readonly packages=(
  cmake ninja-build g++ googletest libgtest-dev libbenchmark-dev
  libpng-dev zlib1g-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  libz-mingw-w64-dev
  wine wine64 wine32:i386
  xvfb xdotool imagemagick python3-pil fonts-dejavu-core
  libx11-dev libxext-dev libxtst-dev x11-apps x11-utils
  libsndfile1-dev sox libsox-fmt-all
  clang libclang-rt-14-dev llvm
  dpkg-dev
  zip
)
# Real hosts and format tools the tests run the plug-in in. Their recommendations (Ardour's alone
# would add hundreds of megabytes of plug-ins and themes) are left out.
readonly host_packages=(lv2-dev sordi lilv-utils jalv jackd2 openbox ardour qtractor)
readonly deb_src_list=/etc/apt/sources.list.d/tavro-deb-src.sources

say() { printf 'setup: %s\n' "$*"; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Package lists are refreshed at most once per run, and only when something is missing.
lists_fresh=no
refresh_package_lists() {
  [ "$lists_fresh" = yes ] && return
  say "updating the package lists"
  as_root apt-get update -q
  lists_fresh=yes
}

is_installed() {
  dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null | grep -q '^ii'
}

install_packages() {  # apt-get options, then the packages
  local options=() missing=() package
  while [ $# -gt 0 ] && [ "${1#-}" != "$1" ]; do options+=("$1"); shift; done
  for package in "$@"; do
    is_installed "$package" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return
  # wine32 is an i386 package: the architecture must be known before the lists are read.
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    say "adding the i386 architecture"
    as_root dpkg --add-architecture i386
  fi
  refresh_package_lists
  say "installing ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${options[@]}" "${missing[@]}"
}

# The Debian mirror this machine already uses, so that source packages come from the same place.
debian_mirror() {
  local uri
  uri=$(grep -h -m1 -E '^URIs:.*/debian/?$' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n1 | awk '{print $2}')
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri=$(awk '$1 == "deb" && $2 ~ /\/debian\/?$/ {print $2; exit}' /etc/apt/sources.list)
  fi
  printf '%s\n' "${uri:-http://deb.debian.org/debian}"
}

enable_source_packages() {
  [ -f "$deb_src_list" ] && return
  say "enabling Debian source packages ($deb_src_list)"
  printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$(debian_mirror)" | as_root tee "$deb_src_list" >/dev/null
  lists_fresh=no
}

# Prints the Debian source description (.dsc) of a source package, downloading it once into the
# cache. Debian's own patches (security fixes among them) are applied when it is unpacked.
find_source() {  # source package
  local package=$1 cache=$deps_dir/src download dsc
  dsc=$(ls "$cache/${package}_"*.dsc 2>/dev/null | head -n1 || true)
  if [ -z "$dsc" ]; then
    enable_source_packages >&2
    refresh_package_lists >&2
    # apt's download helper runs as an unprivileged user: give it a folder it can write.
    download=$(mktemp -d)
    chmod 755 "$download"
    if id _apt >/dev/null 2>&1; then as_root chown _apt "$download"; fi
    (cd "$download" && as_root apt-get source -q --download-only "$package") >&2
    mkdir -p "$cache"
    as_root mv "$download/${package}_"* "$cache"/
    as_root rmdir "$download"
    dsc=$(ls "$cache/${package}_"*.dsc | head -n1)
  fi
  printf '%s\n' "$dsc"
}

# Builds one CMake project from a Debian source package with a Windows toolchain and installs it
# into the cache folder of that triple, where the Windows toolchain files look for libraries.
# "@triple@" in a configure argument stands for the triple.
build_windows_library() {  # source package, triple, extra configure arguments...
  local package=$1 triple=$2 dsc
  shift 2
  local prefix=$deps_dir/$triple work=$deps_dir/build-$package-$triple
  dsc=$(find_source "$package")
  rm -rf "$work"
  mkdir -p "$work"
  dpkg-source --no-check -x "$dsc" "$work/src" >"$work/unpack.log" \
    || { cat "$work/unpack.log" >&2; return 1; }
  say "building $package for $triple"
  cmake -S "$work/src" -B "$work/build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/toolchain-$triple.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF \
    "${@//@triple@/$triple}" >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; return 1; }
  cmake --build "$work/build" -j "$(nproc)" >"$work/build.log" || { cat "$work/build.log" >&2; return 1; }
  cmake --install "$work/build" >/dev/null
  rm -rf "$work"
}

# Each Windows library is built once per triple; the files named show that it is already there.
install_windows_library() {  # source package, installed file, extra configure arguments...
  local package=$1 installed=$2 triple
  shift 2
  for triple in "${windows_triples[@]}"; do
    [ -f "$deps_dir/$triple/$installed" ] && continue
    build_windows_library "$package" "$triple" "$@"
  done
}

install_windows_libraries() {
  install_windows_library libpng1.6 lib/libpng16.a \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DSKIP_INSTALL_EXECUTABLES=ON -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON \
    -DZLIB_LIBRARY=/usr/@triple@/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/@triple@/include
  # Debian's source leaves the version to git, which a source package does not have.
  install_windows_library benchmark lib/libbenchmark.a \
    -DGIT_VERSION=1.7.1 -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
    -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_INSTALL_DOCS=OFF
}

install_packages "${packages[@]}"
install_packages --no-install-recommends "${host_packages[@]}"
install_windows_libraries
say "ready (Windows libraries in $deps_dir)"
