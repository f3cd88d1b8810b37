#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Draws the cosine over [0, 6.28] and the search's shrinking brackets, one per iteration, from
# the table that iteration_table prints, with gnuplot (Debian: gnuplot-nox).
# Usage: examples/plot_brackets.sh ITERATION_TABLE_PROGRAM OUTPUT.svg
set -euo pipefail
usage="usage: examples/plot_brackets.sh ITERATION_TABLE_PROGRAM OUTPUT.svg"
[ "$#" -eq 2 ] || { echo "$usage" >&2; exit 2; }
table_program=$1
output=$2
command -v gnuplot >/dev/null || { echo "gnuplot is needed (Debian: gnuplot-nox)" >&2; exit 1; }
table=$(mktemp)
trap 'rm -f "$table"' EXIT
"$table_program" >"$table"
gnuplot <<GNUPLOT
set terminal svg size 720,420 font "sans,11"
set output "$output"
set title "Golden-section search for the least value of cos(x) on [0, 6.28]"
set xlabel "x"
set ylabel "cos(x); bracket of each iteration below"
set xrange [0:6.28]
set yrange [-1.9:1.1]
set key bottom left
set samples 400
# Each bracket [a, b] as a bar at a height that falls with the iteration.
plot cos(x) title "cos(x)" lw 2, \
     "$table" using 2:(-1.05 - \$1 * 0.02):(0):(\$3 - \$2) with vectors nohead lw 1.5 title "[a, b] per iteration", \
     "$table" using 4:5 with points pt 7 ps 0.4 title "x1, f1"
GNUPLOT
echo "wrote $output"
