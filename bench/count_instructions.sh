#!/usr/bin/env bash
# Counts instructions with callgrind (repeatable, unlike times):
#  - a whole run of golden_min on input "0 6.28" beside the plain C program plain_c_dialog;
#  - one search of the cosine on [0, 6.28] beside its 43 cosine evaluations called bare.
# Usage: bench/count_instructions.sh [build directory, default build]
set -euo pipefail
build=${1:-build}
command -v valgrind >/dev/null || { echo "valgrind is needed (Debian: valgrind)" >&2; exit 1; }

collected() {  # prints the instruction count of one callgrind run: collected PROGRAM [ARGS...]
    local out
    out=$(mktemp)
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>"$out" >/dev/null
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out"
    rm -f "$out"
}

cxx=$(printf '0 6.28\n' | collected "$build/app/golden_min")
c=$(printf '0 6.28\n' | collected "$build/bench/plain_c_dialog")
search=$(collected --toggle-collect=run_search "$build/bench/search_instructions" </dev/null)
bare=$(collected --toggle-collect=run_bare_evaluations "$build/bench/search_instructions" </dev/null)

ratio() { awk -v n="$1" -v d="$2" 'BEGIN { printf "%.3f", n / d }'; }
echo "whole run, golden_min:         $cxx instructions"
echo "whole run, plain C program:    $c instructions (golden_min / C = $(ratio "$cxx" "$c"))"
echo "one search on [0, 6.28]:       $search instructions"
echo "its 43 cosine evaluations bare: $bare instructions (search / bare = $(ratio "$search" "$bare"))"
