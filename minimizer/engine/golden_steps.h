// SPDX-License-Identifier: MIT
// One golden-section step, and the ending of a stuck bracket.
// Internal to the library: not installed, and included only by its own sources.
#ifndef GOLDEN_MIN_ENGINE_GOLDEN_STEPS_H
#define GOLDEN_MIN_ENGINE_GOLDEN_STEPS_H

#include "engine/bracket.h"
#include "engine/reporting.h"
#include "engine/state.h"

namespace golden_min::engine {

// With the bracket held fixed, every point placed is a + r1 * d or a + r2 * d, always the same
// two, or (where coinciding points are moved apart) the neighbour of one of them, and the points
// stay in order. An iteration leaves both ends where they were only where the inner point that
// becomes an end is that end already, so in a run of such iterations the inner points are drawn
// from a, b, those two and their neighbours, and a configuration repeats within a few of them
// (within three, tried exhaustively on every bracket of up to 24 doubles around the changes of
// spacing, the subnormals and 1e9). A sixth iteration in a row that leaves both ends where they
// were thus proves an endless cycle, for an objective whose values depend on x alone.
inline constexpr int fixed_iterations_for_cycle = 6;

// Both inner points placed afresh from the current bracket, and both evaluated: they are in
// order, since a + r1 * d <= a + r2 * d, and within [a, b]. Rare, so kept out of the loop.
template <double (*place)(double a, double b, double d, double r), class Objective>
[[gnu::noinline]] [[gnu::cold]] void place_afresh(state& k, const Objective& f, double carried_x,
                                                  double carried_value)
{
    k.x1 = place(k.a, k.b, k.d, k.r1);
    k.x2 = place(k.a, k.b, k.d, k.r2);
    if (k.x1 == k.x2) {
        separate_right(k);
    }
    k.f1 = f(k.x1);
    k.f2 = f(k.x2);
    // Noted once both values are in, so that a throwing objective leaves nothing to undo here.
    if constexpr (reports<Objective>) {
        ++k.fresh_placements;
        offer(k, carried_x, carried_value);
    }
    evaluated<Objective>(k, false);
}

// The two ways to move the bracket by one comparison. The surviving inner point keeps its value,
// and the new one is placed; each returns whether an end moved.
template <double (*place)(double a, double b, double d, double r)>
[[gnu::always_inline]] inline bool keep_left_part(state& k)
{
    const bool moved = k.x2 != k.b;
    k.b = k.x2;
    k.x2 = k.x1;
    k.f2 = k.f1;
    k.d = k.b - k.a;
    k.x1 = place(k.a, k.b, k.d, k.r1);
    return moved;
}

template <double (*place)(double a, double b, double d, double r)>
[[gnu::always_inline]] inline bool keep_right_part(state& k)
{
    const bool moved = k.x1 != k.a;
    k.a = k.x1;
    k.x1 = k.x2;
    k.f1 = k.f2;
    k.d = k.b - k.a;
    k.x2 = place(k.a, k.b, k.d, k.r2);
    return moved;
}

// The new point on or beyond the carried one (x1 >= x2): both placed afresh where they are out
// of order, which evaluates both and returns true; otherwise they coincide, and the new one is
// moved off the carried one where that matters. Rare, so kept out of the loop.
template <double (*place)(double a, double b, double d, double r), class Objective>
[[gnu::noinline]] [[gnu::cold]] bool mend_left_point(state& k, const Objective& f)
{
    if (out_of_order(k)) {
        place_afresh<place>(k, f, k.x2, k.f2);
        return true;
    }
    separate_left(k);
    return false;
}

template <double (*place)(double a, double b, double d, double r), class Objective>
[[gnu::noinline]] [[gnu::cold]] bool mend_right_point(state& k, const Objective& f)
{
    if (out_of_order(k)) {
        place_afresh<place>(k, f, k.x1, k.f1);
        return true;
    }
    separate_right(k);
    return false;
}

// One narrowing step, keeping the part in which the lower of the two values lies: ties keep the
// left part, and an unordered comparison (a NaN value on either side) the right part. One
// evaluation, or two where the new point fell out of order and both are placed afresh. Returns
// whether an end moved. Always inlined: as a call of its own, the bracket would live in memory
// instead of registers.
template <double (*place)(double a, double b, double d, double r), class Objective>
[[gnu::always_inline]] inline bool narrow(state& k, const Objective& f)
{
    if (k.f1 <= k.f2) {
        const bool moved = keep_left_part<place>(k);
        if (k.x1 >= k.x2 && mend_left_point<place>(k, f)) {
            return moved;
        }
        k.f1 = f(k.x1);
        evaluated<Objective>(k, true);
        return moved;
    }
    const bool moved = keep_right_part<place>(k);
    if (k.x1 >= k.x2 && mend_right_point<place>(k, f)) {
        return moved;
    }
    k.f2 = f(k.x2);
    evaluated<Objective>(k, false);
    return moved;
}

// Whether the next step would place its points afresh, and so evaluate twice.
template <double (*place)(double a, double b, double d, double r)>
bool next_step_places_afresh(const state& k)
{
    state trial = k;
    if (trial.f1 <= trial.f2) {
        keep_left_part<place>(trial);
    } else {
        keep_right_part<place>(trial);
    }
    return trial.x1 >= trial.x2 && out_of_order(trial);
}

// The better end of a stuck bracket, by the search's own comparison: the lower end where its
// value is not greater (ties included), the upper end otherwise, and so also where either
// value is NaN. A NaN value does not lose: an unordered comparison sends the bracket right,
// as in every step (ends 1e9 and the next double, with f(a) = 0 and f(b) NaN, end on b in the
// plain loop itself).
template <class Objective> double better_end(state& k, const Objective& f)
{
    const double value_at_a = f(k.a);
    const double value_at_b = f(k.b);
    if constexpr (reports<Objective>) {
        k.value_at_a = value_at_a;
        k.value_at_b = value_at_b;
    }
    return value_at_a <= value_at_b ? k.a : k.b;
}

}  // namespace golden_min::engine

#endif
