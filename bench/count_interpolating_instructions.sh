#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Counts with callgrind the instructions of one search at absolute tolerance 1e-8, by golden
# section and by the interpolating method, on (x - 0.3)^2 + 1 and |x - 0.7| over [0, 1] and on
# cos x and |cos(x / 2)| over [0, 6.28], and prints the ratios (the counts repeat exactly for
# the same binary; see count_instructions.sh).
# Usage: bench/count_interpolating_instructions.sh [build directory, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
command -v valgrind >/dev/null || { echo "valgrind is needed (Debian: valgrind)" >&2; exit 1; }

collected() {  # collected FUNCTION: the instructions of that function in one run
    local out
    out=$(mktemp)
    env -i PATH=/usr/bin:/bin valgrind --tool=callgrind --callgrind-out-file=/dev/null \
        --toggle-collect="$1" "$build/bench/interpolating_instructions" 2>"$out" >/dev/null
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out"
    rm -f "$out"
}

cmake --build "$build" -j 4 --target interpolating_instructions >/dev/null
for shape in smooth kinked cosine kinked_cosine; do
    golden=$(collected "run_golden_$shape")
    interpolating=$(collected "run_interpolating_$shape")
    awk -v s="$shape" -v g="$golden" -v i="$interpolating" \
        'BEGIN { printf "%-13s golden section %6d, interpolating %6d instructions: %.2f\n", s, g, i, i / g }'
done
