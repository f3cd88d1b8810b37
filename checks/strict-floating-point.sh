#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds with the flags most likely to change floating-point results (contraction into fused
# multiply-adds, fast-math, tuning for this CPU) and runs every test: the pinned bit patterns
# must come out the same.
#
# Then the program alone, built with -Ofast and no build type: that link always brings in the
# start-up code that turns on flush-to-zero, which the program must undo itself (the first
# build keeps that code out, and so cannot show whether the program does).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-hostile-flags
source checks/hostile-flags.sh
flags="$hostile_flags $native_flags"
cmake -S . -B "$build" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags"
cmake --build "$build" -j 4
ctest --test-dir "$build" --output-on-failure --no-tests=error

build=build-ofast
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-Ofast -DCMAKE_C_FLAGS=-Ofast
cmake --build "$build" -j 4 --target golden_min dialog_tests
ctest --test-dir "$build" --output-on-failure --no-tests=error -R '^Table/Dialog\.'
