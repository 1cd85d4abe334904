#!/usr/bin/env bash
# The main job: builds the program and lets it play the practice board under Wine for a while, then
# prints what the board logged beside what the program's status lines show.
#   tools/demo.sh [--seconds N] [--shot FILE]
# Everything runs through the build's wine.sh: without DISPLAY on its private Xvfb screen; with
# DISPLAY set on that display, with a Wine prefix of its own (TARVO_WINE_USE_DISPLAY=1). The board
# and the program start, and are probed and stopped, as tools/program-run.sh does it for the
# measuring scripts. The last line is for scripts:
#   games=N best=S shown_games=N2 shown_hiscore=S2
# N and S from the board's log (games that reached their end screen, game over or level clear, whose
# button the program presses to go on, and the best of their final scores: what the program counts),
# N2 and S2 from the status lines ("?" where a line could not be read).
set -euo pipefail
# shellcheck source=tools/program-run.sh
source "$(dirname "$0")/program-run.sh"

# A chain of 45 balls creeping at 35 px/s reaches the hole about 36 s into a game: two whole games
# end about 80 s after AutoPlay is pressed (the intro screens take 2 s, a game-over screen 2 s);
# the rest is margin. A long chain keeps giving the program clusters to shoot at.
seconds=100
shot=""

usage() {
    cat <<'EOF'
usage: tools/demo.sh [--seconds N] [--shot FILE] [--help]
Builds RavokTarvo.exe, the practice board and tarvo_probe (installing what is missing when run as
root on Debian 12), starts the board and the program under Wine, presses AutoPlay and lets the
program play, then prints the games the board logged beside the program's status lines.
  --seconds N   how long the program plays (default 100: at least two whole games)
  --shot FILE   where the screenshot of the whole screen goes (PNG; default build/demo/screen.png)
  --help        this text
Runs on a private Xvfb screen when DISPLAY is unset, else on DISPLAY. Ends with one line:
  games=N best=S shown_games=N2 shown_hiscore=S2
EOF
}

fail() {
    complain "$*"
    exit 1
}

while [ $# -gt 0 ]; do
    case "$1" in
        --seconds)
            if [ $# -lt 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]] || [ "$((10#$2))" -eq 0 ]; then
                usage >&2
                fail "--seconds needs a whole number above 0"
            fi
            seconds=$((10#$2)); shift 2 ;;
        --shot)
            if [ $# -lt 2 ] || [ -z "$2" ]; then
                usage >&2
                fail "--shot needs a file name"
            fi
            shot="$2"; shift 2 ;;
        -h|--help) usage; exit 0 ;;
        *) usage >&2; fail "unknown option: $1" ;;
    esac
done

work="${TARVO_BUILD_DIR:-$root/build}/demo"
mkdir -p "$work"
[ -n "$shot" ] || shot="$work/screen.png"
case "$shot" in /*) ;; *) shot="$PWD/$shot" ;; esac
mkdir -p "$(dirname "$shot")"
started=$SECONDS

# ---- install and build ----

if [ "$(id -u)" = 0 ]; then
    "$root/tools/setup-debian.sh" >"$work/setup.log" 2>&1 || { tail -20 "$work/setup.log" >&2; fail "installing the packages failed (log: $work/setup.log)"; }
fi
for tool in cmake Xvfb wine xwd; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run this as root on Debian 12 to install what is needed"
done
[ -x /usr/bin/convert ] || fail "ImageMagick's convert is missing: run this as root on Debian 12 to install what is needed"

# The 32-bit program as it ships where this kernel runs 32-bit Wine, else the 64-bit build.
pick_build
echo "building RavokTarvo.exe, practice_board.exe and tarvo_probe.exe in $build (log: $work/build.log)"
t0=$SECONDS
build_programs >"$work/build.log" 2>&1 || { tail -30 "$work/build.log" >&2; fail "the build failed (log: $work/build.log)"; }
for exe in RavokTarvo practice_board tarvo_probe; do
    [ -f "$build/$exe.exe" ] || fail "the build made no $build/$exe.exe"
done
echo "built in $((SECONDS - t0)) s"

# ---- display and Wine ----

board_pid="" program_pid="" stop_wine=0
cleanup() {
    set +e
    stop_started
    [ "$stop_wine" = 1 ] && "$build/wine.sh" stop
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ -z "${DISPLAY:-}" ]; then
    # The build's own headless screen and prefix; stopped at the end unless it was running already.
    unset TARVO_WINE_USE_DISPLAY
    "$build/wine.sh" running || stop_wine=1
    "$build/wine.sh" start || fail "could not start Xvfb and Wine (see $build/wine/)"
    display="$("$build/wine.sh" env | sed -n 's/^DISPLAY=//p')"
    echo "display: private Xvfb screen $display"
else
    # The caller's display, with the build's prefix for it; its wineserver is ended at the end
    # (wine.sh stop in this mode ends only that one).
    export TARVO_WINE_USE_DISPLAY=1
    display="$DISPLAY"
    prefix="$build/wine/display/prefix"
    [ -f "$build/wine/display/prefix.ready" ] || echo "making a Wine prefix in $prefix"
    stop_wine=1
    "$build/wine.sh" start || fail "could not start Wine on $display (see $build/wine/display/)"
    echo "display: $display (Wine prefix $prefix)"
fi

alive() { kill -0 "$1" 2>/dev/null; }

# ---- the board and the program ----

log="$work/board.jsonl"
start_board "$log" --seed 1 --pos 260,40 --balls 45 --creep 35 || exit 1

# A fresh folder with a fresh settings file: fastest play, the defaults otherwise (always on top).
start_program PlaySpeed=1 || exit 1
wait_until 60 program_shows '^status0=Monitoring game\.\.\.$' || {
    alive "$program_pid" || fail "the program ended at start-up (output: $work/program.out)"
    fail "the program never showed \"Monitoring game...\" (it shows \"$(probe | sed -n 's/^status0=//p')\")"
}
echo "the program is monitoring the board; pressing AutoPlay"
probe --press autoplay >/dev/null || fail "tarvo_probe could not press AutoPlay"

# ---- play ----

# The board's log, one line per finished game: game level score cleared end (end: the name of the
# end screen it showed, "-" while none has come up yet). The log's keys come in a fixed order
# (tools/board/session.h).
finished_games() {
    awk '
        function field(key,   m) {
            if (match($0, "\"" key "\":[^,}]*")) { m = substr($0, RSTART, RLENGTH); sub(/^[^:]*:/, "", m); gsub(/"/, "", m); return m }
            return ""
        }
        /"event":"game_over"/ { g = field("game"); order[++n] = g; level[g] = field("level"); score[g] = field("score"); cleared[g] = field("cleared") }
        /"event":"screen"/ && /"screen":"(game_over|level_clear|round_clear)/ { end[field("game")] = field("screen") }
        END { for (i = 1; i <= n; i++) { g = order[i]; print g, level[g], score[g], cleared[g], (g in end) ? end[g] : "-" } }
    ' "$log"
}
# "N S": the games whose end screen has come up and the best of their final scores. The program counts
# a game at every end screen with a button to go on (play again, next level).
game_over_count() {
    finished_games | awk '$5 != "-" { n++; if ($3 > best) best = $3 } END { print n + 0, best + 0 }'
}

play_start=$SECONDS
checked=0
while :; do
    elapsed=$((SECONDS - play_start))
    [ "$elapsed" -ge "$seconds" ] && break
    sleep "$((seconds - elapsed < 10 ? seconds - elapsed : 10))"
    alive "$board_pid" || fail "the practice board ended during play (output: $work/board.out)"
    alive "$program_pid" || fail "the program ended during play (output: $work/program.out)"
    if [ "$checked" = 0 ]; then
        checked=1
        probe | grep -qx 'playing=1' || echo "demo: warning: the program does not show that it plays" >&2
    fi
    read -r n best < <(game_over_count)
    echo "playing: $((SECONDS - play_start)) s of $seconds, games ended so far: $n, best score: $best"
done

# ---- screenshot, stop, results ----

xwd -root -silent -display "$display" | /usr/bin/convert xwd:- "$shot" || fail "the screenshot failed"
echo "screenshot: $shot"

probe --press autoplay >/dev/null || fail "tarvo_probe could not stop AutoPlay"
# The program keeps reading the board after autoplay stops, and counts a game-over screen up to a
# monitor tick (0.5 s) after it shows; a game can also end meanwhile. So both sides are read once
# more when they differ.
status=""
for _ in 1 2; do
    sleep 2
    status="$(probe || true)"
    read -r n best < <(game_over_count)
    shown_games="$(sed -n 's/^status2=Games: \([0-9][0-9]*\)$/\1/p' <<<"$status")"
    shown_hiscore="$(sed -n 's/^status3=HiScore: \([0-9][0-9]*\)$/\1/p' <<<"$status")"
    [ "$n" = "$shown_games" ] && [ "$best" = "$shown_hiscore" ] && break
done
grep -q '^status0=' <<<"$status" || fail "the program's window was gone at the end"
grep -qx 'playing=0' <<<"$status" || echo "demo: warning: the program still shows that it plays after AutoPlay was pressed again" >&2

echo
echo "games the board logged:"
finished_games | while read -r game level score cleared end; do
    if [ "$cleared" = true ]; then how="cleared the chain"; else how="the chain reached the hole"; fi
    if [ "$end" = - ]; then how="$how, its end screen not shown yet"; else how="$how, ended at the $end screen"; fi
    printf '  game %s (level %s): final score %s, %s\n' "$game" "$level" "$score" "$how"
done
[ -n "$(finished_games)" ] || echo "  (none finished)"
echo "the program's status lines:"
sed -n 's/^status\([0-4]\)=\(.*\)$/  line \1: \2/p' <<<"$status"
echo "took $((SECONDS - started)) s in all"

close_program 5 || echo "demo: warning: the program did not close within 5 s; ended it" >&2
# Everything ends before the last line, so that nothing comes after it.
cleanup >/dev/null 2>&1
trap - EXIT
echo "games=$n best=$best shown_games=${shown_games:-?} shown_hiscore=${shown_hiscore:-?}"
