# Shared by tools/demo.sh, tools/measure-idle.sh and tools/soak.sh (sourced, not run): builds the
# Windows programs, and starts the practice board and the program under the build's Wine (its
# wine.sh), each a process of its own that these helpers find again by its unique command line.
# The caller sets $work, the folder for the programs' copies and logs, before starting either.
# Messages go to stderr under the caller's name.
# shellcheck shell=bash disable=SC2154

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=tools/wine-build.sh
source "$root/tools/wine-build.sh"
me="$(basename "$0" .sh)"

complain() {
  echo "$me: $*" >&2
}

# Sets $build, the Windows build tree: $1 if given, else the one windows_build picks.
pick_build() {
  windows_build "${1:-}"
  build="$win_build"
}

# Builds the programs the scripts run in $build (configuring it when new); prints CMake's output.
build_programs() {
  windows_build_targets RavokTarvo practice_board tarvo_probe tarvo_proc_stats
}

# Picks and builds the Windows build tree ($1 if given) and starts its Xvfb and Wine. Sets $build.
prepare_build() {
  pick_build "${1:-}"
  build_programs >/dev/null
  "$build/wine.sh" start
}

# Runs a Windows program of the build ($2, a Linux path, with its arguments) in the background from
# its own folder, detached from this shell's terminal, its output into $1. Sets $launched_pid, the
# process that becomes the Wine process.
wine_background() {
  local out="$1"
  shift
  (cd "$(dirname "$1")" && exec setsid "$build/wine.sh" "$@") </dev/null >"$out" 2>&1 &
  launched_pid=$!
}

# Runs a Windows program of the build in the foreground; its console's CR LF line ends as LF.
wine_run() {
  "$build/wine.sh" "$@" </dev/null 2>/dev/null | tr -d '\r'
}

# tarvo_probe with its arguments: the program's status lines, or --press BUTTON, --close.
probe() {
  wine_run "$build/tarvo_probe.exe" "$@"
}

# The program's settings file text: the defaults with the given KEY=VALUE entries changed (keys as
# in the file), from the program's own key table through tarvo_probe; its line ends unchanged.
settings_file() {
  "$build/wine.sh" "$build/tarvo_probe.exe" --settings "$@" </dev/null 2>/dev/null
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

# wait_until SECONDS CONDITION [ARGS...]
# Waits up to SECONDS for the condition (a function or command with its arguments) to succeed,
# trying it every 0.2 s. A condition that answers 2 or more gives up at once (what it waits for can
# no longer come), and that answer is returned; a timeout returns 1.
wait_until() {
  local deadline=$((SECONDS + $1)) answer
  shift
  while :; do
    "$@" && return 0
    answer=$?
    [ "$answer" -lt 2 ] || return "$answer"
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# Conditions for wait_until.
# The board's log $1 has an event of type $2; gives up when process $3 has ended first.
board_logged() {
  grep -q "\"event\":\"$2\"" "$1" 2>/dev/null && return 0
  kill -0 "$3" 2>/dev/null || return 2
  return 1
}
# The probe shows a line matching the pattern; gives up when the program of start_program has ended.
program_shows() {
  grep -q "$1" <<<"$(probe)" && return 0
  [ -z "${program_pid:-}" ] || kill -0 "$program_pid" 2>/dev/null || return 2
  return 1
}
# Process $1 has ended.
process_gone() {
  ! kill -0 "$1" 2>/dev/null
}

# The board with the given options and a log at $1 (a Linux path); sets $board_pid.
start_board() {
  local log="$1"
  shift
  rm -f "$log"
  cp "$build/practice_board.exe" "$work/practice_board.exe"
  wine_background "$work/board.out" "$work/practice_board.exe" "$@" --log "Z:${log//\//\\}"
  board_pid="$launched_pid"
  wait_until 30 board_logged "$log" screen "$board_pid" || {
    complain "the practice board's window never came (output: $work/board.out)"
    return 1
  }
  board_pid="$(pid_of_exe "$work/practice_board.exe")"
  board_pid="${board_pid:-$launched_pid}"
}

# The program from a fresh folder $work/program whose Glimmerix.ini holds the defaults with the
# given KEY=VALUE entries changed (settings_file); waits for its window. Sets $program_pid.
start_program() {
  rm -rf "$work/program"
  mkdir -p "$work/program"
  cp "$build/RavokTarvo.exe" "$work/program/RavokTarvo.exe"
  settings_file "$@" >"$work/program/Glimmerix.ini" || {
    complain "no settings file for $*"
    return 1
  }
  wine_background "$work/program.out" "$work/program/RavokTarvo.exe"
  program_pid="$launched_pid"
  wait_until 30 program_shows '^status2=' || {
    if kill -0 "$program_pid" 2>/dev/null; then
      complain "the program's window never came (output: $work/program.out)"
    else
      complain "the program ended at start-up (output: $work/program.out)"
    fi
    return 1
  }
  program_pid="$(pid_of_exe "$work/program/RavokTarvo.exe")"
  program_pid="${program_pid:-$launched_pid}"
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

# Asks the program to close and waits up to $1 seconds for it to end; ends it when it does not
# (answering 1).
close_program() {
  [ -n "${program_pid:-}" ] && kill -0 "$program_pid" 2>/dev/null || return 0
  probe --close >/dev/null
  wait_until "$1" process_gone "$program_pid" && return 0
  kill "$program_pid" 2>/dev/null
  return 1
}

# Closes the program and the board that these helpers started, by their process ids.
stop_started() {
  close_program 10 || true
  if [ -n "${board_pid:-}" ] && kill -0 "$board_pid" 2>/dev/null; then
    kill "$board_pid" 2>/dev/null
    wait_until 2 process_gone "$board_pid" || kill -9 "$board_pid" 2>/dev/null
  fi
  program_pid="" board_pid=""
}
