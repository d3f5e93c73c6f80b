#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything with
# warnings as errors and runs every test (widget tests on the offscreen
# platform), builds the fuzz targets with clang and runs each for a short
# smoke, then builds the tests again under AddressSanitizer and UBSan and runs
# them there. Every pass runs even when an earlier one failed; the exit status
# says whether all passed.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
export QT_QPA_PLATFORM=offscreen
status=0
started=$SECONDS
pass() { echo "== $1 ($((SECONDS - started)) s so far)"; }

pass "format"
if ! tools/check-format.sh; then
  echo "The files above are not formatted: run tools/check-format.sh --fix" >&2
  status=1
fi

pass "build, warnings as errors"
tools/build.sh -DQZ_WERROR=ON
pass "tests"
(cd build && ctest --output-on-failure -j"$(nproc)") || status=1

if [ -n "$(ls fuzz/*.cmake 2>/dev/null)" ]; then
  pass "fuzz targets"
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DQZ_FUZZ=ON -DQZ_WERROR=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build-fuzz
  (cd build-fuzz && ctest --output-on-failure -j"$(nproc)") || status=1
fi

# -O1 keeps the instrumented tests quick while the reports keep their lines.
# The benchmarks are left out: they measure, and nothing of theirs is tested.
# Warnings are not errors here: the instrumentation makes the compiler warn
# about code it has already passed without it.
pass "build with AddressSanitizer and UBSan"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DQZ_SANITIZE=ON -DQZ_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan
pass "tests with AddressSanitizer and UBSan"
export ASAN_OPTIONS=detect_stack_use_after_return=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1
(cd build-asan && ctest --output-on-failure -j"$(nproc)") || status=1

pass "done"
exit $status
