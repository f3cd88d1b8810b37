// SPDX-License-Identifier: MIT
#ifndef GOLDEN_MIN_ENGINE_INTERPOLATING_STEPS_H
#define GOLDEN_MIN_ENGINE_INTERPOLATING_STEPS_H

// The interpolating method: a safeguarded interpolation method of Brent's family: steps to the
// minimum of the parabola through the three best points, or to the kink of two lines where the
// values show one, golden-section steps where neither pays, and a safeguard on the width of the
// bracket that proves an evaluation bound for any objective (the proof is at the end of this file).
// A small state, one function a step (next_point, then take_value with the value there), one
// evaluation a step, no allocation. The models themselves, functions of points and values alone,
// are in engine/models.h; here they are given the points of the state.
//
// The state
//   [a, b] is the bracket; x the best point evaluated, w the second best, v the third, with
//   their values; the values at the ends and at the points beyond them (every point evaluated
//   but x lies on or outside the bracket), for the two-line model. Every point evaluated lies
//   in the first [a, b], at least delta from x and from both ends of the current bracket, less
//   its own rounding (a few units in the last place of the larger end, at most delta / 4: the
//   points are formed in rounded arithmetic); x always lies in the current bracket. For an
//   objective with a single minimum (falling strictly up to it and rising strictly after it) the
//   bracket always holds the minimizer: a point u with a value lower than x's moves the end beyond
//   x to x, one with a higher value moves the end beyond u to u, and an equal finite value moves
//   both ends, to x and u (the minimizer lies between two points of equal value).
//
// Values
//   A NaN value ranks above every number, +infinity too: it is never chosen over a number,
//   and its point cuts the bracket as a point with a higher value does. A tie between two
//   values that are not finite (+inf, -inf or NaN on both sides) counts as higher too. The
//   models use finite values only.
//   The rule for equal values reads them as lying either side of the minimum; where rounding
//   flattens the values on one side (a saturated tail, exp(-x^2) far out), two equal values
//   may lie on the same side, and then no rule for ties is sure to keep the minimizer (golden
//   section's keeps the left part, which is as unsure).
//
// One step
//   1. Stop if b - a < absolute + relative * m (m = 0 if the bracket holds 0, else
//      min(|a|, |b|)), golden section's own test: tolerance_reached.
//   2. Stop where the bracket cannot narrow further (resolution_limit): the larger part of the
//      bracket beside x is narrower than 2 delta (eight to sixteen units in the last place).
//      Stop where the values no longer tell points apart (flat_values): three evaluations in a
//      row gave values within four to eight units in the last place of the best value before
//      them. With both tolerances 0, or a tolerance below what rounding allows, this ends the
//      search a few evaluations after it reaches the flat region around a smooth minimum (about
//      sqrt(eps) |x*| wide) instead of narrowing on through noise; it also ends it where values
//      that overflowed or underflowed tie far from the minimum.
//   3. Stop at max_evaluations: evaluation_limit.
//   4. Choose the point: while the safeguard allows, a model step (the parabola's minimum, or the
//      two lines' kink where they foretold a further point twenty times better), moved out to delta
//      from x where closer, and kept only where it lies at least delta inside the bracket. Where
//      the model puts the minimum within a quarter of the tolerance's width bound of x, or the
//      bracket is narrower than four of them, a closing point instead: 0.45 of the bound from x
//      into the larger part. Where the model gives no step, the last five values were each lower
//      than the one before, and no point was evaluated between x and an end of the first bracket
//      (the values fall towards it, and parabolas through points on one side of a minimum at the
//      end give none), an end probe: the point delta inside that end; where it finds a lower value,
//      a closing point next, which usually ends the search. Otherwise the golden point of the
//      larger part beside x, x + c (b - x) or x - c (x - a), c = (3 - sqrt 5) / 2, at least delta
//      from x.
//      delta is a quarter of the width bound, and at least 2^-50 of the larger end (four to
//      eight spacings of doubles there): no point is evaluated twice or on an end.
//   5. Evaluate once, and update the bracket, the best points and the safeguard.
//
// The safeguard
//   A checkpoint holds the width W at some step. Once free_steps steps have passed since the
//   checkpoint without the width coming down to g^golden_steps W (g = 1 - c), every step is a
//   golden step until it does; when it does, the checkpoint moves there. End probes and the closing
//   points after them are free steps too: they are taken only where a model step could be. Until
//   the next checkpoint, two-line steps are also dropped after one that neither found a lower value
//   nor halved the bracket, and all model steps after a closing point that found a clearly lower
//   value (the model was wrong about where the minimum is); models that were dropped in two periods
//   in a row stay out for the next one as well.

#include "engine/bracket.h"
#include "engine/models.h"
#include "engine/state.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace golden_min::engine {

// The safeguard: at most free_steps steps of any kind, then golden steps, for each shrinking of
// the width by g^golden_steps (0.0081). Measured on the benchmark's problem set, 8 and 7 cost
// the smooth problems 3% more evaluations; 12 and 11 saved none and cost a kink problem three.
inline constexpr int golden_steps = 10;
inline constexpr int free_steps = 9;

// An end probe follows this many lower values in a row (see end_probe_point). Measured on the
// benchmark's problem set, 4 and fewer probe where the minimum lies near an end, not at it, and
// cost the smooth problems up to 4% more evaluations; 5, 6 and 7 probe on none of them.
inline constexpr int end_probe_after = 5;

enum class step_kind { golden, parabola, kink, closing, end_probe };

// begin_interpolating writes every field (a field added here needs its start there).
struct interpolating_state {
    double a, b;   // the bracket
    double x, fx;  // the best point evaluated and its value
    double w, fw;  // the second best
    double v, fv;  // the third best
    // The ends as evaluated points, and the evaluated points next beyond them: every point
    // evaluated but x lies on or outside the bracket, so these are x's nearest neighbours.
    // A point not evaluated (an end of the first bracket, or one beyond it) has a NaN value.
    double fa, fb;  // the values at a and b
    double a2, fa2;
    double b2, fb2;
    double checkpoint_width;   // b - a at the checkpoint, or half of it (checkpoint_halved)
    double checkpoint_target;  // checkpoint_width * g^golden_steps, rounded up a little
    bool checkpoint_halved;
    int since_checkpoint;       // steps since the checkpoint
    bool models_out;            // no model steps until the next checkpoint
    bool kink_out;              // no two-line steps until the next checkpoint
    bool models_failed_before;  // the models were out in the period before
    step_kind pending;          // what chose the point being evaluated
    int lower_in_a_row;         // evaluations in a row that found a lower value
    int flat_values;            // evaluations in a row within noise of the best value before
    int evaluations;
    ending how;
    // The tolerance's width bound for the current ends and the least distance of a new point
    // from x and the ends, worked out once a step by interpolating_ends, or once for all
    // (delta_fixed) where they cannot change.
    double bound, delta;
    bool delta_fixed;
};

// g^golden_steps, multiplied out in order, and that times (1 + 2^-9): the margin takes in the
// rounding of the points (see the proof).
constexpr double power_of_g_steps = 0x1.0a6c92d37fabfp-7;
constexpr double checkpoint_factor = 0x1.0af1c91ce96bcp-7;
static_assert(golden_steps == 10, "power_of_g_steps is g^10");

// Comparisons in which a NaN value ranks above every number, +infinity too: p below q, and p
// at or below q.
inline bool ranks_below(double p, double q) { return p < q || (std::isnan(q) && !std::isnan(p)); }

inline bool ranks_at_or_below(double p, double q) { return p <= q || std::isnan(q); }

// 2^-50 of a magnitude: from four to eight units in its last place (the least subnormal
// where that is less).
inline double few_units(double magnitude)
{
    const double units = magnitude * 0x1p-50;
    constexpr double least = std::numeric_limits<double>::denorm_min();
    return units > least ? units : least;
}

// The tolerance's width bound for the current ends, as golden_min::minimize forms it.
inline double width_bound(const interpolating_state& k, const options& o)
{
    return tolerance_bound(k.a, k.b, o.absolute_tolerance, o.relative_tolerance);
}

// The least distance of a new point from x and from the ends, for the width bound of the ends.
inline double least_distance(const interpolating_state& k, double bound)
{
    const double by_tolerance = 0.25 * bound;
    const double by_resolution = few_units(larger_magnitude(k.a, k.b));
    return by_tolerance > by_resolution ? by_tolerance : by_resolution;
}

// Within noise of the best value: equal, or within four to eight units in its last place.
inline bool within_noise(double value, double best)
{
    // Where best is infinite, so is the allowance, and only an equal value is within it.
    return std::fabs(value - best) <= few_units(std::fabs(best)) ? std::isfinite(best)
                                                                 : value == best;
}

// The parabola through the three best points, x, w and v.
inline parabola parabola_through(const interpolating_state& k)
{
    return parabola_through(k.x, k.fx, k.w, k.fw, k.v, k.fv);
}

// How far off the parabola foretells the value at the nearest of the ends and the points
// beyond them that is not w or v (of two as near, the first of a, b, a2, b2). On each side the
// end is nearer than the point beyond it. Only where kink_possible: all four points are known
// then, and their values finite.
inline double parabola_misfit(const interpolating_state& k, const parabola& p)
{
    const bool a_free = k.a != k.w && k.a != k.v;
    const bool b_free = k.b != k.w && k.b != k.v;
    const double left = a_free ? k.a : k.a2 != k.w && k.a2 != k.v ? k.a2 : not_a_number;
    const double right = b_free ? k.b : k.b2 != k.w && k.b2 != k.v ? k.b2 : not_a_number;
    const double left_distance = k.x - left;
    const double right_distance = right - k.x;
    // Only the end b comes before a2 on a tie.
    const bool right_nearer =
        right_distance < left_distance || (right_distance == left_distance && b_free && !a_free);
    const bool use_right = std::isnan(left) || (!std::isnan(right) && right_nearer);
    const double point = use_right ? right : left;
    if (std::isnan(point)) {
        return infinity;
    }
    const double value = use_right ? (b_free ? k.fb : k.fb2) : (a_free ? k.fa : k.fa2);
    return parabola_misfit(p, k.x, k.fx, point, value);
}

// The width of the bracket as the safeguard measures it: b - a, or where that overflows (finite
// ends more than the largest double apart) half of it, from the halves of the ends; the
// checkpoint notes which.
inline double safeguard_width(const interpolating_state& k, bool& halved)
{
    const double width = k.b - k.a;
    halved = !std::isfinite(width);
    return halved ? k.b * 0.5 - k.a * 0.5 : width;
}

inline void set_checkpoint(interpolating_state& k)
{
    k.checkpoint_width = safeguard_width(k, k.checkpoint_halved);
    k.checkpoint_target = k.checkpoint_width * checkpoint_factor;
}

// Whether the width has come down to the checkpoint's target, in the checkpoint's measure. A
// checkpoint taken on a finite width has a finite target, and the width has stayed finite below
// it since, as the bracket only narrows.
inline bool reached_checkpoint_target(const interpolating_state& k)
{
    if (!k.checkpoint_halved) {
        return k.b - k.a <= k.checkpoint_target;
    }
    bool halved = false;
    const double width = safeguard_width(k, halved);
    if (halved) {
        return width <= k.checkpoint_target;
    }
    // The checkpoint was taken on the halves, and the width is finite now: halving it is
    // exact, as it is far above the subnormals.
    return width * 0.5 <= k.checkpoint_target;
}

// Whether the two-line model can be fitted: two evaluated points on each side of x, and all five
// values finite (a point not evaluated has a NaN value).
inline bool kink_possible(const interpolating_state& k)
{
    return std::isfinite(k.fx) && std::isfinite(k.fa) && std::isfinite(k.fa2) &&
           std::isfinite(k.fb) && std::isfinite(k.fb2);
}

// The kink of the two lines through x, the ends and the points beyond them. Only where
// kink_possible.
inline model_step kink_step(const interpolating_state& k, double threshold)
{
    return kink_step(k.x, k.fx, k.a, k.fa, k.a2, k.fa2, k.b, k.fb, k.b2, k.fb2, threshold);
}

// from + fraction * (to - from), formed from the halves where the difference overflows (a part of
// a bracket wider than the largest double): it stays finite and between the two.
inline double toward(double from, double to, double fraction)
{
    const double difference = to - from;
    if (std::isfinite(difference)) {
        return from + fraction * difference;
    }
    return (from * 0.5 + fraction * (to * 0.5 - from * 0.5)) * 2.0;
}

// The golden point of the larger part beside x, at least delta from x.
inline double golden_point(const interpolating_state& k, double delta)
{
    const double right = k.b - k.x;
    const double left = k.x - k.a;
    if (right >= left) {
        return golden_c * right > delta ? toward(k.x, k.b, golden_c) : k.x + delta;
    }
    return golden_c * left > delta ? toward(k.x, k.a, golden_c) : k.x - delta;
}

// 0.45 of the width bound from x into the larger part, at least delta from x and from the far
// end: where x lies within that of the minimum, it cuts the larger part down to it, and two
// of them, one each side, leave a bracket narrower than the bound.
inline double closing_point(const interpolating_state& k, double delta)
{
    const double right = k.b - k.x;
    const double left = k.x - k.a;
    const double larger_part = right >= left ? right : left;
    double h = 0.45 * k.bound;
    h = h > delta ? h : delta;
    h = h < larger_part - delta ? h : larger_part - delta;
    return right >= left ? k.x + h : k.x - h;
}

// The end probe: the point delta inside an end of the first bracket that was never evaluated
// (it has not moved: no point was evaluated between it and x), where the last end_probe_after
// values were each lower than the one before, so that x came that way towards the end; NaN
// where there is none. The point is at least delta from the end and from x as the differences
// are computed: where the sum rounds to less than delta from the end, the next double inwards,
// and no probe where that is less than delta from x (the part beside x is below 2 delta, or
// about). Where the objective falls all the way to the end, the probe finds a lower value, and
// the closing point after it (0.45 of the width bound into the larger part) leaves a bracket
// of 0.7 of the bound that holds the end.
inline double end_probe_point(const interpolating_state& k, double delta)
{
    if (k.lower_in_a_row < end_probe_after || !std::isfinite(k.fx)) {
        return not_a_number;
    }
    if (k.a == k.a2) {
        double u = k.a + delta;
        u = u - k.a >= delta ? u : std::nextafter(u, infinity);
        return k.x - u >= delta ? u : not_a_number;
    }
    if (k.b == k.b2) {
        double u = k.b - delta;
        u = k.b - u >= delta ? u : std::nextafter(u, -infinity);
        return u - k.x >= delta ? u : not_a_number;
    }
    return not_a_number;
}

// The model step the state allows, NaN where none. Inlined: as a call of its own it costs a
// search about 4% more instructions (measured).
[[gnu::always_inline]] inline double model_point(interpolating_state& k, double delta)
{
    const parabola fitted = parabola_through(k);
    model_step chosen = parabola_step(fitted);
    k.pending = step_kind::parabola;
    // A parabola fits a kink badly: the two lines win where they foretold a point twenty
    // times better. The values' finiteness is tested once, here, for both the misfit and the
    // kink, which test none of their own.
    if (!k.kink_out && kink_possible(k)) {
        const double threshold =
            std::isnan(chosen.step) ? infinity : 0.05 * parabola_misfit(k, fitted);
        const model_step kink = kink_step(k, threshold);
        if (std::isfinite(kink.step)) {
            chosen = kink;
            k.pending = step_kind::kink;
        }
    }
    if (std::isnan(chosen.step)) {
        return not_a_number;
    }
    if (std::fabs(chosen.step) <= 0.25 * k.bound || k.b - k.a <= 4.0 * k.bound) {
        k.pending = step_kind::closing;
        return closing_point(k, delta);
    }
    double u = k.x + chosen.step;
    if (std::fabs(chosen.step) < delta) {
        u = chosen.step > 0.0 ? k.x + delta : k.x - delta;
    }
    return u >= k.a + delta && u <= k.b - delta ? u : not_a_number;
}

// The ends move inward onto evaluated points; the end before becomes the point beyond.
inline void move_lower_end(interpolating_state& k, double p, double fp)
{
    k.a2 = k.a;
    k.fa2 = k.fa;
    k.a = p;
    k.fa = fp;
}

inline void move_upper_end(interpolating_state& k, double p, double fp)
{
    k.b2 = k.b;
    k.fb2 = k.fb;
    k.b = p;
    k.fb = fp;
}

// The bracket and the three best points after the value fu at u; returns whether fu is lower
// than x's value was.
inline bool update_points(interpolating_state& k, double u, double fu)
{
    if (ranks_below(fu, k.fx)) {
        if (u > k.x) {
            move_lower_end(k, k.x, k.fx);
        } else {
            move_upper_end(k, k.x, k.fx);
        }
        k.v = k.w;
        k.fv = k.fw;
        k.w = k.x;
        k.fw = k.fx;
        k.x = u;
        k.fx = fu;
        return true;
    }
    const bool tie = fu == k.fx && std::isfinite(fu);  // the minimizer lies between x and u
    if (u > k.x) {
        if (tie) {
            move_lower_end(k, k.x, k.fx);
        }
        move_upper_end(k, u, fu);
    } else {
        if (tie) {
            move_upper_end(k, k.x, k.fx);
        }
        move_lower_end(k, u, fu);
    }
    if (ranks_at_or_below(fu, k.fw) || k.w == k.x) {
        k.v = k.w;
        k.fv = k.fw;
        k.w = u;
        k.fw = fu;
    } else if (ranks_at_or_below(fu, k.fv) || k.v == k.x || k.v == k.w) {
        k.v = u;
        k.fv = fu;
    }
    return false;
}

// The ends, and the first point, at the golden point a + c (b - a), for valid options. Reversed
// ends, an end NaN or infinite evaluate nothing: not_a_bracket.
inline void begin_interpolating(interpolating_state& k, double a, double b)
{
    // Every field written, one by one (as interpolating_state{} first, the compilers clear the
    // whole state with a string instruction that costs more than the rest of the start).
    k.a = k.a2 = a;
    k.b = k.b2 = b;
    k.fa = k.fa2 = k.fb = k.fb2 = not_a_number;
    // Nothing evaluated yet: no best point either (search::x1() and f1() read these).
    k.x = k.w = k.v = k.fx = k.fw = k.fv = not_a_number;
    k.checkpoint_width = k.checkpoint_target = k.bound = k.delta = 0.0;
    k.checkpoint_halved = k.models_out = k.kink_out = k.models_failed_before = false;
    k.delta_fixed = false;
    k.since_checkpoint = k.lower_in_a_row = k.flat_values = k.evaluations = 0;
    k.pending = step_kind::golden;
    k.how = ending::in_progress;
    if (!(a <= b) || !std::isfinite(a) || !std::isfinite(b)) {
        k.how = ending::not_a_bracket;
        return;
    }
    k.x = toward(a, b, golden_c);
}

// The value at the first point, once begin_interpolating has placed it.
inline void take_first_value(interpolating_state& k, double fx)
{
    k.fx = fx;
    k.w = k.v = k.x;
    k.fw = k.fv = k.fx;
    k.evaluations = 1;
    set_checkpoint(k);
}

// The first evaluation, at the golden point a + c (b - a), for valid options. Reversed ends, an
// end NaN or infinite evaluate nothing: not_a_bracket.
template <class Objective>
void start_interpolating(interpolating_state& k, double a, double b, const Objective& f)
{
    begin_interpolating(k, a, b);
    if (k.how == ending::in_progress) {
        take_first_value(k, f(k.x));
    }
}

// Whether b - a < bound. An infinite bound is always reached: the width of finite ends is
// finite, even where b - a overflows to infinity.
inline bool narrower_than_bound(const interpolating_state& k)
{
    return !(k.b - k.a >= k.bound) || k.bound == infinity;
}

// Whether the search ends before the next step, and how (k.how).
[[gnu::always_inline]] inline bool interpolating_ends(interpolating_state& k, const options& o)
{
    if (k.how != ending::in_progress) {
        return true;
    }
    if (!k.delta_fixed) {
        k.bound = width_bound(k, o);
    }
    if (narrower_than_bound(k)) {
        k.how = ending::tolerance_reached;
        return true;
    }
    if (!k.delta_fixed) {
        k.delta = least_distance(k, k.bound);
        // With no relative tolerance the bound is the absolute tolerance itself; where 2^-50 of
        // the larger end is no more than a quarter of it, delta is that quarter, and stays so as
        // the bracket narrows (the ends' magnitude only shrinks): both are worked out once.
        k.delta_fixed =
            o.relative_tolerance == 0.0 && few_units(larger_magnitude(k.a, k.b)) <= 0.25 * k.bound;
    }
    const double larger_part = k.b - k.x > k.x - k.a ? k.b - k.x : k.x - k.a;
    if (larger_part < 2.0 * k.delta) {
        k.how = ending::resolution_limit;
        return true;
    }
    if (k.flat_values >= 3) {
        k.how = ending::flat_values;
        return true;
    }
    if (o.max_evaluations != 0 && k.evaluations >= o.max_evaluations) {
        k.how = ending::evaluation_limit;
        return true;
    }
    return false;
}

// The point the next step evaluates, once interpolating_ends has said the search goes on.
[[gnu::always_inline]] inline double next_point(interpolating_state& k)
{
    if (k.evaluations >= 3 && k.since_checkpoint < free_steps && !k.models_out) {
        if (k.pending == step_kind::end_probe && k.lower_in_a_row > 0) {
            // The probe found a lower value: the minimum is likely the end itself.
            k.pending = step_kind::closing;
            return closing_point(k, k.delta);
        }
        const double u = model_point(k, k.delta);
        if (!std::isnan(u)) {
            return u;
        }
        const double probe = end_probe_point(k, k.delta);
        if (!std::isnan(probe)) {
            k.pending = step_kind::end_probe;
            return probe;
        }
    }
    k.pending = step_kind::golden;
    return golden_point(k, k.delta);
}

// Takes in the value fu at u, the point next_point gave.
[[gnu::always_inline]] inline void take_value(interpolating_state& k, double u, double fu)
{
    ++k.evaluations;
    const double old_best = k.fx;
    const double old_width = k.b - k.a;
    const bool lower = update_points(k, u, fu);
    const bool flat = within_noise(fu, old_best);
    k.flat_values = flat ? k.flat_values + 1 : 0;
    k.lower_in_a_row = lower ? k.lower_in_a_row + 1 : 0;
    if (k.pending == step_kind::kink && !lower && k.b - k.a > 0.5 * old_width) {
        k.kink_out = true;  // the kink was not where the lines said
    }
    if (k.pending == step_kind::closing && lower && !flat) {
        k.models_out = true;  // the minimum was not within the closing distance
    }
    if (reached_checkpoint_target(k)) {
        set_checkpoint(k);
        k.since_checkpoint = 0;
        // Models that failed in this period and the one before stay out for the next one.
        const bool failed = k.models_out;
        k.models_out = failed && k.models_failed_before;
        k.models_failed_before = failed;
        k.kink_out = false;
    } else {
        ++k.since_checkpoint;
    }
}

// The method as the protocol runs it (engine/protocol.h): the state with the point it asked for.
struct interpolating_search {
    interpolating_state i;
    double asked;
};

inline double start(interpolating_search& k, double a, double b, const options& /*o*/)
{
    begin_interpolating(k.i, a, b);
    k.asked = k.i.how == ending::in_progress ? k.i.x : not_a_number;
    return k.asked;
}

inline double take(interpolating_search& k, double value, const options& o)
{
    if (k.i.evaluations == 0) {
        take_first_value(k.i, value);
    } else {
        take_value(k.i, k.asked, value);
    }
    k.asked = interpolating_ends(k.i, o) ? not_a_number : next_point(k.i);
    return k.asked;
}

// ---------------------------------------------------------------------------------------------
// Why the search always ends, and after how many evaluations, for any objective, even one whose
// values change from call to call.
//
// Notation: W = b - a, s <= S the two parts beside x (S the larger), g = (sqrt 5 - 1) / 2,
// c = 1 - g = g^2; M the larger magnitude of the current ends (it never grows: the bracket only
// narrows, since every new end is a point inside it); u = 2^-53; e = 8 u M + 2^-1073, more
// than the error of one computed point (the difference, the product, the sum: 3 u S + u M
// <= 7 u M, and three roundings of half a subnormal spacing at most); T the absolute
// tolerance, below which the width bound never falls; m = golden_steps = 10, K = free_steps.
//
//  0. Every point evaluated lies at least delta from x and from the end on its side (each kind of
//     step clamps to that, the end probe is dropped where it would lie nearer x, and the search
//     stops where the larger part is below 2 delta), so every step removes something: from parts
//     (s, S), a point at distance d in a part P leaves (x, P - d) removed on a higher value, or the
//     other part on a lower one, with parts d and P - d, both at least delta, so that the next step
//     removes at least delta either way. Two steps in a row remove at least delta (the smaller
//     delta of the two). Each of those distances is formed in rounded arithmetic, which can take up
//     to a quarter of delta off it (at most three roundings of half a unit of M each, and delta is
//     at least four units of M): read "at least 3 delta / 4" for "at least delta" throughout. The
//     counts in 5 hold all the same: 3 delta / 4 is still at least two spacings, and 3 T / 16 still
//     takes the 1.31 T of 5 below T within two pairs of steps.
//  1. Golden steps in exact arithmetic: j >= 1 golden steps in a row leave W_j <= g^(j-1) W_0.
//     A lower value leaves the golden configuration (parts c S, g S; W = S), from which each
//     golden step is golden section's own, multiplying W by g whatever the comparison. A
//     higher value replaces the larger part by c times it. So in a run of higher values the
//     parts are cut, the larger each time, by c = g^2. By induction, after i such steps
//     S_i <= g^i W_0, and the smaller part s_i <= g^(i+1) W_0: either it was cut last at a
//     step t + 1 <= i, when it was the larger, and s_i = c S_t <= g^(t+2) W_0; or it is the
//     first smaller part, never cut, which stayed below the other, s_0 <= c^i S_0 <= g^(2i)
//     W_0 (i >= 1; and s_0 <= W_0 / 2 <= g W_0 for i = 0). Then S_(i+1) = max(s_i, c S_i)
//     <= g^(i+1) W_0, and W_i = S_i + s_i <= (g^i + g^(i+1)) W_0 = g^(i-1) W_0. A lower value
//     after i higher ones gives W = S_i <= g^i W_0, and g per step after it.
//  2. Rounding: every new point is a convex combination of two coordinates plus one rounding
//     error, so against the exact run with the same comparisons the coordinates drift by at
//     most e per step, and the widths by 2 e. After m + 1 golden steps, then,
//     W <= g^m W_ref + 2 (m + 1) e, which is below the checkpoint target g^m (1 + 2^-9) W_ref
//     while W_ref >= w_A = 2 (m + 1) 2^9 e / g^m (2^-30.6 M for normal magnitudes). Where the
//     parts are within 2 e of each other, rounding may send the point into the smaller part;
//     the bound in 1 changes by a term of the same size, which the margin covers too.
//  3. A period, from one checkpoint to the next, is at most K free steps (model steps, closing
//     points, end probes: every step chosen while fewer than K have passed since the checkpoint)
//     and then golden steps until the width is at most the target. While W_ref >= w_A and the
//     golden points are not moved out to delta (so while W >= 2 delta / c, 5.24 delta), m + 1
//     golden steps reach it (1 and 2): a period is at most K + m + 1 = 20 steps and shrinks the
//     width by g^m (1 + 2^-9), 0.0081. Golden section needs m = 10 steps for g^m: twice as many.
//  4. Below w_A, two golden steps in a row leave W <= g W_0 + 4 e (the cases of 1 for j = 2,
//     with 2), which while W >= w_C = 128 e is at most 0.649 W_0: 24 golden steps reach the
//     target, and a period is at most K + 24 = 33 steps.
//  5. Below w_C the bracket spans at most 128 e <= 1024 u M + 2^-1066, at most 1,280 doubles
//     (spacing(M) >= u M); below 5.24 delta, with delta = T / 4 it spans at most 1.31 T and
//     the search stops below T. By 0, each two steps remove at least delta >= 2 spacings, or
//     T / 4: at most 1,280 steps in the first case, 4 in the second.
// In all: 1 + 20 P_A + 33 P_B + 1,280 [T < w_C] + 4 evaluations, with P_A, P_B the number of
// checkpoints with W_ref in [max(T, w_A), W_0] and in [max(T, w_C'), w_A) (w_C' = 2^-1066, the
// least w_C can be as M shrinks); a checkpoint's width being at most 0.0081 of the one
// before, P(hi, lo) = floor(log(hi / lo) / log(1 / 0.0081)) + 1. For a tolerance of
// 2^-30.6 M or more that is 1 + 20 P_A + 4: at most twice golden section's own count plus
// 25, as golden section needs 10 evaluations for each factor 0.0081. Where the width of finite
// ends overflows, the safeguard measures half of it (safeguard_width), the same ratios.
//
// The most that takes: from the widest finite interval (W_0 = 2^1025, M = 2^1024: w_A = 2^994.4,
// w_C = 2^981), with an absolute tolerance of 2e-8, P_A = 5 and P_B = 147: 1 + 100 + 4,851 +
// 1,280 + 4 = 6,236 evaluations, within twice golden section's 7,880; with any tolerance, down to
// 0, P_B = 297: 11,186, within twice its 17,844.

}  // namespace golden_min::engine

#endif
