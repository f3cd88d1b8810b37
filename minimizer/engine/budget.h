// SPDX-License-Identifier: MIT
// When the search goes on: the width test, the evaluations and iterations it may spend, and the
// options it accepts. Internal to the library: not installed, and included only by its own sources.
#ifndef GOLDEN_MIN_ENGINE_BUDGET_H
#define GOLDEN_MIN_ENGINE_BUDGET_H

#include "engine/bracket.h"
#include "engine/golden_steps.h"
#include "engine/state.h"

#include <cmath>

namespace golden_min::engine {

// Two first evaluations, one an iteration, one more for each fresh placement, and two for the
// ends of a stuck bracket.
inline int evaluations_made(const state& k)
{
    return 2 + k.iterations + k.fresh_placements + (k.how == ending::resolution_limit ? 2 : 0);
}

// The width test: the search goes on while b - a >= absolute + relative * m, with m = 0 where
// the bracket holds 0 and min(|a|, |b|) otherwise (never above absolute + relative * max(|a|,
// |b|) of the first ends). Without a relative part the bound is the absolute tolerance itself,
// golden_section_min's test, also at an infinite end.
struct width_test {
    double absolute;
    double relative;
    [[nodiscard]] bool goes_on(const state& k) const
    {
        return k.d >= tolerance_bound(k.a, k.b, absolute, relative);
    }
};

// No limit: every iteration may begin. Counting says whether the iterations are counted (in the
// state, which lives in memory across the objective's calls, so that the count costs one
// instruction), which only a search that reports needs.
template <bool counting> struct unlimited {
    template <double (*place)(double, double, double, double)> static bool begins(state& k)
    {
        if (counting) {
            ++k.iterations;
        }
        return true;
    }
    static bool affords(const state& /*k*/, int /*evaluations*/) { return true; }
    static ending refusal() { return ending::in_progress; }
};

// At most most_evaluations evaluations in all (0: no such limit), and at most iterations_left
// iterations in this run (below 0: no limit), which lets golden_min::search stop after one.
class limited {
public:
    limited(int most_evaluations, int iterations_left)
        : most_evaluations_(most_evaluations), iterations_left_(iterations_left)
    {
    }

    // An iteration begins only where its one evaluation, or two if it must place its points
    // afresh, stay within the limit; with one left, the iteration is tried on a copy first.
    template <double (*place)(double, double, double, double)>
    [[gnu::always_inline]] bool begins(state& k)
    {
        if (iterations_left_ == 0) {
            refusal_ = ending::in_progress;
            return false;
        }
        if (!affords(k, 2) && !affords(k, next_step_places_afresh<place>(k) ? 2 : 1)) {
            refusal_ = ending::evaluation_limit;
            return false;
        }
        --iterations_left_;
        ++k.iterations;
        return true;
    }

    [[nodiscard]] bool affords(const state& k, int evaluations) const
    {
        return most_evaluations_ == 0 || evaluations_made(k) + evaluations <= most_evaluations_;
    }

    [[nodiscard]] ending refusal() const { return refusal_; }

private:
    int most_evaluations_;
    int iterations_left_;
    ending refusal_ = ending::in_progress;
};

inline double widest_bound(const options& o, double a, double b)
{
    if (o.relative_tolerance == 0.0) {
        return o.absolute_tolerance;
    }
    const double magnitude = larger_magnitude(a, b);
    return magnitude == 0.0 ? o.absolute_tolerance
                            : o.absolute_tolerance + o.relative_tolerance * magnitude;
}

inline bool valid(const options& o)
{
    // Reserved space that is not 0 asks for an option this version does not have.
    for (const double reserved : o.reserved) {
        if (reserved != 0.0) {
            return false;
        }
    }
    return o.absolute_tolerance >= 0.0 && o.relative_tolerance >= 0.0 &&
           (o.max_evaluations == 0 || o.max_evaluations >= 2) &&
           (o.method == golden_min::method::golden_section ||
            o.method == golden_min::method::interpolating);
}

}  // namespace golden_min::engine

#endif
