// SPDX-License-Identifier: MIT
// The loop that drives the interpolating method's steps, and its result. Its bound is proved at
// the end of engine/interpolating_steps.h.
// Internal to the library: not installed, and included only by its own sources.
#ifndef GOLDEN_MIN_ENGINE_INTERPOLATING_RUN_H
#define GOLDEN_MIN_ENGINE_INTERPOLATING_RUN_H

#include "engine/bracket.h"
#include "engine/interpolating_steps.h"
#include "engine/state.h"

namespace golden_min::engine {

// Runs the search on from where it stands for at most the given steps (0: only to see whether
// it has ended; below 0: until it ends).
template <class Objective>
void run_interpolating(interpolating_state& k, const Objective& f, const options& o, int steps)
{
    while (!interpolating_ends(k, o) && steps != 0) {
        const double u = next_point(k);
        take_value(k, u, f(u));
        if (steps > 0) {
            --steps;
        }
    }
}

// One evaluation to start, then one a step.
inline int iterations_of(const interpolating_state& k)
{
    return k.evaluations > 0 ? k.evaluations - 1 : 0;
}

// x is the best point evaluated; where nothing was (not_a_bracket), the midpoint of the ends.
inline result outcome_of(const interpolating_state& k)
{
    if (k.evaluations == 0) {
        return {midpoint(k.a, k.b), k.a, k.b, not_a_number, not_a_number, 0, 0, k.how, {}};
    }
    return {k.x, k.a, k.b, k.x, k.fx, k.evaluations, iterations_of(k), reported_ending(k.how, k.fx),
            {}};
}

inline bool is_interpolating(const options& o)
{
    return o.method == golden_min::method::interpolating;
}

}  // namespace golden_min::engine

#endif
