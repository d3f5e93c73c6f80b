#!/usr/bin/env bash
# Installs what is missing, builds the two programs and the demo tool (not
# the tests or benchmarks: tools/test.sh builds everything), and starts a
# program: publish (default) or receiver. Further arguments go to the program
# (its switches or a file to open).
set -euo pipefail
cd "$(dirname "$0")/.."
program=publish
if [ $# -gt 0 ] && { [ "$1" = publish ] || [ "$1" = receiver ]; }; then
  program=$1
  shift
fi
tools/install-deps.sh
tools/build.sh publish receiver qz_stage_demo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting $program on a virtual screen (xvfb-run)." >&2
  exec xvfb-run -a "build/app/$program" "$@"
fi
exec "build/app/$program" "$@"
