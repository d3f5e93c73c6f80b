#!/usr/bin/env bash
# Configures and builds the programs, tests and benchmarks into build/.
# Further arguments go to CMake's configure step (tools/test.sh passes
# -DQZ_WERROR=ON); without them a warning does not stop the build, so a newer
# compiler's new warning never keeps anyone from starting the programs.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQZ_WERROR=OFF "$@" >/dev/null
cmake --build build
