/* SPDX-License-Identifier: MIT */
/* The same dialog and search written as a plain C program: the yardstick for the start-up and
 * run cost of golden_min (compare the two under valgrind --tool=callgrind). Its search has no
 * guards: it hangs on ends such as 1e9 and 1000000010, so it is built only for the counts
 * (bench/count_instructions.sh), never by default. */
#include "unguarded_search.h"

#include <math.h>
#include <stdio.h>

int main(void)
{
    double a = 0.0;
    double b = 0.0;
    fputs("Input a=", stdout);
    fflush(stdout);
    if (scanf("%lg", &a) != 1) {
        a = NAN;
    }
    fputs("Input b=", stdout);
    fflush(stdout);
    if (scanf("%lg", &b) != 1) {
        b = NAN;
    }
    printf("Minimum(%lg,%lg,cos(x))=%lg\n", a, b, unguarded_search(a, b, cos));
    return 0;
}
