#!/usr/bin/env bash
# Reliability checks of the plug-in: fuzzing, the whole native test suite under AddressSanitizer
# with UndefinedBehaviorSanitizer and under ThreadSanitizer, and the soak. CI runs the bounded form
# (a minute per fuzz target, a minute of soak); --long runs ten minutes per fuzz target and a long
# soak. Any crash, sanitizer report, leak, broken rule or allocation while processing fails.
#
# Usage: tools/reliability.sh [--long] [fuzz] [asan] [tsan] [soak]    (no part named: all four)
#
# Environment:
#   TAVRO_FUZZ_SECONDS   seconds per fuzz target (default 60, with --long 600)
#   TAVRO_JOBS           parallel build and test jobs (default: the smaller of 4 and the core count)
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
    -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "reliability.sh: unknown argument '$argument' (try --help)" >&2; exit 2 ;;
  esac
done
[ ${#parts[@]} -eq 0 ] && parts=(fuzz asan tsan soak)

cores=$(nproc 2>/dev/null || echo 2)
jobs=${TAVRO_JOBS:-$(( cores < 4 ? cores : 4 ))}
prefix=${TAVRO_BUILD_PREFIX:-build/}
fuzz_seconds=${TAVRO_FUZZ_SECONDS:-$(( long ? 600 : 60 ))}
fuzz_targets=(program_chunk bank_chunk state_readers host_texts dispatcher_sequence)

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

summary=()
note() { summary+=("$1"); echo "== $1"; }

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

run_fuzz() {
  local tree=${prefix}fuzz
  local targets=(TavroDelay fuzz_seed_writer fuzz_regressions)
  for t in "${fuzz_targets[@]}"; do targets+=("fuzz_$t"); done
  configure_and_build fuzz "$tree" "${targets[@]}" || return 1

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
  local total=0 failed=0
  for t in "${fuzz_targets[@]}"; do
    mkdir -p "$corpus/work/$t" "$tree/fuzz-artifacts/$t"
    local log=$tree/fuzz-$t.log status=0
    "$tree/tests/fuzz/fuzz_$t" -max_total_time="$fuzz_seconds" -timeout=30 -rss_limit_mb=2560 \
        -print_final_stats=1 -artifact_prefix="$tree/fuzz-artifacts/$t/" \
        "$corpus/work/$t" "$corpus/seeds/$t" > "$log" 2>&1 || status=$?
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    runs=${runs:-0}
    total=$(( total + runs ))
    if [ "$status" -ne 0 ]; then
      failed=1
      tail -60 "$log"
      note "fuzz $t: FAILED after $runs executions (exit $status); reproducer in $tree/fuzz-artifacts/$t/ -" \
           "keep it as tests/fuzz/regressions/$t/<name> once the fault is mended"
    else
      note "fuzz $t: $runs executions in ${fuzz_seconds}s, no crash, no sanitizer report, no leak"
    fi
  done
  note "fuzz total: $total executions"
  return $failed
}

run_sanitized_suite() {  # preset
  local preset=$1 tree=${prefix}$1
  configure_and_build "$preset" "$tree" || return 1
  ctest --test-dir "$tree" --output-on-failure -j "$jobs" --timeout 900 || return 1
  note "$preset: the whole native test suite passed"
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
