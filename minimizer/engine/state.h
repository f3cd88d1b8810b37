// SPDX-License-Identifier: MIT
// The working state of a search and the objective as the engine calls it; and the guard that
// keeps every source of the engine bit-exact.
// Internal to the library: not installed, and included only by its own sources.
#ifndef GOLDEN_MIN_ENGINE_STATE_H
#define GOLDEN_MIN_ENGINE_STATE_H

#include "golden_section_min.h"

#include <cfloat>
#include <cmath>
#include <limits>

// The search is bit-exact or wrong: the build compiles this file with contraction and
// value-changing optimisations off, whatever flags are given. Refuse a build that lost them,
// or one whose arithmetic keeps more than binary64 in registers (the x87 unit of 32-bit x86).
#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "the library's sources must be compiled without fast-math"
#endif
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "the library needs each double operation rounded to double (on x86: SSE2)"
#endif

namespace golden_min::engine {

using golden_min::ending;
using golden_min::options;
using golden_min::result;

inline constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
inline constexpr double infinity = std::numeric_limits<double>::infinity();

// Ends that the reporting searches search: both finite. Where an end is NaN or infinite they
// evaluate nothing and end as no bracket (golden_section_min alone goes on into the arithmetic).
inline bool searchable(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// A search whose ends are not searchable: nothing evaluated, x the midpoint of the ends (NaN
// where they are infinities of both signs).
inline result unsearched_result(double a, double b)
{
    return {(a + b) * 0.5, a, b, not_a_number, not_a_number, 0, 0, ending::not_a_bracket, {}};
}

// A search that ended where every value was NaN or +infinity found nothing, whatever ended it.
inline ending reported_ending(ending how, double best_value)
{
    const bool finished = how == ending::tolerance_reached || how == ending::resolution_limit ||
                          how == ending::evaluation_limit || how == ending::flat_values;
    return finished && !(best_value < infinity) ? ending::nothing_found : how;
}

// How the library calls an objective: a plain function, or a function with its context.
struct objective_ref {
    objective_fn plain;
    double (*with_context)(double x, void* context);
    void* context;
};

// The working state of one search.
struct search_state {
    double a, b, d;  // the bracket and its width b - a
    double x1, x2;   // the inner points
    double f1, f2;   // the objective's values there
    double r1, r2;   // the golden ratios
    double fast_limit;
    double x;  // the result where the search ends at the resolution limit
    // The best point is the better inner point, but for those that lost on a tie, on a NaN or to
    // a fresh placement, of which the best is kept, and the ends of a stuck bracket.
    double lost_x, lost_value;      // the best point that left the inner points, or the first
    double value_at_a, value_at_b;  // at the ends of a stuck bracket
    double step_limit;              // search::step narrows plainly while step_limit < d < infinity
    int iterations;
    int fresh_placements;
    int fixed_iterations;
    ending how;
};

using state = search_state;

// The objective as the search calls it: a plain function, or a function with its context.
// Both are called directly, with no further indirection.
struct plain_objective {
    objective_fn f;
    double operator()(double x) const { return f(x); }
};

struct objective_with_context {
    double (*f)(double, void*);
    void* context;
    double operator()(double x) const { return f(x, context); }
};

// An objective that golden_min::minimize, golden_min::search or the C interface reports on. It is
// called as any other; the search keeps track, through the hooks below, of the evaluated point
// with the lowest value, at almost no cost in the ordinary step.
//
// The lower of the two inner values always survives a comparison, so the best point evaluated
// so far is the better inner point, except where a point leaves the inner points without having
// lost: on a tie (the older point comes first), on an unordered comparison (a NaN value), or
// where the points are placed afresh. Those few are offered to a slot that keeps the best of
// them; the slot always holds a point older than any inner point, so it wins a tie. It starts
// with the first point evaluated, which a NaN value replaces, while a NaN value never enters
// it: where every value was NaN the best is the first point evaluated.
template <class Objective> struct observed_objective {
    Objective f;
    double operator()(double x) const { return f(x); }
};

template <class Objective> constexpr bool reports = false;
template <class Objective> constexpr bool reports<observed_objective<Objective>> = true;

}  // namespace golden_min::engine

#endif
