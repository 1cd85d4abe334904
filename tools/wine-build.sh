# Which Windows build tree the scripts run under Wine (sourced, not run): the 32-bit program as it
# ships where this kernel runs 32-bit Wine, else the 64-bit build, since 32-bit Wine cannot start
# on a kernel without IA-32 emulation.
# shellcheck shell=bash disable=SC2034 # the functions set variables for their callers

# windows_build [DIR]
# Sets $win_build, the tree (DIR when given, else win or win64 under ${TARVO_BUILD_DIR:-build});
# $win_toolchain, the CMake toolchain file that configures it; $win_loader, the Wine loader that
# runs its programs. A given DIR whose name holds "64" is a 64-bit tree, any other a 32-bit one.
# shellcheck disable=SC2120 # DIR is optional
windows_build() {
  local repo base
  repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  base="${TARVO_BUILD_DIR:-$repo/build}"
  if [ -n "${1:-}" ]; then
    win_build="$1"
  elif /usr/lib/wine/wine --version >/dev/null 2>&1; then
    win_build="$base/win"
  else
    win_build="$base/win64"
  fi
  case "$(basename "$win_build")" in
    *64*) win_toolchain="$repo/cmake/mingw-x86_64.cmake" win_loader=/usr/lib/wine/wine64 ;;
    *) win_toolchain="$repo/cmake/mingw-i686.cmake" win_loader=/usr/lib/wine/wine ;;
  esac
}

# windows_build_targets TARGET...
# Configures $win_build (RelWithDebInfo) when it has not been configured yet, so an existing tree
# keeps its build type, then builds the targets. Prints what CMake prints.
windows_build_targets() {
  local repo
  repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  if [ ! -f "$win_build/CMakeCache.txt" ]; then
    cmake -S "$repo" -B "$win_build" -DCMAKE_TOOLCHAIN_FILE="$win_toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo || return
  fi
  cmake --build "$win_build" -j4 --target "$@"
}
