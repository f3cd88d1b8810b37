/* SPDX-License-Identifier: MIT */
#ifndef GOLDEN_MIN_H
#define GOLDEN_MIN_H

/* golden_min.h: the search of golden_section_min.h, for C (C99 or later) and for any language
 * that calls C: tuned and reported, one step at a time, or asking for values. The same engine,
 * the same guarantees and the same bits as golden_min::minimize, golden_min::search and
 * golden_min::ask_tell in C++; see golden_section_min.h for what they are. */

/* What the library exports when it is built as a shared library; everything else is hidden. */
#ifndef GOLDEN_MIN_API
#if defined(__GNUC__)
#define GOLDEN_MIN_API __attribute__((visibility("default")))
#else
#define GOLDEN_MIN_API
#endif
#endif

#include <stddef.h> /* NOLINT(modernize-deprecated-headers): C */

#ifdef __cplusplus
extern "C" {
#endif

/* Compatibility: as in C++, every later 2.x keeps this ABI. The structures end in reserved
 * space, where a later 2.x adds options and result fields whose 0 means what 2.0 does (start
 * from golden_min_default_options, which sets it 0); golden_min_search and golden_min_ask_tell
 * hold the library's own working state in space of a fixed size. */

enum golden_min_method {
    GOLDEN_MIN_GOLDEN_SECTION, /* the default: golden_section_min's points and bits */
    GOLDEN_MIN_INTERPOLATING,  /* parabolic steps where they pay, golden-section ones elsewhere */
    GOLDEN_MIN_GLOBAL          /* (2.6) the least valley on the whole interval, then the
                                * interpolating method in it (golden_min_minimize and
                                * golden_min_minimize_certified only) */
};

/* The search goes on while b - a >= absolute_tolerance + relative_tolerance * m, where m is 0
 * if the bracket holds 0 and min(|a|, |b|) otherwise. max_evaluations 0 sets no limit;
 * otherwise it is at least 2, and f is never called more often. Negative or NaN tolerances,
 * max_evaluations of 1 or below 0, a method that is none of the above, lipschitz or
 * reliability out of range or not 0 for another method (or both not 0), or reserved space that
 * is not 0 are invalid: nothing is evaluated. */
typedef struct golden_min_options { /* NOLINT(modernize-use-using): C */
    double absolute_tolerance;
    double relative_tolerance;
    int max_evaluations;
    enum golden_min_method method;
    double lipschitz;   /* (2.6) GOLDEN_MIN_GLOBAL: a Lipschitz constant of f on [a, b], 0 for
                         * none; otherwise finite and positive */
    double reliability; /* (2.6) GOLDEN_MIN_GLOBAL without lipschitz: the factor on the slopes
                         * the values show, 0 for 3.5; otherwise finite and above 1 */
    double reserved[2];
} golden_min_options;

enum golden_min_ending {
    GOLDEN_MIN_TOLERANCE_REACHED, /* the bracket is narrower than the tolerance */
    GOLDEN_MIN_RESOLUTION_LIMIT,  /* the bracket cannot narrow further */
    GOLDEN_MIN_EVALUATION_LIMIT,  /* the next iteration would have passed max_evaluations */
    GOLDEN_MIN_NOT_A_BRACKET,     /* an end NaN or infinite (nothing evaluated), or b < a */
    GOLDEN_MIN_INVALID_OPTIONS,   /* nothing evaluated; the result's doubles NaN (reserved 0) */
    GOLDEN_MIN_IN_PROGRESS,       /* a step-by-step or ask-and-tell search not yet ended */
    GOLDEN_MIN_STOPPED,           /* a checked or stopping objective asked to stop */
    GOLDEN_MIN_NOTHING_FOUND,     /* (2.2) every value was NaN or +infinity */
    GOLDEN_MIN_FLAT_VALUES,       /* (2.2) interpolating: the values stopped telling points
                                   * apart: three in a row within 2^-50 of the best one */
    GOLDEN_MIN_LIPSCHITZ_EXCEEDED /* (2.6) global: two neighbouring trials further apart in
                                   * value than lipschitz times their distance */
};

typedef struct golden_min_result { /* NOLINT(modernize-use-using): C */
    double x;     /* golden section: the midpoint of the final bracket, or its better end when
                   * stuck; interpolating: the best point evaluated */
    double lower; /* the final bracket */
    double upper;
    double best_x;     /* the evaluated point with the lowest value, the first on a tie */
    double best_value; /* NaN only if every value was NaN */
    int evaluations;
    int iterations;
    enum golden_min_ending how;
    double stop_code; /* the nonzero code a checked objective stopped the search with (any int
                       * is exact as a double); 0 where it did not stop it */
    double value;     /* (2.4) f(x) where x_evaluated is 1, NaN otherwise */
    int x_evaluated;  /* (2.4) 1 where x is a point evaluated: the interpolating method's x,
                       * golden section's better end at the resolution limit, or its midpoint
                       * where that is an inner point; 0 where it is not (golden section's
                       * midpoint), or nothing was evaluated */
    int certified;    /* (2.6) 1 where GOLDEN_MIN_GLOBAL with a Lipschitz constant certifies
                       * that the least value of f on [a, b] lies within the gap that
                       * golden_min_minimize_certified gives below best_value; else 0 */
} golden_min_result;

/* The name of an ending (a golden_min_result's how), as C++'s to_string gives it:
 * "tolerance_reached", "resolution_limit", "evaluation_limit", "not_a_bracket",
 * "invalid_options", "in_progress", "stopped", "nothing_found", "flat_values" or
 * "lipschitz_exceeded"; "unknown" for any other value. The string is static. */
GOLDEN_MIN_API const char* golden_min_ending_name(int how);

/* absolute_tolerance 2e-8, relative_tolerance 0, max_evaluations 0, golden section, reserved
 * space 0: golden_section_min's. */
GOLDEN_MIN_API golden_min_options golden_min_default_options(void);

/* (2.4) 1 where the options are valid (see above), 0 where every search would end
 * GOLDEN_MIN_INVALID_OPTIONS at once; a null pointer stands for the defaults, as everywhere. */
GOLDEN_MIN_API int golden_min_options_valid(const golden_min_options* settings);

/* Searches [a, b] for the least value of f(x, context); a null settings pointer means the
 * default options. */
GOLDEN_MIN_API golden_min_result golden_min_minimize(double a, double b,
                                                     double (*f)(double x, void* context),
                                                     void* context,
                                                     const golden_min_options* settings);

/* (2.6) golden_min_minimize, and the certificate's gap in *certified_gap where the result is
 * certified (NaN where it is not; certified_gap may be null): the least value of f on [a, b]
 * then lies in [best_value - gap, best_value], for an f that is lipschitz-Lipschitz. */
GOLDEN_MIN_API golden_min_result golden_min_minimize_certified(double a, double b,
                                                               double (*f)(double x, void* context),
                                                               void* context,
                                                               const golden_min_options* settings,
                                                               double* certified_gap);

/* An objective that may fail: it stores f(x) in *value and returns 0, or returns anything else
 * to stop the search at once, without a value. */
/* NOLINTNEXTLINE(modernize-use-using): C */
typedef int (*golden_min_checked_objective)(double x, void* context, double* value);

/* The same search with a checked objective. Where the objective stops it, the result is the
 * search as far as it got, with how GOLDEN_MIN_STOPPED and stop_code the objective's code: that
 * of the steps whose values were all in (the stopping call is not counted, nor the values of a
 * step it cut short); where it stopped before the search had begun (golden section: at the
 * first or second value; the interpolating method: at the first), x and the best point are NaN,
 * the counts 0 and the bracket the ends given. */
GOLDEN_MIN_API golden_min_result golden_min_minimize_checked(double a, double b,
                                                             golden_min_checked_objective f,
                                                             void* context,
                                                             const golden_min_options* settings);

/* An objective that may end the search after a value: it stores f(x) in *value and returns 0 to
 * go on; a positive code to stop after this value, which counts (a value good enough, say); or a
 * negative code to stop at once, without a value (as golden_min_checked_objective's nonzero
 * codes do). */
/* NOLINTNEXTLINE(modernize-use-using): C */
typedef int (*golden_min_stopping_objective)(double x, void* context, double* value);

/* The same search with a stopping objective (since 2.2). Where the objective stops it after a
 * value, how is GOLDEN_MIN_STOPPED and stop_code the objective's code; the value is offered to
 * the best point (best_x, best_value: it becomes the best point where it is lower than every
 * value before it, or the first number after NaN values), and evaluations counts every value
 * the objective gave, that one and those of a step it cut short included. The rest of the
 * result is that of the steps completed, as for golden_min_minimize_checked: golden section's
 * x is the midpoint of the bracket of the steps completed (the best point before its two first
 * values are in), the interpolating method's x the best point. A negative code stops it as
 * golden_min_minimize_checked stops on a nonzero one. */
GOLDEN_MIN_API golden_min_result golden_min_minimize_stoppable(double a, double b,
                                                               golden_min_stopping_objective f,
                                                               void* context,
                                                               const golden_min_options* settings);

/* One iteration at a time, as golden_min::search in C++: golden_min_search_start makes the two
 * first evaluations (the interpolating method makes one; neither makes any where an end is NaN
 * or infinite, nor the interpolating method on reversed ends), golden_min_search_step one
 * iteration and returns whether the search goes on (0 once it has ended, evaluating nothing). The
 * caller holds the search; the library allocates nothing, and nothing needs to be released. f and
 * context must outlive it. */
typedef struct golden_min_search { /* NOLINT(modernize-use-using): C */
    double state[56];              /* the library's own; do not touch */
} golden_min_search;

GOLDEN_MIN_API void golden_min_search_start(golden_min_search* search, double a, double b,
                                            double (*f)(double x, void* context), void* context,
                                            const golden_min_options* settings);
GOLDEN_MIN_API int golden_min_search_step(golden_min_search* search);
GOLDEN_MIN_API int golden_min_search_ended(const golden_min_search* search);
/* The result so far (how GOLDEN_MIN_IN_PROGRESS until the end), or the final one. */
GOLDEN_MIN_API golden_min_result golden_min_search_outcome(const golden_min_search* search);

/* The search that asks for values, as golden_min::ask_tell in C++: golden_min_ask gives the
 * point whose value is wanted (the same until told; NaN once ended), golden_min_tell gives that
 * value and returns 1, or 0 when told out of turn (before an ask, twice for one, after the
 * end), which changes nothing. The same points and result as golden_min_minimize, bit for bit;
 * the outcome is that of the steps completed, as in C++. The caller holds it; nothing is
 * allocated, nothing needs to be released, and a copy (by assignment) goes on on its own. */
typedef struct golden_min_ask_tell { /* NOLINT(modernize-use-using): C */
    double state[64];                /* the library's own; do not touch */
} golden_min_ask_tell;

GOLDEN_MIN_API void golden_min_ask_tell_start(golden_min_ask_tell* search, double a, double b,
                                              const golden_min_options* settings);
GOLDEN_MIN_API double golden_min_ask(golden_min_ask_tell* search);
GOLDEN_MIN_API int golden_min_tell(golden_min_ask_tell* search, double value);
GOLDEN_MIN_API int golden_min_ask_tell_ended(const golden_min_ask_tell* search);
GOLDEN_MIN_API golden_min_result golden_min_ask_tell_outcome(const golden_min_ask_tell* search);

/* (2.6) The room the global method's trials need in a search or ask-and-tell search:
 * GOLDEN_MIN_GLOBAL_ROOM doubles, which the caller keeps for as long as the search runs and
 * gives to no other search meanwhile (a copy of the search shares them: only one of the two may
 * go on). The _with_room starts run GOLDEN_MIN_GLOBAL there, and every other method as the
 * starts without room (which end GOLDEN_MIN_GLOBAL as GOLDEN_MIN_INVALID_OPTIONS); room may be
 * null, as for those. */
enum { GOLDEN_MIN_GLOBAL_ROOM = 2000 };
GOLDEN_MIN_API void golden_min_search_start_with_room(golden_min_search* search, double a, double b,
                                                      double (*f)(double x, void* context),
                                                      void* context,
                                                      const golden_min_options* settings,
                                                      double* room);
GOLDEN_MIN_API void golden_min_ask_tell_start_with_room(golden_min_ask_tell* search, double a,
                                                        double b,
                                                        const golden_min_options* settings,
                                                        double* room);

/* A batch objective (since 2.5): evaluates problem indices[i] at points[i] into values[i], for
 * i < count (the indices rise), and returns 0 to go on, or any other code to stop the batch at
 * once, without this round's values. */
/* NOLINTNEXTLINE(modernize-use-using): C */
typedef int (*golden_min_batch_objective)(const size_t* indices, const double* points,
                                          double* values, size_t count, void* context);

/* Many searches at once (since 2.5), as golden_min::minimize_many in C++: n problems, problem i
 * on [lower[i], upper[i]], with the same options, searched in blocks of block_size problems (0:
 * the default, 1024), one block after the other (lower[i] and upper[i] read as problem i's
 * block begins); each round of a block calls f once, for every problem of the block still
 * searching. Each results[i] is bit for bit golden_min_minimize's on
 * problem i alone. Where f stops the batch, every problem still searching in that block, and
 * every problem of the blocks after it, is reported as golden_min_minimize_checked reports a
 * search its objective stopped (how GOLDEN_MIN_STOPPED, stop_code f's code, the steps whose
 * values were all in: none, for a block not begun); problems that had ended, or whose ends end
 * them at once, are reported as they ended. Returns 1 once results holds the n results; 0 where
 * there was no memory for a block's working state (some 200 bytes a problem, allocated and
 * released here), and then f was not called and results is as it was. */
GOLDEN_MIN_API int golden_min_minimize_many(size_t n, const double* lower, const double* upper,
                                            golden_min_batch_objective f, void* context,
                                            golden_min_result* results,
                                            const golden_min_options* settings, size_t block_size);

/* Finding a bracket (since 2.3), as golden_min::bracket_minimum in C++ (see
 * golden_section_min.h for its rules and its bound): from xl0 < xm0 < xr0, steps downhill that
 * grow by factor each time, every point inside [lower_limit, upper_limit], until three points
 * lower < middle < upper have f(middle) below f(lower) and f(upper). */
typedef struct golden_min_bracket_options { /* NOLINT(modernize-use-using): C */
    double lower_limit;                     /* infinite limits stand for -DBL_MAX and DBL_MAX */
    double upper_limit;
    double factor;       /* at least 1.0625 */
    int max_evaluations; /* 0: none but the proven bound; otherwise at least 3 */
    double reserved[4];  /* 0 */
} golden_min_bracket_options;

enum golden_min_bracket_ending {
    GOLDEN_MIN_BRACKET_FOUND,            /* f(middle) < f(lower) and f(middle) < f(upper) */
    GOLDEN_MIN_BRACKET_LIMIT_REACHED,    /* the values still fall at a limit (upper or lower) */
    GOLDEN_MIN_BRACKET_NO_PROGRESS,      /* a NaN value, or a flat region */
    GOLDEN_MIN_BRACKET_EVALUATION_LIMIT, /* the next evaluation would pass max_evaluations */
    GOLDEN_MIN_BRACKET_INVALID_START,    /* starts or options invalid: nothing evaluated */
    GOLDEN_MIN_BRACKET_IN_PROGRESS       /* (only C++'s bracket_search, before its end) */
};

typedef struct golden_min_bracket_result { /* NOLINT(modernize-use-using): C */
    double lower; /* the last three points evaluated, in order, and their values */
    double middle;
    double upper;
    double f_lower;
    double f_middle;
    double f_upper;
    int evaluations;
    int iterations;
    enum golden_min_bracket_ending how;
    double reserved[3]; /* 0 in this version */
} golden_min_bracket_result;

/* Limits -infinity and +infinity, factor 2, max_evaluations 0, reserved space 0. */
GOLDEN_MIN_API golden_min_bracket_options golden_min_bracket_default_options(void);

/* "found", "limit_reached", "no_progress", "evaluation_limit", "invalid_start", "in_progress";
 * "unknown" for any other value. The string is static. */
GOLDEN_MIN_API const char* golden_min_bracket_ending_name(int how);

/* A null settings pointer means the default options. */
GOLDEN_MIN_API golden_min_bracket_result
golden_min_bracket_minimum(double xl0, double xm0, double xr0, double (*f)(double x, void* context),
                           void* context, const golden_min_bracket_options* settings);

#ifdef __cplusplus
}
#endif

#endif
