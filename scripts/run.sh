#!/usr/bin/env bash
# Builds the program alone (not the tests nor the benchmarks) and starts it from its program
# folder. PI_JOBS: compile jobs at once (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh pi
exec build/programa/pi "$@"
