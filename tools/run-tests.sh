#!/usr/bin/env bash
# Checks the formatting, builds everything and runs every test: the native core (plain, then under
# AddressSanitizer with UndefinedBehaviorSanitizer, then the thread tests under ThreadSanitizer)
# and the Windows build under Wine with Xvfb. Installs what is missing first (Debian 12, as root).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARVO_BUILD_DIR:-$root/build}"
jobs="$(nproc)"

if [ "$(id -u)" = 0 ]; then "$root/tools/setup-debian.sh"; fi

configure() {  # dir, extra cmake args...
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVO_WERROR=ON "$@" >/dev/null
}

status=0
section() { printf '\n=== %s ===\n' "$1"; }

section "formatting (clang-format)"
"$root/tools/check-format.sh" || status=1

section "native build"
configure "$build/native"
cmake --build "$build/native" -j "$jobs"
section "native tests"
ctest --test-dir "$build/native" -j "$jobs" --output-on-failure || status=1

section "native tests under AddressSanitizer and UndefinedBehaviorSanitizer"
configure "$build/asan" -DTARVO_SANITIZE=address,undefined -DTARVO_BENCH=OFF
cmake --build "$build/asan" -j "$jobs" --target tarvo_tests tarvo_match_plain_tests
ctest --test-dir "$build/asan" -j "$jobs" --output-on-failure || status=1

section "thread tests under ThreadSanitizer"
configure "$build/tsan" -DTARVO_SANITIZE=thread -DTARVO_BENCH=OFF
cmake --build "$build/tsan" -j "$jobs" --target tarvo_tests
ctest --test-dir "$build/tsan" -j "$jobs" --output-on-failure --no-tests=error -R "Threads\\." || status=1

section "Windows build (mingw-w64 i686, the program as it ships)"
configure "$build/win" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake"
cmake --build "$build/win" -j "$jobs"

# The tests run as the 32-bit program does where the kernel runs 32-bit code; where it does not
# (no IA-32 emulation), 32-bit Wine cannot start, and the same tests run as a 64-bit build.
# shellcheck source=tools/wine-build.sh
source "$root/tools/wine-build.sh"
windows_build
wintest="$win_build"
if [ "$wintest" != "$build/win" ]; then
  section "this kernel runs no 32-bit programs: Windows tests as a 64-bit build (mingw-w64 x86_64)"
  configure "$wintest" -DCMAKE_TOOLCHAIN_FILE="$win_toolchain"
  cmake --build "$wintest" -j "$jobs"
fi
section "Windows tests under Wine"
trap '"$wintest/wine.sh" stop' EXIT
# Each test is its own Wine process, run once; wine.sh starts a process again only when Wine itself
# failed to start it.
ctest --test-dir "$wintest" --output-on-failure || status=1

exit $status
