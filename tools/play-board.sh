#!/usr/bin/env bash
# Builds the practice board and starts it under Wine on this display, to play with the mouse or to
# let the system play it:
#   tools/play-board.sh [--seed N] [--browser chrome|firefox|ie|edge] [--pos X,Y] [--size WxH]
#                       [--screen NAME] [--level N] [--zoom PERCENT] [--noise N]
#                       [--balls N] [--creep PX_PER_S] [--freeze] [--log FILE]
# Ctrl+0 resets a --zoom; the tab strip moves the window; x at the top right closes it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The 32-bit build where this kernel runs 32-bit Wine, else the 64-bit one.
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  build="$root/build/win" toolchain="$root/cmake/mingw-i686.cmake" loader=wine
else
  build="$root/build/win64" toolchain="$root/cmake/mingw-x86_64.cmake" loader=/usr/lib/wine/wine64
  export WINELOADER="$loader"
fi
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target practice_board -j4 >/dev/null
# No prompts to install Wine's .NET and HTML engines: the board needs neither.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
exec "$loader" "$build/practice_board.exe" "$@"
