#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it with the repository's
# .clang-format; lists those files. Usage, from anywhere in the tree:
#   tools/check-format.sh          check every tracked .h and .cpp
#   tools/check-format.sh FILE...  check only these
set -euo pipefail
cd "$(git -C "$(dirname "$0")" rev-parse --show-toplevel)"
# Debian 12's clang-format (14); another version may lay some lines out differently.
command -v clang-format >/dev/null || { echo "format: clang-format is not installed (apt-get install clang-format)" >&2; exit 2; }

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.h' '*.cpp')
fi

drift=()
for f in "${files[@]}"; do
  # --dry-run -Werror exits non-zero on the first change it would make.
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || drift+=("$f")
done

if [ ${#drift[@]} -gt 0 ]; then
  printf '%s\n' "${drift[@]}"
  echo "format: ${#drift[@]} of ${#files[@]} files differ from clang-format (run clang-format -i on them)" >&2
  exit 1
fi
echo "format: ${#files[@]} files as clang-format makes them"
