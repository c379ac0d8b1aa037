#!/usr/bin/env bash
# Runs one command with an X display of its own: starts Xvfb on the first free display number of
# a range, runs the command with DISPLAY pointing at it, and stops that Xvfb by its process id.
# Windows programs run by the command under Wine keep the display until their Wine prefix has no
# process left, so with --wine-prefix the display is stopped only after the prefix's wineserver
# has ended.
#
# Usage: tools/with-xvfb.sh [--wine-prefix PREFIX] COMMAND [ARGUMENTS...]
#
# Environment:
#   TAVRO_XVFB_DISPLAYS  the display numbers to try, FIRST-LAST (default 120-139)
set -uo pipefail

prefix=
if [ "${1:-}" = --wine-prefix ]; then
  prefix=$2
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: with-xvfb.sh [--wine-prefix PREFIX] COMMAND [ARGUMENTS...]" >&2; exit 2; }

range=${TAVRO_XVFB_DISPLAYS:-120-139}
first=${range%-*}
last=${range#*-}
ready=$(mktemp)
server=

stop_server() {
  if [ -n "$prefix" ]; then WINEPREFIX=$prefix wineserver -w 2>/dev/null; fi
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -f "$ready"
}
trap stop_server EXIT
trap 'exit 143' TERM INT

# Xvfb writes its display number to the ready file once it accepts connections; one that cannot
# take the display (another server has it) exits, and the next number is tried.
for display in $(seq "$first" "$last"); do
  [ -e "/tmp/.X$display-lock" ] && continue
  : > "$ready"
  # -noreset: otherwise the server resets each time its last client leaves, and a program that
  # connects just then has its connection refused.
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -noreset -displayfd 3 3>"$ready" 2>/dev/null &
  server=$!
  for _ in $(seq 100); do
    [ -s "$ready" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  if [ -s "$ready" ] && kill -0 "$server" 2>/dev/null; then break; fi
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  server=
done
[ -n "$server" ] || { echo "with-xvfb.sh: no free X display in $range" >&2; exit 1; }

DISPLAY=":$(head -n1 "$ready")" "$@"
