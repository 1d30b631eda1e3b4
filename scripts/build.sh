#!/usr/bin/env bash
# Configures and builds into build/ (the program folder is build/programa).
#   scripts/build.sh           everything: the program, the tests and the benchmarks
#   scripts/build.sh pi        the program and what it needs (pi_mkdb, build/programa)
# PI_JOBS: compile jobs at once (default: the number of processors).
# PI_WERROR=ON: a compiler warning in src/ stops the build (CI turns it on).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${PI_JOBS:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "PI_JOBS debe ser un número entero mayor que cero (es «$jobs»)." >&2
  exit 2
fi
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPI_WERROR="${PI_WERROR:-OFF}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j "$jobs" "${targets[@]}"
