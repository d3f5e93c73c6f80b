#!/usr/bin/env bash
# Lists the files clang-format would change; with --fix, changes them.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --fix ]; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 -P"$(nproc)" -n 20 clang-format -i
  exit 0
fi
# One clang-format per file, run side by side; each prints the name of a file
# it would change.
git ls-files -z '*.cpp' '*.h' |
  xargs -0 -P"$(nproc)" -I{} sh -c 'clang-format --dry-run --Werror "$1" >/dev/null 2>&1 || { echo "$1"; exit 1; }' _ {}
