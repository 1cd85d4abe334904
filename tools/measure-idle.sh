#!/usr/bin/env bash
# Idle cost: the CPU time the program uses while it only monitors the practice board (autoplay
# off), once with AlwaysHint on (the default) and once with it off, each in a fresh program.
#   tools/measure-idle.sh [--seconds N] [--settle N] [--build DIR] [--board "OPTIONS"]
# --seconds: the measured span (default 60); --settle: the wait after start-up before it (default
# 10); --build: the Windows build tree (default as tools/wine-build.sh picks it); --board: the
# board's options (default "--screen play --freeze": a still play screen, read in full on every tick).
# Under Wine the program is a Linux process: its CPU time is utime + stime of /proc/PID/stat. The
# first row runs the board alone, the baseline of the shared Xvfb and wineserver.
set -euo pipefail
# shellcheck source=tools/program-run.sh
source "$(dirname "$0")/program-run.sh"

seconds=60 settle=10 build_arg="" board_options="--screen play --freeze"
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --settle) settle="$2"; shift 2 ;;
    --build) build_arg="$2"; shift 2 ;;
    --board) board_options="$2"; shift 2 ;;
    *) echo "usage: tools/measure-idle.sh [--seconds N] [--settle N] [--build DIR] [--board \"OPTIONS\"]" >&2; exit 2 ;;
  esac
done
work="$(mktemp -d /tmp/tarvo-idle.XXXXXX)"
prepare_build "$build_arg"
trap stop_started EXIT
hz="$(getconf CLK_TCK)"

# The build's Xvfb and wineserver, which do the screen copies and the messages for every Wine
# process of the build: their CPU is shared with the board, so a run without the program is the
# baseline.
xvfb_pid="$(cat "$build/wine/depth${TARVO_WINE_DEPTH:-24}/xvfb.pid")"
prefix="$build/wine/depth${TARVO_WINE_DEPTH:-24}/prefix"
# The prefix's wineserver, which starts with the first Wine program of a run and may end after the
# last: looked up once the board runs.
server_pid=""
find_server() {
  local p
  server_pid=""
  for p in /proc/[0-9]*; do
    case "$(head -c 200 "$p/cmdline" 2>/dev/null | tr '\0' ' ')" in
      *wineserver*) tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$prefix" && server_pid="$(basename "$p")" ;;
    esac
  done
}

percent() {
  awk -v t="$1" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }'
}

# One run: $1 = AlwaysHint, or "none" for the board alone.
measure() {
  local hint="$1" p0=0 p1=0 b0 b1 x0 x1 w0 w1 status="-"
  # shellcheck disable=SC2086 # the board's options are words
  start_board "$work/board.jsonl" --pos 260,40 $board_options
  # No start-up sound, the rest as shipped.
  [ "$hint" = none ] || start_program AlwaysHint="$hint" SoundFile=
  sleep "$settle"
  find_server
  [ "$hint" = none ] || p0="$(cpu_ticks "$program_pid")"
  b0="$(cpu_ticks "$board_pid")" x0="$(cpu_ticks "$xvfb_pid")" w0="$(cpu_ticks "$server_pid")"
  sleep "$seconds"
  # A process that ended during the span leaves no figure to trust.
  if ! kill -0 "$board_pid" 2>/dev/null || { [ "$hint" != none ] && ! kill -0 "$program_pid" 2>/dev/null; }; then
    stop_started
    printf '%-12s   (the board or the program ended during the span: no figures)\n' "$hint"
    return 0
  fi
  [ "$hint" = none ] || p1="$(cpu_ticks "$program_pid")"
  b1="$(cpu_ticks "$board_pid")" x1="$(cpu_ticks "$xvfb_pid")" w1="$(cpu_ticks "$server_pid")"
  [ "$hint" = none ] || status="$(probe | sed -n 's/^status0=//p')"
  stop_started
  printf '%-12s %9s %9s %9s %11s   %s\n' "$hint" "$(percent $((p1 - p0)))" "$(percent $((b1 - b0)))" \
    "$(percent $((x1 - x0)))" "$(percent $((w1 - w0)))" "$status"
}

echo "CPU in % of one core over $seconds s, after $settle s; board: $board_options"
printf '%-12s %9s %9s %9s %11s   %s\n' AlwaysHint program board Xvfb wineserver "status0"
measure none
measure 1
measure 0
