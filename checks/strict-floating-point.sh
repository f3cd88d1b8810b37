#!/usr/bin/env bash
# Builds with the flags most likely to change floating-point results (contraction into fused
# multiply-adds, fast-math, tuning for this CPU) and runs every test: the pinned bit patterns
# must come out the same.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-hostile-flags
flags="-O3 -march=native -ffp-contract=fast -ffast-math"
cmake -S . -B "$build" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags"
cmake --build "$build" -j 4
ctest --test-dir "$build" --output-on-failure --no-tests=error
