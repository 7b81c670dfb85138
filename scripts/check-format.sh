#!/usr/bin/env bash
# Fails when a C++ file of the project differs from what clang-format makes of it with the
# checked-in .clang-format, and names those files. With --fix, formats them instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
list() { find Velmarine tests bench \( -name '*.cpp' -o -name '*.h' \) -type f -print0; }
if [[ ${1:-} == --fix ]]; then
  list | xargs -0 clang-format -i
  exit 0
fi
bad=$(list | xargs -0 -P "$(nproc)" -n 8 sh -c \
  'for f; do clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"; done' sh)
if [[ -n $bad ]]; then
  printf 'not formatted (scripts/check-format.sh --fix): %s\n' $bad
  exit 1
fi
