/* SPDX-License-Identifier: MIT */
#ifndef C_CLIENT_H
#define C_CLIENT_H

/* A client of the C interface, written in C (c_client.c), for the tests to call from C++. Its
 * result mirrors golden_min_result in types every language shares. */
#include "golden_min.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct c_client_result { /* NOLINT(modernize-use-using): C */
    double x, lower, upper, best_x, best_value;
    int evaluations, iterations, how;
    double stop_code;
} c_client_result;

/* A golden_min_result in those types. */
c_client_result c_client_from(golden_min_result r);

c_client_result c_client_minimize_cosine(double a, double b, double absolute_tolerance,
                                         double relative_tolerance, int max_evaluations);
c_client_result c_client_minimize_cosine_with_defaults(double a, double b);
/* golden_min_default_options() in x, lower and evaluations. */
c_client_result c_client_default_options(void);
/* golden_min_ending_name(how), called from C. */
const char* c_client_ending_name(int how);
/* The names of the five C enumerators, GOLDEN_MIN_TOLERANCE_REACHED to GOLDEN_MIN_INVALID_OPTIONS,
 * in that order, each named by its constant as C spells it. */
void c_client_enumerator_names(const char* names[5]);

#ifdef __cplusplus
}
#endif

#endif
