# Shared by tools/measure-idle.sh and tools/soak.sh (sourced, not run): builds the Windows
# programs, and starts the practice board and the program under the build's Wine, each a process
# of its own that these helpers find again by its unique command line.
# The caller sets $work, the folder for the programs' copies and logs, before starting either.
# shellcheck shell=bash disable=SC2154

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Picks and builds the Windows build tree: $1 if given, else build/win where this kernel runs 32-bit
# Wine and build/win64 where it does not. Sets $build.
prepare_build() {
  local toolchain
  if [ -n "${1:-}" ]; then
    build="$1"
  elif /usr/lib/wine/wine --version >/dev/null 2>&1; then
    build="$root/build/win"
  else
    build="$root/build/win64"
  fi
  if [ ! -f "$build/CMakeCache.txt" ]; then
    case "$build" in
      *64*) toolchain="$root/cmake/mingw-x86_64.cmake" ;;
      *) toolchain="$root/cmake/mingw-i686.cmake" ;;
    esac
    cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$build" -j4 --target RavokTarvo practice_board tarvo_probe tarvo_proc_stats >/dev/null
  "$build/wine.sh" start
}

# Runs a Windows program of the build in the background, detached from this shell's terminal.
wine_background() {
  local out="$1"
  shift
  setsid "$build/wine.sh" "$@" </dev/null >"$out" 2>&1 &
}

# Runs a Windows program of the build in the foreground.
wine_run() {
  "$build/wine.sh" "$@" </dev/null 2>/dev/null | tr -d '\r'
}

# The Linux process id of the Wine process whose command line starts with $1 (a unique path);
# empty when there is none.
pid_of_exe() {
  local p
  for p in /proc/[0-9]*; do
    if [ "$({ tr '\0' '\n' <"$p/cmdline"; } 2>/dev/null | head -n 1)" = "$1" ]; then
      basename "$p"
      return 0
    fi
  done
}

# Waits up to $2 seconds for a command to succeed.
wait_until() {
  local command="$1" seconds="$2" i
  for ((i = 0; i < seconds * 5; i++)); do
    eval "$command" && return 0
    sleep 0.2
  done
  return 1
}

# The board with the given options and a log at $1 (a Linux path); sets $board_pid.
start_board() {
  local log="$1"
  shift
  rm -f "$log"
  cp "$build/practice_board.exe" "$work/practice_board.exe"
  wine_background "$work/board.out" "$work/practice_board.exe" "$@" --log "Z:${log//\//\\}"
  wait_until "grep -q '\"event\":\"screen\"' '$log' 2>/dev/null" 30 || {
    echo "the practice board did not start" >&2
    return 1
  }
  board_pid="$(pid_of_exe "$work/practice_board.exe")"
}

# The program from its own folder $work/program with Glimmerix.ini holding $1; sets $program_pid.
start_program() {
  mkdir -p "$work/program"
  cp "$build/RavokTarvo.exe" "$work/program/RavokTarvo.exe"
  printf '%s' "$1" >"$work/program/Glimmerix.ini"
  (cd "$work/program" && wine_background "$work/program.out" "$work/program/RavokTarvo.exe")
  wait_until "wine_run '$build/tarvo_probe.exe' | grep -q '^status2='" 30 || {
    echo "the program did not show its window" >&2
    return 1
  }
  program_pid="$(pid_of_exe "$work/program/RavokTarvo.exe")"
}

# Settings of the program; $1 = AlwaysHint (0 or 1). No start-up sound, the rest as shipped.
program_ini() {
  printf '[SPEED]\r\nPlaySpeed:=2\r\n[GENERAL]\r\nAlwaysHint:=%s\r\nMinimizeToTray:=0\r\nAlwaysOnTop:=1\r\n' "$1"
  printf '[AUTO-PLAY]\r\nAlwaysPlayAgain:=1\r\nPlayTime:=6\r\n[SOUND]\r\nPlaySoundOnStart2:=0\r\nSoundFile:=\r\n'
  printf '[GAME]\r\nfruits=0\r\ngapshot=0\r\n'
}

# utime + stime of a process in clock ticks; 0, with a warning, when there is no such process (an
# empty pid would otherwise read the system-wide /proc/stat).
cpu_ticks() {
  if [ -z "$1" ] || [ ! -r "/proc/$1/stat" ]; then
    echo "cpu_ticks: no process '$1'" >&2
    echo 0
    return 0
  fi
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# A field of /proc/PID/status in kB (VmRSS, RssAnon, VmData, ...).
status_kb() {
  awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"
}

# Closes the program and the board that these helpers started, by their process ids.
stop_started() {
  if [ -n "${program_pid:-}" ] && kill -0 "$program_pid" 2>/dev/null; then
    wine_run "$build/tarvo_probe.exe" --close >/dev/null
    wait_until "! kill -0 $program_pid 2>/dev/null" 10 || kill "$program_pid" 2>/dev/null
  fi
  if [ -n "${board_pid:-}" ] && kill -0 "$board_pid" 2>/dev/null; then
    kill "$board_pid" 2>/dev/null
  fi
  program_pid="" board_pid=""
}
