#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Counts instructions with callgrind (repeatable, unlike times):
#  - a whole run of golden_min on input "0 6.28" beside the plain C program plain_c_dialog;
#  - one search of the cosine on [0, 6.28] beside its 43 cosine evaluations called bare;
#  - the guards' cost: that search beside the unguarded loop compiled the same way, with GCC
#    and with Clang, at -O2 and at -O3 (each in a build folder build-count-COMPILER-LEVEL), for
#    golden_section_min, golden_min::minimize with the default options and a loop of
#    golden_min::search::step calls;
#  - a loop of golden_min::ask_tell's ask and tell beside golden_min::minimize, by each method.
# The counts repeat exactly for the same binaries, input and environment: the size of the
# environment moves where the stack starts, and with it a few instructions of the start-up, so
# every run here gets the same small one (env -i).
# Usage: bench/count_instructions.sh [build directory, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
command -v valgrind >/dev/null || { echo "valgrind is needed (Debian: valgrind)" >&2; exit 1; }

collected() {  # prints the instruction count of one callgrind run: collected PROGRAM [ARGS...]
    local out
    out=$(mktemp)
    env -i PATH=/usr/bin:/bin $bind valgrind --tool=callgrind --callgrind-out-file=/dev/null \
        "$@" 2>"$out" >/dev/null
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out"
    rm -f "$out"
}
bind=  # the whole runs as a user's run goes, symbols bound as they are first called
ratio() { awk -v n="$1" -v d="$2" 'BEGIN { printf "%.3f", n / d }'; }

cmake --build "$build" -j 4 --target golden_min plain_c_dialog search_instructions >/dev/null
program=$(printf '0 6.28\n' | collected "$build/app/golden_min")
c=$(printf '0 6.28\n' | collected "$build/bench/plain_c_dialog")
search=$(collected --toggle-collect=run_search "$build/bench/search_instructions" </dev/null)
bare=$(collected --toggle-collect=run_bare_evaluations "$build/bench/search_instructions" </dev/null)
echo "whole run, golden_min:          $program instructions"
echo "whole run, plain C program:     $c instructions (golden_min / C = $(ratio "$program" "$c"))"
echo "one search on [0, 6.28]:        $search instructions"
echo "its 43 cosine evaluations bare: $bare instructions (search / bare = $(ratio "$search" "$bare"))"

# The searches alone, below, with every symbol bound as the program starts: otherwise the
# first function to call one (memset, say) also counts the dynamic linker's lookup of it, some
# 700 instructions that a search does not make again.
bind=LD_BIND_NOW=1
echo "the guards' cost, each / unguarded loop on [0, 6.28]:"
for compiler in gcc clang; do
    cxx=g++
    [ "$compiler" = clang ] && cxx=clang++
    for level in -O2 -O3; do
        dir=build-count-$compiler$level
        cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=None -DCMAKE_C_COMPILER="$compiler" \
            -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_FLAGS="$level" -DCMAKE_CXX_FLAGS="$level" \
            -DBUILD_TESTING=OFF >/dev/null
        cmake --build "$dir" -j 4 --target search_instructions >/dev/null
        unguarded=$(collected --toggle-collect=run_unguarded_search "$dir/bench/search_instructions" </dev/null)
        for form in search:golden_section_min minimize:minimize search_steps:search::step; do
            counted=$(collected --toggle-collect="run_${form%%:*}" "$dir/bench/search_instructions" </dev/null)
            printf '  %-5s %s %-18s %5d / %5d = %s\n' "$compiler" "$level" "${form#*:}" \
                "$counted" "$unguarded" "$(ratio "$counted" "$unguarded")"
        done
        # ask_tell makes the same evaluations as minimize: the ratio of the counts is that of
        # the instructions per evaluation.
        for method in :golden_section _interpolating:interpolating; do
            told=$(collected --toggle-collect="run_ask_tell${method%%:*}" "$dir/bench/search_instructions" </dev/null)
            minimized=$(collected --toggle-collect="run_minimize${method%%:*}" "$dir/bench/search_instructions" </dev/null)
            printf '  %-5s %s ask_tell / minimize, %-14s %5d / %5d = %s\n' "$compiler" "$level" \
                "${method#*:}" "$told" "$minimized" "$(ratio "$told" "$minimized")"
        done
    done
done
