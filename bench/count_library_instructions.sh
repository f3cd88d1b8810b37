#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Counts with callgrind the instructions per evaluation of one search at absolute tolerance 1e-8
# on compare_libraries' four problems ((x - 0.3)^2 + 1 and |x - 0.7| on [0, 1], cos on
# [0, 6.28], exp(x) - 2 sin(x) on [-1, 2]): golden_min::minimize by golden section and by the
# interpolating method, and Boost's brent_find_minima (26 bits) with its objective inlined and
# through a function pointer. Each count is of `compare_libraries --only METHOD PROBLEM N`'s N
# searches alone (--toggle-collect=run_only), divided by N times the evaluations of one search:
# the objective's own instructions included, so a cheap objective shows the method's overhead
# and an expensive one how little it matters. The counts repeat exactly for the same binary (see
# count_instructions.sh). Without valgrind, perf stat counts the whole run instead (start-up
# and all, from a run of N and one of 2N searches, and not exactly repeatable); without either,
# nothing.
# Usage: bench/count_library_instructions.sh [build directory, default build] [N, default 1000]
#        [METHOD...] (compare_libraries --only lists them; default the four above)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
searches=${2:-1000}
shift $(($# < 2 ? $# : 2))
methods=("$@")
[ ${#methods[@]} -gt 0 ] || methods=(golden_section interpolating boost boost_pointer)
problems=(parabola cos exp_sin abs)

if command -v valgrind >/dev/null; then
    tool=callgrind
elif command -v perf >/dev/null && perf stat -x, -e instructions true 2>&1 | grep '^[0-9]' >/dev/null; then
    # (In a virtual machine perf may run and report the counter <not supported>.)
    tool=perf
else
    echo "neither valgrind (Debian: valgrind) nor a working perf stat: nothing counted" >&2
    exit 0
fi

program=$build/bench/compare_libraries
cmake --build "$build" -j 4 --target compare_libraries >/dev/null

evaluations() {  # evaluations METHOD PROBLEM: the evaluations of one search
    "$program" --only "$1" "$2" 1 | sed -n 's/.* \([0-9]*\) evaluations each.*/\1/p'
}

collected() {  # collected METHOD PROBLEM N: the instructions of the N searches
    local out
    out=$(mktemp)
    env -i PATH=/usr/bin:/bin valgrind --tool=callgrind --callgrind-out-file=/dev/null \
        --toggle-collect=run_only "$program" --only "$1" "$2" "$3" 2>"$out" >/dev/null
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out"
    rm -f "$out"
}

counted() {  # counted METHOD PROBLEM N: the instructions of a whole run, by perf stat
    env -i PATH=/usr/bin:/bin perf stat -x, -e instructions "$program" --only "$1" "$2" "$3" \
        2>&1 >/dev/null | awk -F, '/instructions/ { print $1 }'
}

echo "instructions per evaluation ($tool, $searches searches each):"
printf '%-18s' method
printf ' %9s' "${problems[@]}"
echo
for method in "${methods[@]}"; do
    printf '%-18s' "$method"
    for problem in "${problems[@]}"; do
        e=$(evaluations "$method" "$problem")
        if [ "$tool" = callgrind ]; then
            n=$(collected "$method" "$problem" "$searches")
        else
            # The difference between N and 2N searches leaves out the start-up.
            n=$(($(counted "$method" "$problem" $((2 * searches))) -
                $(counted "$method" "$problem" "$searches")))
        fi
        awk -v n="$n" -v s="$searches" -v e="$e" 'BEGIN { printf " %6.1f/%-2d", n / (s * e), e }'
    done
    echo
done
echo "(each cell: instructions per evaluation / evaluations of one search)"
