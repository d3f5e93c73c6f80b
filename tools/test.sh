#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (widget tests
# on the offscreen platform), then builds the fuzz targets with clang and runs
# each for a short smoke.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh
export QT_QPA_PLATFORM=offscreen
status=0
(cd build && ctest --output-on-failure -j"$(nproc)") || status=1
if [ -n "$(ls fuzz/*.cmake 2>/dev/null)" ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DQZ_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build-fuzz
  (cd build-fuzz && ctest --output-on-failure) || status=1
fi
exit $status
