/* SPDX-License-Identifier: MIT */
#ifndef C_STEPS_CLIENT_H
#define C_STEPS_CLIENT_H

/* A client of the C interface's step-by-step, asking and checked searches, written in C
 * (c_steps_client.c), for the tests to call from C++. */
#include "c_client.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The cosine on [a, b] with the given tolerance and method (0 golden section, 1 interpolating),
 * by golden_min_search one step at a time; steps counts the steps that went on. */
c_client_result c_steps_search_cosine(double a, double b, double absolute_tolerance, int method,
                                      int* steps);
/* The same by golden_min_ask_tell, evaluating each point asked for. */
c_client_result c_steps_ask_tell_cosine(double a, double b, double absolute_tolerance, int method);
/* The cosine on [a, b] through golden_min_minimize_checked, whose objective stops the search at
 * its call numbered stop_at (from 1; 0: never). */
c_client_result c_steps_checked_cosine(double a, double b, int stop_at);
/* The options that golden_min_default_options() leaves to be chosen; method 0 is golden
 * section, 1 the interpolating method, and any other value is stored as it is. */
typedef struct c_steps_settings { /* NOLINT(modernize-use-using): C */
    double absolute_tolerance, relative_tolerance;
    int max_evaluations, method;
} c_steps_settings;
/* The cosine on [a, b] through golden_min_minimize_checked with those options, whose objective
 * returns code at its call numbered stop_at (from 1; 0: never) and 0 with the value before it;
 * calls counts the objective's calls. */
c_client_result c_steps_checked_cosine_with(double a, double b, c_steps_settings settings,
                                            int stop_at, int code, int* calls);
/* The cosine on [0, 6.28] with the given method and reserved[index] of the options set to value,
 * by each of the C interface's searches: results[0] golden_min_minimize, [1]
 * golden_min_minimize_checked, [2] golden_min_search stepped to its end, [3] golden_min_ask_tell
 * told every point it asks for; calls[i] counts the values each search had. */
void c_steps_with_reserved(int method, int index, double value, c_client_result results[4],
                           int calls[4]);
/* The cosine on each [lower[i], upper[i]], i < n, by golden_min_minimize_many in blocks of
 * block_size with those options, whose batch objective returns code at its call numbered
 * stop_at (from 1; 0: never); rounds counts its calls. Returns golden_min_minimize_many's 1 or 0
 * (results written only on 1), or -1 where the test had no memory. */
int c_steps_many_cosines(size_t n, const double* lower, const double* upper, size_t block_size,
                         c_steps_settings settings, int stop_at, int code, c_client_result* results,
                         int* rounds);
/* Whether golden_min_minimize_many, asked for blocks larger than memory can hold, returns 0
 * without calling its objective or writing a result. */
int c_steps_many_without_memory(void);
/* Whether golden_min_tell refuses a value told before any ask and after the end. */
int c_steps_refuses_out_of_turn(void);

/* sin(x) + sin(10 x / 3) on [2.7, 7.5] by GOLDEN_MIN_GLOBAL with the Lipschitz constant given (0
 * for none), through golden_min_minimize_certified, its gap in *gap; evaluations -1 where f was
 * called a different number of times, or golden_min_minimize gives other bits. */
golden_min_result c_global_sine_sum(double lipschitz, double* gap);
/* That objective, as compiled here (for a C++ search of the same values, whatever flags the
 * client is compiled with). */
double c_sine_sum(double x);

/* The same search through golden_min_ask_tell_start_with_room and
 * golden_min_search_start_with_room: 1 where both ask for golden_min_minimize's points in turn
 * and end with its x, evaluations and ending, and the starts without room end
 * GOLDEN_MIN_INVALID_OPTIONS having called nothing; 0 otherwise. */
int c_global_steps_as_minimize(double lipschitz);

#ifdef __cplusplus
}
#endif

#endif
