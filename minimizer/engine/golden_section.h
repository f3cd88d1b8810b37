// SPDX-License-Identifier: MIT
#ifndef GOLDEN_MIN_ENGINE_GOLDEN_SECTION_H
#define GOLDEN_MIN_ENGINE_GOLDEN_SECTION_H

// Golden section as a small state that asks for one point at a time and takes its value.
//
// The state
//   [a, b] is the bracket, d = b - a its width, x1 <= x2 the inner points with their values
//   f1, f2. Every point placed is a + r (b - a) for r = r1 or r2 (r1 + r2 = 1), so after a
//   comparison the surviving inner point is already one golden fraction of the narrowed bracket
//   and only the other is new: one evaluation a step.
//
// One step
//   1. Keep the part in which the lower of the two values lies: [a, x2] where f1 <= f2 (ties
//      keep the left part), [x1, b] otherwise (a NaN value on either side makes the comparison
//      unordered, and that keeps the right part). The surviving point carries its value over.
//   2. Place the new point at its golden fraction of the narrowed bracket. Where it falls on or
//      beyond the carried point, the guards below either place both afresh (two evaluations) or
//      move the new one off the carried one.
//   3. Ask for the value at the new point (or the two placed afresh), and take it.
//   The search goes on while b - a >= the tolerance's width bound, with nothing to test while the
//   bracket is far wider than both the bound and the spacing of doubles (fast_limit); and it ends
//   where the bracket has stopped narrowing, on its better end (the stuck bracket, below).
//
// The first step asks for two points, a + r1 d and a + r2 d; a step that places its points
// afresh asks for two, and so does the end of a stuck bracket (a, then b): the state asks for
// them one at a time and keeps the first value until the second is in, so that the bracket and
// its points change only when the step is complete. A step is worked out when it is asked for
// and made when its values are in; where the objective fails meanwhile, the state is that of the
// steps made, and asks for the same point again.

#include "engine/bracket.h"
#include "engine/state.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace golden_min::engine {

// The golden fractions r1 = golden_c and r2 = golden_g (bracket.h): r1 + r2 is exactly 1, so that
// points placed symmetrically stay symmetric.

// golden_section_min's absolute width, below which the bracket counts as found.
inline constexpr double tolerance = 2e-8;

// -- where points go -------------------------------------------------------------------------

inline double ordinary_point(double a, double /*b*/, double d, double r) { return a + r * d; }

// a + r * (b - a) for finite ends whose width overflowed, formed from the halves, which stay
// finite and between a and b.
inline double halved_point(double a, double b, double /*d*/, double r)
{
    return (a * 0.5 + r * (b * 0.5 - a * 0.5)) * 2.0;
}

using placement = double (*)(double a, double b, double d, double r);

// While the width exceeds 64 units in the last place of the larger end (2^-46 of it) and 128 of
// the subnormals' spacing (2^-1067: below 2^-1022 the spacing no longer shrinks with the
// magnitude), the bracket is far from its resolution, and the step watches for nothing.
inline constexpr double wide_bracket_fraction = 0x1p-46;
inline constexpr double wide_subnormal_bracket = 0x1p-1067;

// Finite ends more than DBL_MAX apart, in either order.
inline bool width_overflowed(double a, double b, double d)
{
    return std::isinf(d) && std::isfinite(a) && std::isfinite(b);
}

// The widest bracket on which points placed afresh can round onto one double: four units in the
// last place of its larger end, as the sum rounds each point by up to half a unit; and five of
// the least subnormal more, as a subnormal product r * d is rounded to a whole one of those
// (for ends below 2^-1019, where a unit in the last place is two or four of them, coinciding
// points are possible up to 12 and 21 of them).
inline double coinciding_width(double larger_end)
{
    return 4.0 * unit_in_last_place(larger_end) + 5.0 * DBL_TRUE_MIN;
}

// -- the guards --------------------------------------------------------------------------------

// The inner points are out of order: the new one on the wrong side of the one carried over, or
// on it while the bracket is wider than points placed afresh can coincide on. The carried point
// drifts from its golden fraction wherever it was placed with ends far larger than the bracket
// is now (a bracket narrowing from -1e20 towards 0.3, say); compared out of order, the two
// values would throw away the part that holds the minimum. A NaN point (an infinite end) is in
// no order and left as it is.
inline bool out_of_order(double a, double b, double d, double x1, double x2)
{
    if (x1 > x2) {
        return true;
    }
    const double larger_end = std::fmax(std::fabs(a), std::fabs(b));
    return x1 == x2 && std::isfinite(d) && d > coinciding_width(larger_end);
}

// Inner points that coincide tell nothing: their values are equal, and the tie keeps the left
// part whichever side of them the minimum lies. That costs no more than the bracket's width,
// which is harmless where that is at most four units in the last place of every point in it.
// Where the spacing of doubles changes inside the bracket (at -2^26, say, with the minimum just
// above it), or where subnormal products round coarsely (ends near 2^-1021), points coincide on
// wider brackets, and the part thrown away can hold the minimum several of its own units away.
// There the new point goes to the neighbouring double on its own side of the one carried over
// (an end is as far as it goes), and the comparison tells which part holds the minimum.
// Elsewhere the points stay where the arithmetic puts them, as they always have.
inline bool coinciding_points_mislead(double a, double b, double d)
{
    return std::isfinite(d) && d > 4.0 * unit_in_last_place(smaller_magnitude(a, b));
}

// x2 moved off x1 towards b, where coinciding points mislead.
inline double separated_right(double a, double b, double d, double x1, double x2)
{
    return coinciding_points_mislead(a, b, d) ? std::nextafter(x1, b) : x2;
}

// -- the state ---------------------------------------------------------------------------------

// What the point or points asked for are for; those up to afresh_right begin a step of their own.
enum class golden_step : unsigned char {
    keep_left,     // the new x1 of [a, x2]
    keep_right,    // the new x2 of [x1, b]
    afresh_left,   // both points of [a, x2], placed afresh
    afresh_right,  // both points of [x1, b], placed afresh
    first_two,     // x1, then x2, of the first bracket
    stuck_ends     // a, then b, of a stuck bracket
};

// golden_start writes every field (a field added here needs its start there).
struct golden_state {
    double a, b, d;     // the bracket and its width b - a
    double x1, x2;      // the inner points
    double f1, f2;      // their values
    double fast_limit;  // no width test while d exceeds it
    double x, fx;       // where the search ended on a stuck bracket's better end, and its value
    // The best point is the better inner point, but for those that lost on a tie, on a NaN or to
    // a fresh placement, of which the best is kept here, and the ends of a stuck bracket.
    double lost_x, lost_value;
    double value_at_a, value_at_b;  // at the ends of a stuck bracket
    double asked[2];                // the points the step under way asks for
    double held_value;              // the first of two values, until the second is in
    int most_evaluations;           // max_evaluations, or INT_MAX for none
    int evaluations;                // in the steps made
    int fresh_placements;
    int fixed_iterations;  // the steps in a row that left both ends where they were
    golden_step pending;   // the step under way
    bool holding;          // held_value is in, the second point's value is wanted
    ending how;
};

// -- the best point, kept at almost no cost in the step ----------------------------------------
//
// The lower of the two inner values always survives a comparison, so the best point evaluated
// so far is the better inner point, except where a point leaves the inner points without having
// lost: on a tie (the older point comes first), on an unordered comparison (a NaN value), or
// where the points are placed afresh. Those few are offered to a slot that keeps the best of
// them; the slot always holds a point older than any inner point, so it wins a tie. It starts
// with the first point evaluated, which a NaN value replaces, while a NaN value never enters
// it: where every value was NaN the best is the first point evaluated.

inline void offer(double& best_x, double& best_value, double x, double value)
{
    if (value < best_value || (std::isnan(best_value) && !std::isnan(value))) {
        best_x = x;
        best_value = value;
    }
}

// f1 == f2 or unordered, just after the newer inner point was evaluated: at the comparison to
// come, the point that leaves may be the best. On a tie x2 leaves, and came first where x1 is
// the newer point; on an unordered comparison x1 leaves. Rare, so kept out of the step.
[[gnu::noinline]] [[gnu::cold]] inline void note_tie_or_nan(golden_state& k, bool left_newer)
{
    if (k.f1 == k.f2) {
        if (left_newer) {
            offer(k.lost_x, k.lost_value, k.x2, k.f2);
        }
    } else {
        offer(k.lost_x, k.lost_value, k.x1, k.f1);
    }
}

// Called once both inner points have values, with which of them is the newer.
[[gnu::always_inline]] inline void note_values(golden_state& k, bool left_newer)
{
    if (!std::islessgreater(k.f1, k.f2)) {  // one test: equal or unordered
        note_tie_or_nan(k, left_newer);
    }
}

// The best point evaluated: the slot, then the inner points (the slot is older than both, and
// they tie on an equal value only where the older already went into the slot), then the ends of
// a stuck bracket, each replacing the one before only where its value is lower.
inline void best_point(const golden_state& k, double& best_x, double& best_value)
{
    best_x = k.lost_x;
    best_value = k.lost_value;
    offer(best_x, best_value, k.x1, k.f1);
    offer(best_x, best_value, k.x2, k.f2);
    if (k.how == ending::resolution_limit) {
        offer(best_x, best_value, k.a, k.value_at_a);
        offer(best_x, best_value, k.b, k.value_at_b);
    }
}

// -- start -------------------------------------------------------------------------------------

// The most evaluations a search may make: max_evaluations, or INT_MAX where it is 0 (no limit).
inline int most_evaluations_of(const options& o)
{
    return o.max_evaluations == 0 ? INT_MAX : o.max_evaluations;
}

// The first bracket and its two points. With ends_checked (the searches that report), an end NaN
// or infinite evaluates nothing and ends the search as no bracket; golden_section_min goes on
// into the arithmetic instead. widest_bound is the largest the tolerance can come to for the ends.
// Returns the first point asked for, or NaN where the search has ended.
inline double golden_start(golden_state& k, double a, double b, const options& o,
                           double widest_bound, bool ends_checked)
{
    // Every field written, one by one (as golden_state{} first, the compilers clear the whole
    // state with a string instruction that costs more than the rest of the start).
    k.a = a;
    k.b = b;
    k.d = b - a;
    k.x1 = k.x2 = k.f1 = k.f2 = k.x = k.fx = not_a_number;
    k.fast_limit = k.lost_x = k.lost_value = k.value_at_a = k.value_at_b = 0.0;
    k.asked[0] = k.asked[1] = k.held_value = 0.0;
    k.most_evaluations = most_evaluations_of(o);
    k.evaluations = k.fresh_placements = k.fixed_iterations = 0;
    k.pending = golden_step::first_two;
    k.holding = false;
    k.how = ending::in_progress;
    if (ends_checked && !searchable(a, b)) {
        k.how = ending::not_a_bracket;
        return not_a_number;
    }
    const placement place = width_overflowed(a, b, k.d) ? halved_point : ordinary_point;
    k.x1 = place(a, b, k.d, golden_c);
    k.x2 = place(a, b, k.d, golden_g);
    if (k.x1 == k.x2 && a < b) {
        k.x2 = separated_right(a, b, k.d, k.x1, k.x2);
    }
    // The bracket stops narrowing only where its width is a unit or two in the last place of
    // its ends: no width test and no watch for that while it is wider than both this and any
    // bound the tolerance can come to. A comparison, not std::fmax, which compilers call out of
    // line; a NaN end gives the subnormal limit either way.
    const double scaled = larger_magnitude(a, b) * wide_bracket_fraction;
    const double spacing_limit = scaled > wide_subnormal_bracket ? scaled : wide_subnormal_bracket;
    k.fast_limit = spacing_limit > widest_bound ? spacing_limit : widest_bound;
    k.asked[0] = k.x1;
    k.asked[1] = k.x2;
    k.pending = golden_step::first_two;
    return k.x1;
}

// -- one step, worked out ----------------------------------------------------------------------

inline double ended_with(golden_state& k, ending how)
{
    k.how = how;
    return not_a_number;
}

inline bool affords(const golden_state& k, int values)
{
    return k.evaluations <= k.most_evaluations - values;
}

// Both inner points placed afresh from the narrowed bracket [a, b]: they are in order, since
// a + r1 d <= a + r2 d, and within [a, b]. Rare, so kept out of the step.
[[gnu::noinline]] [[gnu::cold]] inline double ask_afresh(golden_state& k, placement place, double a,
                                                         double b, double d, golden_step step)
{
    if (!affords(k, 2)) {
        return ended_with(k, ending::evaluation_limit);
    }
    k.asked[0] = place(a, b, d, golden_c);
    k.asked[1] = place(a, b, d, golden_g);
    if (k.asked[0] == k.asked[1]) {
        k.asked[1] = separated_right(a, b, d, k.asked[0], k.asked[1]);
    }
    k.pending = step;
    return k.asked[0];
}

// The step that asks for one point, within the evaluation limit.
inline double ask_one(golden_state& k, double point, golden_step step)
{
    if (!affords(k, 1)) {
        return ended_with(k, ending::evaluation_limit);
    }
    k.asked[0] = point;
    k.pending = step;
    return point;
}

// The new point on or beyond the carried one: both placed afresh where they are out of order;
// otherwise they coincide, and the new one is moved off the carried one where that matters.
// Rare, so kept out of the step.
[[gnu::noinline]] [[gnu::cold]] inline double mend_left(golden_state& k, placement place, double a,
                                                        double b, double d, double x1)
{
    if (out_of_order(a, b, d, x1, k.x1)) {
        return ask_afresh(k, place, a, b, d, golden_step::afresh_left);
    }
    if (coinciding_points_mislead(a, b, d)) {
        x1 = std::nextafter(k.x1, a);
    }
    return ask_one(k, x1, golden_step::keep_left);
}

[[gnu::noinline]] [[gnu::cold]] inline double mend_right(golden_state& k, placement place, double a,
                                                         double b, double d, double x2)
{
    if (out_of_order(a, b, d, k.x2, x2)) {
        return ask_afresh(k, place, a, b, d, golden_step::afresh_right);
    }
    return ask_one(k, separated_right(a, b, d, k.x2, x2), golden_step::keep_right);
}

// The step by one comparison: the part that holds the lower value, and the new point in it. The
// bracket itself changes only when the value is in. Always inlined: as a call of its own, the
// state would be read and written once more.
template <placement place> [[gnu::always_inline]] inline double ask_step(golden_state& k)
{
    if (k.f1 <= k.f2) {
        const double d = k.x2 - k.a;
        const double x1 = place(k.a, k.x2, d, golden_c);
        if (x1 >= k.x1) {
            return mend_left(k, place, k.a, k.x2, d, x1);
        }
        return ask_one(k, x1, golden_step::keep_left);
    }
    const double d = k.b - k.x1;
    const double x2 = place(k.x1, k.b, d, golden_g);
    if (k.x2 >= x2) {
        return mend_right(k, place, k.x1, k.b, d, x2);
    }
    return ask_one(k, x2, golden_step::keep_right);
}

// A sixth step in a row that leaves both ends where they were proves an endless cycle (see the
// proof below): the search ends on the better end, which it evaluates afresh.
inline constexpr int fixed_iterations_for_cycle = 6;

// A last step asked for, which will move an end or leave both where they were (known before its
// value: it keeps [a, x2] or [x1, b]). Only the last steps, a few units in the last place wide,
// can leave both: while the bracket is plainly wide, or its width overflowed, every point placed
// lies many units inside it, every step moves an end, and the count stays 0.
inline void count_last_step(golden_state& k)
{
    const bool moved = k.f1 <= k.f2 ? k.x2 != k.b : k.x1 != k.a;
    k.fixed_iterations = moved ? 0 : k.fixed_iterations + 1;
}

// What comes next where the bracket is not plainly wide: a stuck bracket's ends, a step of a
// bracket whose width overflowed, the last steps, or the end. Kept out of the step.
[[gnu::noinline]] inline double ask_rarely(golden_state& k, const options& o)
{
    if (k.fixed_iterations == fixed_iterations_for_cycle) {
        if (!affords(k, 2)) {
            return ended_with(k, ending::evaluation_limit);
        }
        k.asked[0] = k.a;
        k.asked[1] = k.b;
        k.pending = golden_step::stuck_ends;
        return k.a;
    }
    // Finite ends more than DBL_MAX apart: each step shrinks the width by r2, and
    // 2 * DBL_MAX * r2 * r2 < DBL_MAX, so this takes at most two steps. Reversed ends, whose
    // width is negative (-infinity here), make no step, however far apart they are.
    if (k.d > 0.0 && width_overflowed(k.a, k.b, k.d)) {
        return ask_step<halved_point>(k);
    }
    // The last steps, a few units in the last place wide (or at an infinite end): the same
    // arithmetic, ended by the width test, or by the cycle of a stuck bracket.
    if (k.d > k.fast_limit ||
        k.d >= tolerance_bound(k.a, k.b, o.absolute_tolerance, o.relative_tolerance)) {
        count_last_step(k);
        return ask_step<ordinary_point>(k);
    }
    // Reversed ends, a NaN end, or ends that are (or became) the same infinity.
    return ended_with(k, k.a <= k.b && !std::isnan(k.d) ? ending::tolerance_reached
                                                        : ending::not_a_bracket);
}

// The next point, once the steps asked for are made, or NaN where the search has ended. While the
// bracket spans many doubles and is wider than any tolerance can be there is nothing to watch:
// for ends below 2^20 in magnitude that is the whole search with the default tolerance.
[[gnu::always_inline]] inline double ask_next(golden_state& k, const options& o)
{
    if (k.d > k.fast_limit && k.d < infinity) {
        return ask_step<ordinary_point>(k);
    }
    return ask_rarely(k, o);
}

// -- one step, made ----------------------------------------------------------------------------

// The bracket moved to the part that holds the lower value, with the new point (whose value
// is to come).
[[gnu::always_inline]] inline void move_left(golden_state& k, double x1)
{
    k.b = k.x2;
    k.x2 = k.x1;
    k.f2 = k.f1;
    k.d = k.b - k.a;
    k.x1 = x1;
}

[[gnu::always_inline]] inline void move_right(golden_state& k, double x2)
{
    k.a = k.x1;
    k.x1 = k.x2;
    k.f1 = k.f2;
    k.d = k.b - k.a;
    k.x2 = x2;
}

inline void keep_left(golden_state& k, double x1, double f1)
{
    move_left(k, x1);
    k.f1 = f1;
    ++k.evaluations;
    note_values(k, true);
}

inline void keep_right(golden_state& k, double x2, double f2)
{
    move_right(k, x2);
    k.f2 = f2;
    ++k.evaluations;
    note_values(k, false);
}

// The narrowed bracket with both points placed afresh; the point carried over goes to the slot
// of the best points that left.
inline void keep_afresh(golden_state& k, bool left, double f1, double f2)
{
    const double carried_x = left ? k.x1 : k.x2;
    const double carried_value = left ? k.f1 : k.f2;
    if (left) {
        k.b = k.x2;
    } else {
        k.a = k.x1;
    }
    k.d = k.b - k.a;
    k.x1 = k.asked[0];
    k.x2 = k.asked[1];
    k.f1 = f1;
    k.f2 = f2;
    k.evaluations += 2;
    ++k.fresh_placements;
    offer(k.lost_x, k.lost_value, carried_x, carried_value);
    note_values(k, false);
}

// The better end of a stuck bracket, by the search's own comparison: the lower end where its
// value is not greater (ties included), the upper end otherwise, and so also where either
// value is NaN. A NaN value does not lose: an unordered comparison sends the bracket right,
// as in every step (ends 1e9 and the next double, with f(a) = 0 and f(b) NaN, end on b).
inline void end_on_better_end(golden_state& k, double value_at_a, double value_at_b)
{
    k.value_at_a = value_at_a;
    k.value_at_b = value_at_b;
    const bool lower_end = value_at_a <= value_at_b;
    k.x = lower_end ? k.a : k.b;
    k.fx = lower_end ? value_at_a : value_at_b;
    k.evaluations += 2;
    k.how = ending::resolution_limit;
}

// The two values of a step that asks for two.
[[gnu::noinline]] inline void make_two_value_step(golden_state& k, double first, double second)
{
    switch (k.pending) {
    case golden_step::first_two:
        k.f1 = first;
        k.f2 = second;
        k.evaluations = 2;
        k.lost_x = k.x1;
        k.lost_value = k.f1;
        note_values(k, false);
        break;
    case golden_step::afresh_left: keep_afresh(k, true, first, second); break;
    case golden_step::afresh_right: keep_afresh(k, false, first, second); break;
    case golden_step::stuck_ends: end_on_better_end(k, first, second); break;
    case golden_step::keep_left:
    case golden_step::keep_right: break;
    }
}

// The value at one of the two points of a step that asks for two, or of the first two: returns
// whether the step is made (false: the first is held until the second comes).
inline bool give_one_of_two(golden_state& k, double value)
{
    if (!k.holding) {
        k.held_value = value;
        k.holding = true;
        return false;
    }
    k.holding = false;
    make_two_value_step(k, k.held_value, value);
    return true;
}

// Takes the value at the point asked for; returns whether the step is made (false: it wants the
// value at its second point, asked[1], as well).
[[gnu::always_inline]] inline bool golden_give(golden_state& k, double value)
{
    if (k.pending == golden_step::keep_left) {
        keep_left(k, k.asked[0], value);
        return true;
    }
    if (k.pending == golden_step::keep_right) {
        keep_right(k, k.asked[0], value);
        return true;
    }
    return give_one_of_two(k, value);
}

// The same, for a step that asks for two; returns the next point, or NaN where the search has
// ended. Kept out of the ordinary step.
[[gnu::noinline]] inline double take_one_of_two(golden_state& k, double value, const options& o)
{
    if (!give_one_of_two(k, value)) {
        return k.asked[1];
    }
    return k.how == ending::in_progress ? ask_next(k, o) : not_a_number;
}

// Takes the value at the point asked for; returns the next point, or NaN where the search has
// ended. A step of one point is made at once, and cannot end the search. (golden_give's dispatch
// written out again: through golden_give, search::step costs 1% to 2% more instructions, as the
// compiler tests the step's kind twice; measured with GCC and Clang.)
[[gnu::always_inline]] inline double golden_take(golden_state& k, double value, const options& o)
{
    if (k.pending == golden_step::keep_left) {
        keep_left(k, k.asked[0], value);
        return ask_next(k, o);
    }
    if (k.pending == golden_step::keep_right) {
        keep_right(k, k.asked[0], value);
        return ask_next(k, o);
    }
    return take_one_of_two(k, value, o);
}

// The steps of a driver that calls the objective itself, while the bracket is plainly wide and
// the limit far: the same step, ask_step's placement and move_left or move_right, with the point
// handed straight to the objective rather than stored to be asked for, and the count in a
// register. (The bracket moves before the objective is called: where it throws, minimize and
// golden_section_min pass the exception on, and their state is gone.) Every step here moves an end
// (see count_last_step), and fixed_iterations stays 0. It returns where the step would need more (a
// guard, a width test, the limit), for ask_next to go on from there. golden_section_min and
// minimize make most of their steps here: with the cost of the protocol's step, twice the
// instructions of the plain loop, they would be slower than a search written out by hand, where the
// objective is cheap. golden_section_min reports nothing: it keeps no best point and no count.
//
// A function of its own, called once a search or so: the state is then memory that the objective
// might reach, read after each call and written before it, rather than registers that would be
// saved around each call and written back to the state as well (measured: a seventh more
// instructions a step).
template <bool reporting, class Objective>
[[gnu::noinline]] void narrow_while_wide(golden_state& k, const Objective& f)
{
    if (!(k.d < infinity)) {
        return;  // a width that overflowed, or NaN: ask_next's
    }
    const int room = k.most_evaluations - k.evaluations;
    int steps = 0;
    // golden_section_min has no limit, and reports no count: its loop keeps none.
    while (k.d > k.fast_limit && (!reporting || steps < room)) {
        if (k.f1 <= k.f2) {
            const double x1 = ordinary_point(k.a, k.x2, k.x2 - k.a, golden_c);
            if (x1 >= k.x1) {
                break;
            }
            move_left(k, x1);
            k.f1 = f(x1);
            if (reporting) {
                note_values(k, true);
            }
        } else {
            const double x2 = ordinary_point(k.x1, k.b, k.b - k.x1, golden_g);
            if (k.x2 >= x2) {
                break;
            }
            move_right(k, x2);
            k.f2 = f(x2);
            if (reporting) {
                note_values(k, false);
            }
        }
        if (reporting) {
            ++steps;
        }
    }
    k.evaluations += steps;
}

// The first two evaluations, one a step, one more for each fresh placement, and two for the ends
// of a stuck bracket.
inline int golden_iterations(const golden_state& k)
{
    const int stuck_ends = k.how == ending::resolution_limit ? 2 : 0;
    return k.evaluations == 0 ? 0 : k.evaluations - 2 - k.fresh_placements - stuck_ends;
}

// Whether the point asked for begins a step of its own: not the second of two, nor the first
// two, which the start makes, nor a stuck bracket's ends, which finish the step before them.
inline bool golden_begins_step(const golden_state& k)
{
    return k.pending <= golden_step::afresh_right && !k.holding;
}

// ---------------------------------------------------------------------------------------------
// Why the search always ends, and after how many evaluations. Let u = 2^-53, w = b - a and M
// the larger magnitude of the two ends.
//  1. A point placed from [a, b] lies within it, and within 3.5 u M of a + r (b - a) exactly:
//     u M from the sum, at most 2 * 0.62 u w <= 2.48 u M from the product and the width.
//  2. The inner points are kept in order, so each new end is an inner point: the bracket never
//     widens, and M never grows.
//  3. Two steps in a row shrink the width to at most r2 w + 1.62 * 3.5 u M, whatever the
//     comparisons. After any step one inner point has just been placed at r1 (or r2) of
//     the bracket, and the carried one lies beyond (or before) it. Of the four ways to choose
//     twice, each ends on a bracket bounded by placed points or by that order: r1 w, r2 w,
//     r2 r2 w or r2 w, plus at most 1 + r2 = 1.62 times the error of placing a point.
//  4. While w >= 128 u M (2^-46 M), two steps thus shrink it by 0.663 or more: from the
//     widest finite bracket (after at most two steps where the width overflows) to below 2e-8
//     that is at most 1,766 pairs, 3,532 steps. From 128 u M down to 32 u M two steps shrink it
//     by 0.795 or more: at most 14 steps.
//  5. Below 32 u M the bracket holds at most 65 doubles, each at least 2^-54 M from the next.
//     With the bracket held fixed, every point placed is a + r1 d or a + r2 d, always the same
//     two, or (where coinciding points are moved apart) the neighbour of one of them, and the
//     points stay in order. A step leaves both ends where they were only where the inner point
//     that becomes an end is that end already, so in a run of such steps the inner points are
//     drawn from a, b, those two and their neighbours, and a configuration repeats within a few
//     of them (within three, tried exhaustively on every bracket of up to 24 doubles around the
//     changes of spacing, the subnormals and 1e9): the sixth in a row proves an endless cycle,
//     for an objective whose values depend on x alone. Every step that moves an end drops one
//     double at least, and the sixth in a row that moves none ends the search (these are all
//     last steps, as fast_limit is at least 128 u M): at most 64 * 6 + 6 = 390 steps.
// At most 2 + 3,532 + 14 + 390 = 3,938 steps, then, each with one evaluation, or two where the
// points are placed afresh, plus the first two and the two ends of a stuck bracket: at most
// 7,880 evaluations, for any objective, even one whose values change from call to call. The
// most that any objective tried has caused is 1,634, an adversary choosing every comparison on
// the widest finite interval; an ordinary V shape there (slopes 0.25 and 0.125, minimum at
// -190065376.4558461) takes 1,543.
//
// With a smaller tolerance, down to 0, the bracket may narrow on into the subnormals, where a
// point is off by at most 3.5 u M + 2 e (e = 2^-1075, half their spacing). While w is at least
// 128 u M and 2^-1067, two steps shrink it by 0.675 or more: from below 2^1024 to 2^-1067, at
// most 3,688 pairs, 7,376 steps. Below either, the bracket holds at most 257 doubles (more than
// 2^-54 M apart, or 2^-1074 among the subnormals), and the last steps, whose limit is at least
// both, end it within 256 * 6 + 6 = 1,542 steps: for any options at most 2 + 7,376 + 1,542 =
// 8,920 steps and 17,844 evaluations. The most measured, with both tolerances 0, is 3,219 (an
// adversary on the widest interval, narrowed to the subnormals).

}  // namespace golden_min::engine

#endif
