#!/usr/bin/env bash
# Soak: the program plays the practice board (short games) for a while, and its memory, objects,
# games and status lines are sampled every minute.
#   tools/soak.sh [--minutes N] [--interval S] [--build DIR] [--out DIR]
# --minutes: how long autoplay runs (default 60); --interval: seconds between samples (default 60);
# --build: the Windows build tree (default as tools/wine-build.sh picks it); --out: where the CSV
# and the logs go (default a new folder under /tmp). Prints a summary at the end.
#
# Columns of soak.csv:
#   elapsed_s     seconds since autoplay was pressed
#   vmrss_kb      VmRSS of the Wine process running the program (Linux side); rss_anon_kb its
#                 anonymous part; vmdata_kb its private data mappings
#   private_bytes, pagefile_usage, working_set   GetProcessMemoryInfo, as Windows sees the program;
#                 Wine leaves private_bytes 0 for another process, and pagefile_usage is the same
#                 commit charge
#   gdi_objects   live entries of the program's GDI handle table (tarvo_proc_stats)
#   windows       the program's windows (Wine's GetGuiResources answers 0, so USER objects have no
#                 count of their own; gui_gdi and gui_user record that 0)
#   cpu_s         utime + stime of the process so far
#   games         game_over events in the board's log; shots: shot events; playing, status0..4:
#                 tarvo_probe
set -euo pipefail
# shellcheck source=tools/program-run.sh
source "$(dirname "$0")/program-run.sh"

minutes=60 interval=60 build_arg="" work=""
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) minutes="$2"; shift 2 ;;
    --interval) interval="$2"; shift 2 ;;
    --build) build_arg="$2"; shift 2 ;;
    --out) work="$2"; shift 2 ;;
    *) echo "usage: tools/soak.sh [--minutes N] [--interval S] [--build DIR] [--out DIR]" >&2; exit 2 ;;
  esac
done
[ -n "$work" ] || work="$(mktemp -d /tmp/tarvo-soak.XXXXXX)"
mkdir -p "$work"
work="$(cd "$work" && pwd)"

prepare_build "$build_arg"
trap stop_started EXIT
log="$work/board.jsonl"
start_board "$log" --balls 12 --creep 40 --pos 260,40
# No start-up sound, the rest as shipped.
start_program AlwaysHint=1 SoundFile=

probe --press autoplay >/dev/null
wait_until 15 program_shows '^playing=1$' || {
  complain "autoplay did not start"
  exit 1
}
ticks_per_s="$(getconf CLK_TCK)"
csv="$work/soak.csv"
echo "elapsed_s,vmrss_kb,rss_anon_kb,vmdata_kb,private_bytes,pagefile_usage,working_set,gdi_objects,windows,gui_gdi,gui_user,cpu_s,games,shots,playing,status0,status1,status2,status3,status4" >"$csv"

# key=value of a line of tarvo_proc_stats or tarvo_probe output.
field() {
  sed -n "s/.*\\b$2=\\([^ ]*\\).*/\\1/p" <<<"$1" | head -n 1
}

sample() {
  local elapsed="$1" stats shown cpu
  kill -0 "$program_pid" 2>/dev/null || { complain "the program has ended"; return 1; }
  stats="$(wine_run "$build/tarvo_proc_stats.exe")"
  shown="$(probe)"
  cpu="$(awk -v t="$(cpu_ticks "$program_pid")" -v hz="$ticks_per_s" 'BEGIN { printf "%.1f", t / hz }')"
  printf '%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,"%s","%s","%s","%s","%s"\n' "$elapsed" \
    "$(status_kb "$program_pid" VmRSS)" "$(status_kb "$program_pid" RssAnon)" "$(status_kb "$program_pid" VmData)" \
    "$(field "$stats" private_bytes)" "$(field "$stats" pagefile_usage)" "$(field "$stats" working_set)" "$(field "$stats" gdi_objects)" \
    "$(field "$stats" windows)" "$(field "$stats" gui_gdi)" "$(field "$stats" gui_user)" "$cpu" \
    "$(grep -c '"event":"game_over"' "$log" || true)" "$(grep -c '"event":"shot"' "$log" || true)" \
    "$(field "$shown" playing)" "$(sed -n 's/^status0=//p' <<<"$shown")" "$(sed -n 's/^status1=//p' <<<"$shown")" \
    "$(sed -n 's/^status2=//p' <<<"$shown")" "$(sed -n 's/^status3=//p' <<<"$shown")" \
    "$(sed -n 's/^status4=//p' <<<"$shown")" >>"$csv"
  tail -n 1 "$csv"
}

echo "soak: $minutes min, a sample every $interval s, into $csv"
start="$(date +%s)"
end=$((start + minutes * 60))
next="$start"
while :; do
  now="$(date +%s)"
  [ "$now" -le "$end" ] || break
  if [ "$now" -ge "$next" ]; then
    sample $((now - start)) || break
    next=$((next + interval))
  fi
  sleep 1
done

# Summary: first, last and largest resident size; growth per hour between the first and the last
# sample and as the least-squares slope over all samples.
awk -F, 'NR > 1 {
    n++; t = $1; r = $2; p = $5 > 0 ? $5 : $6; g = $8; w = $9
    if (n == 1) { t0 = t; r0 = r; p0 = p; g0 = g; w0 = w; rmax = r }
    if (r > rmax) rmax = r
    st += t; sr += r; stt += t * t; str += t * r; games = $13; shots = $14
    t1 = t; r1 = r; p1 = p; g1 = g; w1 = w
  }
  END {
    if (n < 2) { print "too few samples"; exit 1 }
    h = (t1 - t0) / 3600
    slope = (n * str - st * sr) / (n * stt - st * st) * 3600
    printf "samples %d over %.1f min; games %d, shots %d\n", n, (t1 - t0) / 60, games, shots
    printf "VmRSS kB: first %d, last %d, max %d; growth %+.0f kB/h (ends), %+.0f kB/h (fit)\n", r0, r1, rmax, (r1 - r0) / h, slope
    printf "private bytes: first %d, last %d (%+.0f kB/h)\n", p0, p1, (p1 - p0) / 1024 / h
    printf "GDI objects: first %d, last %d; windows: first %d, last %d\n", g0, g1, w0, w1
  }' "$csv" | tee "$work/summary.txt"
echo "soak: $csv"
