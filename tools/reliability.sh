#!/usr/bin/env bash
# Reliability checks of the plug-in: fuzzing, the native test suite under AddressSanitizer with
# UndefinedBehaviorSanitizer and under ThreadSanitizer, and the soak. CI runs the bounded form
# (four minutes of fuzzing shared by all fuzz targets, a minute of soak); --long runs ten minutes
# per fuzz target and a long soak. Any crash, sanitizer report, leak, broken rule or allocation
# while processing fails.
#
# The fuzz targets are those the fuzz tree lists in fuzzers.txt, run TAVRO_JOBS at a time, each for
# its share of the fuzzing time, from its seeds and its saved reproducers (always replayed first).
# The sanitizer trees build and run the tests their presets keep: linux-asan every test but the
# scripts' checks, linux-tsan the programs that run threads of their own.
#
# Usage: tools/reliability.sh [--long] [fuzz] [asan] [tsan] [soak]    (no part named: all four)
#
# Environment:
#   TAVRO_FUZZ_SECONDS   the fuzzing time shared by all fuzz targets (default 240; with --long,
#                        600 seconds per target)
#   TAVRO_JOBS           parallel build, test and fuzzing jobs (default: the smaller of 4 and the
#                        core count)
#   TAVRO_BUILD_PREFIX   build trees are <prefix><preset> (default build/: the presets' own trees,
#                        so trees CI has built already are reused)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

long=0
parts=()
for argument in "$@"; do
  case "$argument" in
    --long) long=1 ;;
    fuzz|asan|tsan|soak) parts+=("$argument") ;;
    -h|--help) sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "reliability.sh: unknown argument '$argument' (try --help)" >&2; exit 2 ;;
  esac
done
[ ${#parts[@]} -eq 0 ] && parts=(fuzz asan tsan soak)

cores=$(nproc 2>/dev/null || echo 2)
jobs=${TAVRO_JOBS:-$(( cores < 4 ? cores : 4 ))}
prefix=${TAVRO_BUILD_PREFIX:-build/}

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# The suppressions name one fault inside libX11 (see the file), not ours.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$here/tests/tsan-suppressions.txt"

summary=()
note() { summary+=("$*"); echo "== $*"; }

# The parts run as `part || status=1`, and inside such a list bash ignores `set -e`: every step
# below passes its failure on itself, with `|| return 1`.

configure_and_build() {  # preset, build tree, targets...
  local preset=$1 tree=$2
  shift 2
  mkdir -p "$tree"
  cmake --preset "$preset" -B "$tree" > "$tree/configure.log" 2>&1 || { cat "$tree/configure.log"; return 1; }
  if [ $# -gt 0 ]; then
    cmake --build "$tree" -j "$jobs" --target "$@"
  else
    cmake --build "$tree" -j "$jobs"
  fi
}

# One fuzz target for its share of the time, from those of its corpus folders that exist. Its log
# is <tree>/fuzz-<name>.log, its exit status goes to <log>.status.
fuzz_target() {  # tree, name, program, seconds, corpus folders...
  local tree=$1 name=$2 program=$3 seconds=$4
  shift 4
  local log=$tree/fuzz-$name.log artifacts=$tree/fuzz-artifacts/$name/ folders=() folder status=0
  for folder in "$@"; do [ -d "$folder" ] && folders+=("$folder"); done
  mkdir -p "$artifacts"
  "$program" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 -print_final_stats=1 \
      -artifact_prefix="$artifacts" "${folders[@]}" > "$log" 2>&1 || status=$?
  echo "$status" > "$log.status"
}

run_fuzz() {
  local tree=${prefix}fuzz
  configure_and_build fuzz "$tree" tavro_fuzzers || return 1

  # The saved reproducers and the seeds first, in this build: some faults show only in it.
  if ! "$tree/tests/fuzz/fuzz_regressions" > "$tree/fuzz-regressions.log" 2>&1; then
    grep -v '^replaying' "$tree/fuzz-regressions.log" | tail -40
    note "fuzz regressions: FAILED in the fuzz build (log: $tree/fuzz-regressions.log)"
    return 1
  fi
  note "fuzz regressions: every saved reproducer and seed keeps every rule in the fuzz build"

  local corpus=$tree/fuzz-corpus
  rm -rf "$corpus/seeds"
  "$tree/tests/fuzz/fuzz_seed_writer" "$corpus/seeds" || return 1
  local names=() programs=() seed_folders=() name program seed_folder
  while IFS=$'\t' read -r name program seed_folder; do
    names+=("$name"); programs+=("$program"); seed_folders+=("$seed_folder")
  done < "$tree/fuzzers.txt"
  local count=${#names[@]}
  [ "$count" -gt 0 ] || { note "fuzz: $tree/fuzzers.txt lists no fuzz target"; return 1; }

  # Every target gets the same share; with more targets each gets less, the time stays the same.
  local parallel=$(( jobs < count ? jobs : count )) seconds
  if [ -n "${TAVRO_FUZZ_SECONDS:-}" ]; then
    seconds=$(( TAVRO_FUZZ_SECONDS * parallel / count ))
  elif [ "$long" -eq 1 ]; then
    seconds=600
  else
    seconds=$(( 240 * parallel / count ))
  fi
  [ "$seconds" -gt 0 ] || seconds=1
  note "fuzz: $count targets, $parallel at a time, ${seconds}s each"

  # The first folder takes what the fuzzer finds; the others are read: the seeds the seed writer
  # made for the target, the folder its build names, and the saved reproducers.
  local i running=0
  for i in "${!names[@]}"; do
    if [ "$running" -ge "$parallel" ]; then
      wait -n
      running=$(( running - 1 ))
    fi
    mkdir -p "$corpus/work/${names[i]}"
    fuzz_target "$tree" "${names[i]}" "${programs[i]}" "$seconds" "$corpus/work/${names[i]}" \
        "$corpus/seeds/${names[i]}" ${seed_folders[i]:+"${seed_folders[i]}"} "$here/tests/fuzz/regressions/${names[i]}" &
    running=$(( running + 1 ))
  done
  wait

  local total=0 failed=0 log runs status
  for name in "${names[@]}"; do
    log=$tree/fuzz-$name.log
    status=$(cat "$log.status" 2>/dev/null || echo 1)
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    runs=${runs:-0}
    total=$(( total + runs ))
    if [ "$status" -ne 0 ]; then
      failed=1
      tail -60 "$log"
      note "fuzz $name: FAILED after $runs executions (exit $status); reproducer in $tree/fuzz-artifacts/$name/ -" \
           "keep it as tests/fuzz/regressions/$name/<name> once the fault is mended"
    else
      note "fuzz $name: $runs executions in ${seconds}s, no crash, no sanitizer report, no leak"
    fi
  done
  note "fuzz total: $total executions"
  return $failed
}

# The tests the preset keeps (see CMakePresets.json), and only what they need built.
run_sanitized_suite() {  # preset
  local preset=$1 tree=${prefix}$1
  configure_and_build "$preset" "$tree" tavro_tests || return 1
  ctest --test-dir "$tree" --output-on-failure -j "$jobs" --timeout 900 || return 1
  local count
  count=$(ctest --test-dir "$tree" -N | sed -n 's/^Total Tests: *//p')
  note "$preset: its $count tests passed"
}

run_soak() {
  local tree=${prefix}linux
  configure_and_build linux "$tree" TavroDelay tavro_soak || return 1
  if [ "$long" -eq 1 ]; then
    "$tree/tests/soak/tavro_soak" --long || return 1
  else
    "$tree/tests/soak/tavro_soak" --budget 50 || return 1
  fi
  note "soak: no allocation while processing, factory presets finite, every extreme setting finite and within the limit of the feedback loop's bound, held loops quiet again once lowered"
}

status=0
for part in "${parts[@]}"; do
  started=$SECONDS
  case "$part" in
    fuzz) run_fuzz || status=1 ;;
    asan) run_sanitized_suite linux-asan || { status=1; note "linux-asan: FAILED"; } ;;
    tsan) run_sanitized_suite linux-tsan || { status=1; note "linux-tsan: FAILED"; } ;;
    soak) run_soak || { status=1; note "soak: FAILED"; } ;;
  esac
  note "$part took $(( SECONDS - started ))s"
done

echo
echo "reliability summary:"
printf '  %s\n' "${summary[@]}"
exit $status
