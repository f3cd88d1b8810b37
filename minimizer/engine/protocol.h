// SPDX-License-Identifier: MIT
// One protocol for both methods, and the one driver over it.
//
// Each method is a small state with three operations:
//   start(k, a, b, o)      the first point to evaluate, or NaN where the search ended at once;
//   take(k, value, o)      takes the value at the point asked for, and gives the next one, or
//                          NaN once the search has ended (k.how says how);
//   outcome(k)             the result of the steps made so far.
// minimize, golden_section_min and the batch loop run the driver below over a method's state;
// search, ask_tell and minimize_many keep a state of either method (search_machine) and go
// through the same three operations, one point at a time. The options are valid: every
// interface checks them once, with golden_min::valid, before it starts a search.
// Internal to the library: not installed, and included only by its own sources.
#ifndef GOLDEN_MIN_ENGINE_PROTOCOL_H
#define GOLDEN_MIN_ENGINE_PROTOCOL_H

#include "engine/bracket.h"
#include "engine/global_search.h"
#include "engine/golden_section.h"
#include "engine/interpolating_steps.h"
#include "engine/state.h"

#include <new>

namespace golden_min::engine {

// -- results -----------------------------------------------------------------------------------

// A search that ended where every value was NaN or +infinity found nothing, whatever ended it.
inline ending reported_ending(ending how, double best_value)
{
    const bool finished = how == ending::tolerance_reached || how == ending::resolution_limit ||
                          how == ending::evaluation_limit || how == ending::flat_values;
    return finished && !(best_value < infinity) ? ending::nothing_found : how;
}

inline result reported(double x, double lower, double upper, double best_x, double best_value,
                       int evaluations, int iterations, ending how)
{
    result r{x,          lower, upper,        best_x, best_value, evaluations,
             iterations, how,   not_a_number, 0,      0,          not_a_number};
    return r;
}

// The same double: 0 and -0 are two points (f may tell them apart).
inline bool same_point(double x, double point)
{
    return x == point && std::signbit(x) == std::signbit(point);
}

// x with its value, where x is a point evaluated.
inline result with_value_at_x(result r, double value)
{
    r.value = value;
    r.x_evaluated = 1;
    return r;
}

inline constexpr result invalid_options_result{not_a_number,
                                               not_a_number,
                                               not_a_number,
                                               not_a_number,
                                               not_a_number,
                                               0,
                                               0,
                                               ending::invalid_options,
                                               not_a_number,
                                               0,
                                               0,
                                               not_a_number};

// Nothing evaluated, where an end is NaN or infinite (or reversed, for the interpolating
// method): x the midpoint of the ends (NaN where they are infinities of both signs).
inline result unsearched_result(double a, double b)
{
    return reported(midpoint(a, b), a, b, not_a_number, not_a_number, 0, 0, ending::not_a_bracket);
}

// Before the first values are in: nothing evaluated yet, as far as a result goes.
inline result not_started(double a, double b)
{
    return reported(not_a_number, a, b, not_a_number, not_a_number, 0, 0, ending::in_progress);
}

// -- golden section ----------------------------------------------------------------------------

inline double start(golden_state& k, double a, double b, const options& o)
{
    return golden_start(k, a, b, o, widest_bound(o, a, b), true);
}

[[gnu::always_inline]] inline double take(golden_state& k, double value, const options& o)
{
    return golden_take(k, value, o);
}

inline result outcome(const golden_state& k)
{
    if (!searchable(k.a, k.b)) {
        return unsearched_result(k.a, k.b);
    }
    if (k.evaluations == 0) {
        return not_started(k.a, k.b);
    }
    double best_x = not_a_number;
    double best_value = not_a_number;
    best_point(k, best_x, best_value);
    const bool stuck = k.how == ending::resolution_limit;
    const result r =
        reported(stuck ? k.x : midpoint(k.a, k.b), k.a, k.b, best_x, best_value, k.evaluations,
                 golden_iterations(k), reported_ending(k.how, best_value));
    if (stuck) {
        return with_value_at_x(r, k.fx);
    }
    // The midpoint was evaluated where it is one of the inner points (on a bracket a few doubles
    // wide, say).
    if (same_point(r.x, k.x1)) {
        return with_value_at_x(r, k.f1);
    }
    return same_point(r.x, k.x2) ? with_value_at_x(r, k.f2) : r;
}

inline bool begins_step(const golden_state& k) { return golden_begins_step(k); }

// -- the interpolating method ------------------------------------------------------------------

inline result outcome(const interpolating_search& k)
{
    const interpolating_state& i = k.i;
    if (i.evaluations == 0) {
        return i.how == ending::in_progress ? not_started(i.a, i.b) : unsearched_result(i.a, i.b);
    }
    // One evaluation to start, then one a step; x is the best point evaluated.
    return with_value_at_x(reported(i.x, i.a, i.b, i.x, i.fx, i.evaluations, i.evaluations - 1,
                                    reported_ending(i.how, i.fx)),
                           i.fx);
}

inline bool begins_step(const interpolating_search& k) { return k.i.evaluations > 0; }

// -- the global method ------------------------------------------------------------------------

// Where the global phase ended the search (the evaluation limit, a value steeper than L): x the
// best trial, the bracket its cell (the whole interval where L was exceeded).
inline result global_phase_outcome(const global_state& k)
{
    if (k.count == 0) {
        return not_started(k.a, k.b);
    }
    const int i = k.best;
    const double best_x = k.trials.x[i];
    const double best_value = k.trials.f[i];
    const bool exceeded = k.how == ending::lipschitz_exceeded;
    const double lower = exceeded || i == 0 ? k.trials.x[0] : k.trials.x[i - 1];
    const double upper = exceeded || i + 1 == k.count ? k.trials.x[k.count - 1] : k.trials.x[i + 1];
    const ending how =
        k.how == ending::in_progress ? ending::in_progress : reported_ending(k.how, best_value);
    return with_value_at_x(
        reported(best_x, lower, upper, best_x, best_value, k.count, k.count - 1, how), best_value);
}

// The certificate, with L: the least value of an L-Lipschitz objective lies within the gap
// below the best value (rounded up, so that it holds whatever the rounding). Only where every
// value was finite and within L of its neighbours, and the global phase worked out its minorant.
inline result with_certificate(result r, const global_state& k, const options& o)
{
    if (o.lipschitz > 0.0 && k.certifiable && r.how != ending::in_progress &&
        std::isfinite(k.least_bound)) {
        const double gap = r.best_value - k.least_bound;
        r.certified = 1;
        r.certified_gap = gap > 0.0 ? std::nextafter(gap, infinity) : 0.0;
    }
    return r;
}

inline result outcome(const global_state& k, const options& o)
{
    if (k.phase != global_phase::end_game) {
        return with_certificate(global_phase_outcome(k), k, o);
    }
    result r = outcome(k.end);
    if (k.seeded > 0 && r.how != ending::in_progress) {
        r.evaluations = global_evaluations(k);
        r.iterations = r.evaluations - 1;
    }
    return with_certificate(r, k, o);
}

inline ending how_of(const golden_state& k) { return k.how; }
inline ending how_of(const interpolating_search& k) { return k.i.how; }

// -- the driver --------------------------------------------------------------------------------

// Evaluates and takes each point the search asks for, from point on, until it ends.
template <class Objective>
[[gnu::always_inline]] inline void run_to_end(interpolating_search& k, double point,
                                              const Objective& f, const options& o)
{
    while (k.i.how == ending::in_progress) {
        point = take(k, f(point), o);
    }
}

// The same for golden section, whose steps between the points asked for run plainly while the
// bracket is wide (narrow_while_wide); golden_section_min keeps no best point (reporting false).
template <class Objective, bool reporting = true>
[[gnu::always_inline]] inline void run_to_end(golden_state& k, double point, const Objective& f,
                                              const options& o)
{
    while (k.how == ending::in_progress) {
        if (!golden_give(k, f(point))) {
            point = k.asked[1];
            continue;
        }
        if (k.how != ending::in_progress) {
            return;
        }
        narrow_while_wide<reporting>(k, f);
        point = ask_next(k, o);
    }
}

// -- a search of either method -----------------------------------------------------------------

// What golden_min::search shows of a search between its steps: the bracket, two points with
// their values (golden section's inner points; the interpolating method's best and second
// best), and the counts.
struct search_view {
    double lower, upper, x1, x2, f1, f2;
    int evaluations, iterations;
};

inline search_view view_of(const golden_state& k)
{
    return {k.a, k.b, k.x1, k.x2, k.f1, k.f2, k.evaluations, golden_iterations(k)};
}

inline search_view view_of(const interpolating_search& k)
{
    const interpolating_state& i = k.i;
    return {i.a,  i.b,  i.x,           i.w,
            i.fx, i.fw, i.evaluations, i.evaluations > 0 ? i.evaluations - 1 : 0};
}

// What search shows of a global search between its steps: in the global phase the interval,
// the best trial and the last one; in the end game, the end game's own view, its counts the
// whole search's.
inline search_view view_of(const global_state& k)
{
    if (k.phase == global_phase::end_game) {
        search_view v = view_of(k.end);
        v.evaluations = global_evaluations(k);
        v.iterations = v.evaluations > 0 ? v.evaluations - 1 : 0;
        return v;
    }
    if (k.count == 0) {
        return {k.a, k.b, not_a_number, not_a_number, not_a_number, not_a_number, 0, 0};
    }
    return {k.a,
            k.b,
            k.trials.x[k.best],
            k.trials.x[k.last],
            k.trials.f[k.best],
            k.trials.f[k.last],
            k.count,
            k.count - 1};
}

// The state of a search of either method, or of none where the options were invalid. Trivially
// copyable: search, ask_tell and minimize_many keep it in space of their own.
struct search_machine {
    enum class kind : unsigned char { invalid_options, golden, interpolating } method;
    union {
        golden_state g;
        interpolating_search i;
    };
};

// Calls step with the method's state; the one place where the method is chosen. Inlined, and so
// are the steps given to it that run once an evaluation (marked always_inline): as calls of their
// own (GCC makes one of with_method, Clang of the step) a loop of search::step costs 5% more
// instructions, and one of ask_tell 3% (measured).
template <class Machine, class Step>
[[gnu::always_inline]] inline decltype(auto) with_method(Machine& m, Step&& step)
{
    return m.method == search_machine::kind::interpolating ? step(m.i) : step(m.g);
}

// The state of a machine whose method is known, by its type (for a loop over many machines of
// one method, which chooses it once).
template <class Method> Method& state_of(search_machine& m);
template <> inline golden_state& state_of<golden_state>(search_machine& m) { return m.g; }
template <> inline interpolating_search& state_of<interpolating_search>(search_machine& m)
{
    return m.i;
}

// Starts the search where the options are valid (options_valid: valid(o), which minimize_many
// works out once for all its problems); otherwise it has ended, with nothing asked.
inline double start(search_machine& m, double a, double b, const options& o, bool options_valid)
{
    if (!options_valid) {
        m.method = search_machine::kind::invalid_options;
        return not_a_number;
    }
    // The global method keeps its trials in space that search and ask_tell do not have
    // (minimize_many gives its problems slots of their own).
    if (o.method == golden_min::method::global) {
        m.method = search_machine::kind::invalid_options;
        return not_a_number;
    }
    // Each member's life begins here, with nothing written: its start sets every field.
    if (o.method == golden_min::method::interpolating) {
        m.method = search_machine::kind::interpolating;
        return start(*::new (static_cast<void*>(&m.i)) interpolating_search, a, b, o);
    }
    m.method = search_machine::kind::golden;
    return start(*::new (static_cast<void*>(&m.g)) golden_state, a, b, o);
}

inline double start(search_machine& m, double a, double b, const options& o)
{
    return start(m, a, b, o, valid(o));
}

inline double take(search_machine& m, double value, const options& o)
{
    return with_method(
        m, [&](auto& k) __attribute__((always_inline)) { return take(k, value, o); });
}

inline bool ended(const search_machine& m)
{
    return m.method == search_machine::kind::invalid_options ||
           with_method(m, [](const auto& k) { return how_of(k) != ending::in_progress; });
}

inline bool begins_step(const search_machine& m)
{
    return with_method(m, [](const auto& k) { return begins_step(k); });
}

inline result outcome(const search_machine& m)
{
    if (m.method == search_machine::kind::invalid_options) {
        return invalid_options_result;
    }
    return with_method(m, [](const auto& k) { return outcome(k); });
}

inline search_view view_of(const search_machine& m)
{
    if (m.method == search_machine::kind::invalid_options) {
        return {not_a_number,
                not_a_number,
                not_a_number,
                not_a_number,
                not_a_number,
                not_a_number,
                0,
                0};
    }
    return with_method(m, [](const auto& k) { return view_of(k); });
}

}  // namespace golden_min::engine

#endif
