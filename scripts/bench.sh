#!/usr/bin/env bash
# Builds the host preset and runs the benchmarks; speeds are read as ratios
# against a baseline measured in the same run (see the counters).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset host
cmake --build --preset host -j "${JOBS:-$(nproc)}" --target pos_bench
build/host/bench/pos_bench "$@"
