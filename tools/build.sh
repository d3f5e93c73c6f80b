#!/usr/bin/env bash
# Configures and builds into build/: everything (the programs, tests and
# benchmarks), or only the targets named. Arguments that begin with -D go to
# CMake's configure step (tools/test.sh passes -DQZ_WERROR=ON); any other
# argument names a target to build (tools/run.sh names the programs it may
# start). Without -DQZ_WERROR=ON a warning does not stop the build, so a newer
# compiler's new warning never keeps anyone from starting the programs.
set -euo pipefail
cd "$(dirname "$0")/.."
settings=()
targets=()
for argument in "$@"; do
  case "$argument" in
  -D*) settings+=("$argument") ;;
  *) targets+=(--target "$argument") ;;
  esac
done
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQZ_WERROR=OFF "${settings[@]}" >/dev/null
cmake --build build "${targets[@]}"
