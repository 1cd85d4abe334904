#!/usr/bin/env bash
# Runs a selection of a build's tests N times in a row while every core of the machine is kept busy,
# and stops at the first run that fails: the tests must hold on a loaded machine. Not part of the
# test command.
#
#   tools/stress-repeat.sh [--runs N] [--build DIR] [--no-load] [-R REGEX] [-- MORE CTEST ARGUMENTS]
#
# --runs N     runs (default 10)
# --build DIR  the build tree (default as tools/wine-build.sh picks it)
# --no-load    the same runs without the load
# -R REGEX     the tests (default: the end-to-end tests)
# The load is stress-ng with one CPU worker per core (`stress-ng --cpu 0`), or one busy shell loop
# per core where stress-ng is not installed. Each run's output goes to DIR/stress-repeat/run-N.log;
# the last line sums up: runs, failures, seconds.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs=10
build=""
load=1
regex='Program(E2E|TrayE2E|MenuE2E)\.'
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --no-load) load=0; shift ;;
    -R) regex="$2"; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "stress-repeat: unknown argument $1" >&2; exit 2 ;;
  esac
done
# shellcheck source=tools/wine-build.sh
source "$root/tools/wine-build.sh"
windows_build "$build"
build="$win_build"
[ -f "$build/CTestTestfile.cmake" ] || { echo "stress-repeat: no test tree in $build (build it first)" >&2; exit 2; }
logs="$build/stress-repeat"
mkdir -p "$logs"
rm -f "$logs"/run-*.log

loaders=()
stop_load() {
  local pid
  for pid in "${loaders[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${loaders[@]}"; do wait "$pid" 2>/dev/null; done
  loaders=()
}
trap stop_load EXIT
trap 'exit 130' INT TERM

if [ "$load" = 1 ]; then
  if command -v stress-ng >/dev/null; then
    stress-ng --cpu 0 --quiet &
    loaders+=($!)
    echo "load: stress-ng --cpu 0 ($(nproc) cores)"
  else
    for _ in $(seq 1 "$(nproc)"); do
      bash -c 'while :; do :; done' &
      loaders+=($!)
    done
    echo "load: $(nproc) busy loops"
  fi
else
  echo "load: none"
fi

failures=0
done_runs=0
start=$SECONDS
for run in $(seq 1 "$runs"); do
  t0=$SECONDS
  # Verbose, so that the log holds every test's output (wine.sh's lines among it).
  if ctest --test-dir "$build" -R "$regex" -V "${extra[@]}" >"$logs/run-$run.log" 2>&1; then
    result=passed
  else
    result=FAILED
    failures=$((failures + 1))
  fi
  done_runs=$run
  echo "run $run: $result in $((SECONDS - t0)) s, $(grep -Eo '[0-9]+ tests failed out of [0-9]+' "$logs/run-$run.log")"
  if [ "$result" = FAILED ]; then
    grep -E '\(Failed\)|\(Timeout\)|Failure$|Expected|Which is|wine.sh:' "$logs/run-$run.log" | head -30
    break
  fi
done
grep -ho "wine.sh: Wine failed to start.*" "$logs"/run-*.log 2>/dev/null | sort | uniq -c
echo "runs=$done_runs failures=$failures seconds=$((SECONDS - start)) load=$load tests='$regex'"
[ "$failures" = 0 ]
