#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Coverage-guided fuzzing of golden_section_min with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (Clang), starting from the seed corpus in minimizer/fuzz/corpus.
# A broken property, a sanitizer report or a slow input fails the run.
# Usage: checks/fuzz.sh [seconds, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build-fuzz
cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGOLDEN_MIN_FUZZ=ON -DBUILD_TESTING=OFF
cmake --build "$build" -j 4 --target golden_section_min_fuzzer

# New inputs go to a corpus of the build's own; the seeds in the repository stay as they are.
mkdir -p "$build/corpus"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
"$build/minimizer/fuzz/golden_section_min_fuzzer" -max_total_time="$seconds" -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$build/" "$build/corpus" minimizer/fuzz/corpus
