// SPDX-License-Identifier: MIT
// The loop that drives the steps of a search, with the proof of its bound beside it.
// Internal to the library: not installed, and included only by its own sources.
#ifndef GOLDEN_MIN_ENGINE_RUN_H
#define GOLDEN_MIN_ENGINE_RUN_H

#include "engine/bracket.h"
#include "engine/budget.h"
#include "engine/golden_steps.h"
#include "engine/reporting.h"
#include "engine/state.h"

#include <cmath>

namespace golden_min::engine {

// golden_section_min's absolute width, below which the bracket counts as found.
inline constexpr double tolerance = 2e-8;

// ---------------------------------------------------------------------------------------------
// The engine: one run of the search, from where the state stands, until it ends or the budget
// refuses the next iteration (ending::in_progress where only the iteration count did).
//
// Why the search always ends, and after how many evaluations. Let u = 2^-53, w = b - a and M
// the larger magnitude of the two ends.
//  1. A point placed from [a, b] lies within it, and within 3.5 u M of a + r (b - a) exactly:
//     u M from the sum, at most 2 * 0.62 u w <= 2.48 u M from the product and the width.
//  2. The inner points are kept in order, so each new end is an inner point: the bracket never
//     widens, and M never grows.
//  3. Two iterations in a row shrink the width to at most r2 w + 1.62 * 3.5 u M, whatever the
//     comparisons. After any iteration one inner point has just been placed at r1 (or r2) of
//     the bracket, and the carried one lies beyond (or before) it. Of the four ways to choose
//     twice, each ends on a bracket bounded by placed points or by that order: r1 w, r2 w,
//     r2 r2 w or r2 w, plus at most 1 + r2 = 1.62 times the error of placing a point.
//  4. While w >= 128 u M (2^-46 M), two iterations thus shrink it by 0.663 or more: from the
//     widest finite bracket (after at most two steps where the width overflows) to below 2e-8
//     that is at most 1,766 pairs, 3,532 iterations. From 128 u M down to 32 u M two
//     iterations shrink it by 0.795 or more: at most 14 iterations.
//  5. Below 32 u M the bracket holds at most 65 doubles, each at least 2^-54 M from the next.
//     Every iteration that moves an end drops one of them at least, and the sixth in a row
//     that moves none ends the search (these are all in the last-steps loop, whose limit is
//     at least 128 u M): at most 64 * 6 + 6 = 390 iterations.
// At most 2 + 3,532 + 14 + 390 = 3,938 iterations, then, each with one evaluation, or two where
// the points are placed afresh, plus the first two and the two ends of a stuck bracket: at most
// 7,880 evaluations, for any objective, even one whose values change from call to call. The
// most that any objective tried has caused is 1,634, an adversary choosing every comparison on
// the widest finite interval; an ordinary V shape there (slopes 0.25 and 0.125, minimum at
// -190065376.4558461) takes 1,543.
//
// With a smaller tolerance, down to 0, the bracket may narrow on into the subnormals, where a
// point is off by at most 3.5 u M + 2 e (e = 2^-1075, half their spacing). While w is at least
// 128 u M and 2^-1067, two iterations shrink it by 0.675 or more: from below 2^1024 to 2^-1067,
// at most 3,688 pairs, 7,376 iterations. Below either, the bracket holds at most 257 doubles
// (more than 2^-54 M apart, or 2^-1074 among the subnormals), and the last-steps loop, whose
// limit is at least both, ends it within 256 * 6 + 6 = 1,542 iterations: for any options at
// most 2 + 7,376 + 1,542 = 8,920 iterations and 17,844 evaluations. The most measured, with
// both tolerances 0, is 3,219 (an adversary on the widest interval, narrowed to the subnormals).
template <class Objective, class Width, class Budget>
ending run(state& k, const Objective& f, const Width& width, Budget& budget)
{
    // Finite ends more than DBL_MAX apart: each step shrinks the width by r2, and
    // 2 * DBL_MAX * r2 * r2 < DBL_MAX, so this takes at most two steps. Reversed ends, whose
    // width is negative (-infinity here), run no step, however far apart they are.
    while (k.d > 0.0 && width_overflowed(k)) {
        if (!budget.template begins<halved_point>(k)) {
            return budget.refusal();
        }
        narrow<halved_point>(k, f);
    }

    // The ordinary run, with nothing to watch while the bracket spans many doubles and is
    // wider than any tolerance can be. For ends below 2^20 in magnitude this is the whole
    // search with the default tolerance.
    while (k.d > k.fast_limit) {
        if (!budget.template begins<ordinary_point>(k)) {
            return budget.refusal();
        }
        narrow<ordinary_point>(k, f);
    }

    // The last steps, a few units in the last place wide (or at an infinite end): the same
    // arithmetic, ended as soon as it is certain to cycle with both ends fixed.
    while (width.goes_on(k)) {
        if (!budget.template begins<ordinary_point>(k)) {
            return budget.refusal();
        }
        const bool moved = narrow<ordinary_point>(k, f);
        k.fixed_iterations = moved ? 0 : k.fixed_iterations + 1;
        if (k.fixed_iterations == fixed_iterations_for_cycle) {
            if (!budget.affords(k, 2)) {
                return ending::evaluation_limit;
            }
            k.x = better_end(k, f);
            return ending::resolution_limit;
        }
    }
    // Reversed ends, a NaN end, or ends that are (or became) the same infinity.
    return k.a <= k.b && !std::isnan(k.d) ? ending::tolerance_reached : ending::not_a_bracket;
}

// The two first evaluations, and what the run needs to know of the ends; widest_bound is the
// largest that the tolerance can come to for them.
template <class Objective>
void start(state& k, double a, double b, const Objective& f, double widest_bound)
{
    // r1 comes to one unit in the last place below the double nearest (3 - sqrt 5) / 2;
    // r1 + r2 is exactly 1, so points placed symmetrically stay symmetric.
    const double s = std::sqrt(5.0);
    k.r1 = (3.0 - s) * 0.5;
    k.r2 = (s - 1.0) * 0.5;
    k.a = a;
    k.b = b;
    k.d = b - a;
    k.x1 = first_point(k, k.r1);
    k.x2 = first_point(k, k.r2);
    if (k.x1 == k.x2 && a < b) {
        separate_right(k);
    }
    k.f1 = f(k.x1);
    k.f2 = f(k.x2);

    const double magnitude = larger_magnitude(a, b);
    // A comparison, not std::fmax, which compilers call out of line; a NaN end gives the
    // subnormal limit either way.
    const double scaled = magnitude * wide_bracket_fraction;
    const double spacing_limit = scaled > wide_subnormal_bracket ? scaled : wide_subnormal_bracket;
    k.fast_limit = spacing_limit > widest_bound ? spacing_limit : widest_bound;
}

// One run in a function of its own: each combination of width test and budget gets its own
// loop, with the compiler's registers to itself.
template <class Objective, class Width, class Budget>
[[gnu::noinline]] ending run_apart(state& k, const Objective& f, Width width, Budget& budget)
{
    return run(k, f, width, budget);
}

// Runs with the width test the options call for.
template <class Objective, class Budget>
void run_with(state& k, const Objective& f, const options& o, Budget& budget)
{
    k.how = run_apart(k, f, width_test{o.absolute_tolerance, o.relative_tolerance}, budget);
}

inline constexpr result invalid_options_result{not_a_number,
                                               not_a_number,
                                               not_a_number,
                                               not_a_number,
                                               not_a_number,
                                               0,
                                               0,
                                               ending::invalid_options,
                                               {}};

// The result of a search that began (the options were valid).
inline result outcome_of(const state& k)
{
    if (!searchable(k.a, k.b)) {
        return unsearched_result(k.a, k.b);
    }
    double best_x = not_a_number;
    double best_value = not_a_number;
    find_best_point(k, best_x, best_value);
    const double x = k.how == ending::resolution_limit ? k.x : midpoint(k.a, k.b);
    return {x,
            k.a,
            k.b,
            best_x,
            best_value,
            evaluations_made(k),
            k.iterations,
            reported_ending(k.how, best_value),
            {}};
}

// The evaluations that a search which reports has made so far.
inline int evaluations_reported(const state& k)
{
    return k.how == ending::invalid_options || !searchable(k.a, k.b) ? 0 : evaluations_made(k);
}

// A search whose options are invalid: nothing is evaluated, and it has ended.
inline void note_invalid_options(state& k)
{
    k.a = k.b = k.d = k.x1 = k.x2 = k.f1 = k.f2 = not_a_number;
    k.iterations = 0;
    k.how = ending::invalid_options;
}

// The two first evaluations of a search that reports, for valid options; none where an end is
// NaN or infinite, and the search has ended (not_a_bracket), leaving the ends as they were given.
// Returns whether the search goes on.
template <class Objective>
bool start_reporting(state& k, double a, double b, const Objective& f, const options& o)
{
    k.how = ending::in_progress;
    k.fresh_placements = 0;
    k.fixed_iterations = 0;
    k.iterations = 0;
    if (!searchable(a, b)) {
        k.a = a;
        k.b = b;
        k.d = b - a;
        k.x1 = k.x2 = k.f1 = k.f2 = not_a_number;
        k.how = ending::not_a_bracket;
        return false;
    }
    start(k, a, b, f, widest_bound(o, a, b));
    k.lost_x = k.x1;
    k.lost_value = k.f1;
    evaluated<Objective>(k, false);
    return true;
}

// Runs a search that goes one step at a time (golden_min::search, golden_min::ask_tell) on for at
// most the given iterations (0: only to see whether it has ended).
template <class Objective>
void run_iterations(state& k, const Objective& f, const options& o, int iterations)
{
    const observed_objective<Objective> observed{f};
    limited budget(o.max_evaluations, iterations);
    run_with(k, observed, o, budget);
}

// The two first evaluations of a search that goes one step at a time, and the check whether it
// ended with them.
template <class Objective>
void start_iterations(state& k, double a, double b, const Objective& f, const options& o)
{
    if (!valid(o)) {
        note_invalid_options(k);
        return;
    }
    const observed_objective<Objective> observed{f};
    if (start_reporting(k, a, b, observed, o)) {
        run_iterations(k, f, o, 0);
    }
}

// The result of a search that reports, whether it began or not.
inline result outcome_or_invalid(const state& k)
{
    return k.how == ending::invalid_options ? invalid_options_result : outcome_of(k);
}

}  // namespace golden_min::engine

#endif
