#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything with
# warnings as errors and runs every test (widget tests on the offscreen
# platform), builds the fuzz targets with clang and runs each for a short
# smoke, then builds the tests again under AddressSanitizer and UBSan and runs
# them there. It also checks the includes against the layer table of
# docs/STYLE.md (tools/check-layers.py). Every pass runs even when an earlier
# one failed, except the tests of a build that failed; the exit status says
# whether all passed, and the passes that failed are listed at the end.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
export QT_QPA_PLATFORM=offscreen
status=0
failures=()
started=$SECONDS
pass() { echo "== $1 ($((SECONDS - started)) s so far)"; }
failed() {
  echo "!! $1 failed" >&2
  failures+=("$1")
  status=1
}

pass "install"
tools/install-deps.sh || failed "install"

pass "format"
if ! tools/check-format.sh; then
  echo "The files above are not formatted: run tools/check-format.sh --fix" >&2
  failed "format"
fi

pass "layer table"
tools/check-layers.py || failed "layer table"

# Line tables only (-g1) in both test builds: failures and sanitizer reports
# keep their files and lines, and the two builds fit on a small disk (full
# debug information made them 14 GB).
pass "build, warnings as errors"
if tools/build.sh -DQZ_WERROR=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"; then
  pass "tests"
  (cd build && ctest --output-on-failure -j"$(nproc)") || failed "tests"
else
  failed "build, warnings as errors"
  echo "Its tests were skipped." >&2
fi

if [ -n "$(ls fuzz/*.cmake 2>/dev/null)" ]; then
  pass "fuzz targets"
  if CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DQZ_FUZZ=ON -DQZ_WERROR=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null && cmake --build build-fuzz; then
    (cd build-fuzz && ctest --output-on-failure -j"$(nproc)") || failed "fuzz targets"
  else
    failed "fuzz build"
    echo "The fuzz targets were not run." >&2
  fi
fi

# -O1 keeps the instrumented tests quick while the reports keep their lines.
# The benchmarks are left out: they measure, and nothing of theirs is tested.
# Warnings are not errors here: the instrumentation makes the compiler warn
# about code it has already passed without it.
pass "build with AddressSanitizer and UBSan"
if cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DQZ_SANITIZE=ON -DQZ_BUILD_BENCH=OFF >/dev/null &&
  cmake --build build-asan; then
  pass "tests with AddressSanitizer and UBSan"
  export ASAN_OPTIONS=detect_stack_use_after_return=1:strict_string_checks=1
  export UBSAN_OPTIONS=print_stacktrace=1
  (cd build-asan && ctest --output-on-failure -j"$(nproc)") || failed "tests with AddressSanitizer and UBSan"
else
  failed "build with AddressSanitizer and UBSan"
  echo "Its tests were skipped." >&2
fi

pass "done"
for failure in "${failures[@]}"; do
  echo "!! failed: $failure" >&2
done
exit $status
