#!/usr/bin/env bash
# Installs what building and testing needs on Debian 12, as root. Safe to run again:
# it only asks apt for packages that are missing.
set -euo pipefail

need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  NEED_UPDATE=1
fi

pkgs=(cmake g++ make git googletest libgtest-dev libbenchmark-dev
      g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine32:i386 wine64 xvfb xauth fonts-wine
      x11-apps imagemagick fonts-liberation clang-format
      libxrender1:i386 libxrandr2:i386 libxi6:i386 libxcursor1:i386 libxcomposite1:i386
      libxinerama1:i386 libxfixes3:i386 libxxf86vm1:i386)
for p in "${pkgs[@]}"; do have "$p" || need+=("$p"); done

if [ ${#need[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${need[@]}"
elif [ "${NEED_UPDATE:-0}" = 1 ]; then
  apt-get update -q
fi
