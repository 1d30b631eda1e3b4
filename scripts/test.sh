#!/usr/bin/env bash
# Builds everything and runs the whole test suite (no display needed).
# PI_JOBS: compile jobs at once (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j "$(nproc)" --timeout 300
