#!/usr/bin/env bash
# Builds the practice board and starts it under Wine on this display, to play with the mouse or to
# let the system play it:
#   tools/play-board.sh [--seed N] [--browser chrome|firefox|ie|edge] [--pos X,Y] [--size WxH]
#                       [--screen NAME] [--level N] [--zoom PERCENT] [--noise N]
#                       [--balls N] [--creep PX_PER_S] [--freeze] [--log FILE]
# Ctrl+0 resets a --zoom; the tab strip moves the window; x at the top right closes it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=tools/wine-build.sh
source "$root/tools/wine-build.sh"
windows_build
windows_build_targets practice_board >/dev/null
# No prompts to install Wine's .NET and HTML engines: the board needs neither.
export WINELOADER="$win_loader" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
exec "$win_loader" "$win_build/practice_board.exe" "$@"
