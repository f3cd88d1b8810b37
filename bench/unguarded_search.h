/* SPDX-License-Identifier: MIT */
#ifndef UNGUARDED_SEARCH_H
#define UNGUARDED_SEARCH_H

/* The golden-section loop with no guard at all: no watch for a stuck bracket (so it hangs
 * where neighbouring doubles are 2e-8 or more apart, as on 1e9 and 1000000010) and no care
 * for overflow. The yardstick for what the guards of golden_section_min cost. */
#ifdef __cplusplus
extern "C" {
#endif

double unguarded_search(double a, double b, double (*f)(double));

#ifdef __cplusplus
}
#endif

#endif
