#!/usr/bin/env bash
# Every test: sets the machine up, builds Linux and both Windows targets with warnings as errors,
# runs each tree's tests (the Windows ones under Wine, each tree in its own Wine prefix, and the
# Linux renders compared with the Windows ones), the entry point tests of a build without a window
# layer, then each reliability check of tools/reliability.sh as a step of its own: fuzzing, the
# native suite under AddressSanitizer with UndefinedBehaviorSanitizer and under ThreadSanitizer
# (the tests their presets keep), and the soak, all bounded in time (tools/reliability.sh --long
# runs them for longer). Prints the time of each step at the end; ctest prints each test's.
#
# Usage: tools/test-all.sh
#
# Environment:
#   TAVRO_JOBS          parallel build and test jobs (default: the core count)
#   TAVRO_SKIP_SETUP=1  do not run tools/setup.sh (the machine is known to be ready)
#   TAVRO_WERROR        warnings as errors (default ON)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
jobs=${TAVRO_JOBS:-$(nproc 2>/dev/null || echo 2)}
export TAVRO_WERROR=${TAVRO_WERROR:-ON}
export TAVRO_JOBS=$jobs

# Every step runs even when an earlier one failed, so that one run shows every failure.
timings=()
failed=()
step() {  # name, command...
  local name=$1 started=$SECONDS outcome=passed
  shift
  printf '\n== %s\n' "$name"
  "$@" || { outcome=FAILED; failed+=("$name"); }
  timings+=("$(printf '%-28s %-7s %5ss' "$name" "$outcome" $(( SECONDS - started )))")
}

configure_and_build() {  # preset, extra configure arguments...
  local preset=$1
  shift
  cmake --preset "$preset" "$@" > "build-$preset-configure.log" 2>&1 || { cat "build-$preset-configure.log"; return 1; }
  rm -f "build-$preset-configure.log"
  cmake --build --preset "$preset" -j "$jobs"
}

run_tests() {  # preset
  ctest --preset "$1" -j "$jobs" --timeout 900
}

if [ "${TAVRO_SKIP_SETUP:-0}" != 1 ]; then
  step "set-up" bash tools/setup.sh
  [ ${#failed[@]} -eq 0 ] || { echo "test-all: the set-up failed; nothing can be built" >&2; exit 1; }
fi

# The Windows trees come first: the Linux tests compare their renders with the Windows ones.
step "build win32" configure_and_build win32
step "build win64" configure_and_build win64
step "build linux" configure_and_build linux "-DTAVRO_WINDOWS_TREES=$here/build/win32;$here/build/win64"
step "test linux" run_tests linux
step "test win32 (Wine)" run_tests win32
step "test win64 (Wine)" run_tests win64
# A build without a window layer keeps the record as it was: no editor claimed (its preset keeps
# the tests of the entry points only, and builds what they need).
no_window_layer() {
  configure_and_build linux-none && run_tests linux-none
}
step "linux without editor" no_window_layer
for part in fuzz asan tsan soak; do
  step "reliability: $part" bash tools/reliability.sh "$part"
done

printf '\ntime per step:\n'
printf '  %s\n' "${timings[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  printf '\nfailed: %s\n' "${failed[*]}"
  exit 1
fi
echo "all tests passed"
