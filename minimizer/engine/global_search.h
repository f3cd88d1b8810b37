// SPDX-License-Identifier: MIT
#ifndef GOLDEN_MIN_ENGINE_GLOBAL_SEARCH_H
#define GOLDEN_MIN_ENGINE_GLOBAL_SEARCH_H

// The global method: a search over the whole interval for the valley with the least value, then
// the interpolating method inside it.
//
// The global phase keeps every trial, in rising order of x, and splits one interval between
// neighbouring trials a step, the one whose values and width leave the most room for a lower
// value inside it:
//   - Without a Lipschitz constant, Strongin's information algorithm with Sergeyev's local
//     tuning: each interval's slope bound m_i is r times the largest of the slopes |dz| / h of
//     it and its two neighbours, of the largest slope M scaled by h_i / h_max, and of a floor;
//     its characteristic is m h + dz^2 / (m h) - 2 (z_l + z_r), and the trial goes to
//     (x_l + x_r) / 2 - dz / (2 m) in the interval where that is largest.
//   - With a Lipschitz constant L, Piyavskii and Shubert's: the saw-tooth minorant's least
//     value over an interval is (z_l + z_r) / 2 - L h / 2, and the trial goes where the
//     minorant takes it, (x_l + x_r) / 2 - dz / (2 L), in the interval where it is least. Every
//     trial is checked against L beside its two neighbours; one steeper ends the search
//     (lipschitz_exceeded) rather than certify a minorant that is not one.
// The global phase ends where the interval it would split is narrower than a cell (cell_share of
// b - a, at least the tolerance's widest bound and a few thousand units in the last place of the
// larger end), or where its trials fill their room (global_trials_most for minimize). The end game
// is the interpolating method on the best trial's cell, the interval between its two neighbours,
// begun from the best trial and its neighbours as points already evaluated (x, w and v), so that it
// evaluates none of them again, and ends by the same width test as the other methods.
//
// Values
//   The phase models a NaN or +infinity value as the highest finite value so far (0 where none):
//   higher than every number, as the other methods rank it. A value of -infinity ends the phase
//   at once (nothing can be lower). The sums and differences of values and abscissae are formed
//   from their halves, so that no finite values or ends overflow.
//
// Points
//   Each trial lies inside the interval it splits, at least 1/64 of its width from both ends (the
//   formulas' points lie inside it; the clamp keeps the rounding from putting one on an end), so
//   no trial is evaluated twice; every interval split is at least a cell wide, thousands of
//   units in the last place. The end game's points lie strictly inside the cell and away from
//   the best trial (the interpolating method's own promise), where no trial lies.

#include "engine/bracket.h"
#include "engine/interpolating_steps.h"
#include "engine/state.h"

#include <cmath>

namespace golden_min::engine {

// The most trials the global phase of minimize makes, in space of its own.
inline constexpr int global_trials_most = 1000;
static_assert(golden_min::global_room == 2 * static_cast<std::size_t>(global_trials_most),
              "x and f for every trial");

// The global phase splits no interval narrower than this share of b - a.
inline constexpr double cell_share = 2e-3;

// r, the reliability factor, where the options leave it 0.
inline constexpr double default_reliability = 3.5;

// The trials, in rising order of x, with their values: the caller's space, room for room of
// them (minimize's: global_trials_most).
struct global_trials {
    double* x;
    double* f;
    int room;
};

// The trials in room that a caller gave: global_room doubles, x then f.
inline global_trials trials_in(double* room)
{
    return {room, room + global_trials_most, global_trials_most};
}

// Whether a search with room (null: none) runs the global method: valid options of that method,
// and room for its trials (invalid ones run as any other method's, and end invalid_options).
inline bool runs_globally(const options& o, const double* room)
{
    return room != nullptr && o.method == golden_min::method::global && golden_min::valid(o);
}

enum class global_phase : unsigned char { first_end, second_end, splitting, end_game };

struct global_state {
    global_trials trials;
    int count;           // trials made
    int best;            // the index of the best trial (the first such on a tie)
    int split;           // the interval the asked point splits: between split - 1 and split
    int last;            // the index of the trial made last
    double asked;        // the point asked for in the global phase
    double a, b;         // the interval
    double cell;         // half the width below which an interval is not split
    double top;          // the highest finite value so far, NaN where none
    double least_bound;  // with L: the minorant's least value when the phase ended
    bool certifiable;    // with L: every value so far finite and within L of its neighbours
    global_phase phase;
    ending how;                // lipschitz_exceeded or evaluation_limit in the global phase
    int seeded;                // the trials the end game began with (2 or 3; 0: none, alone)
    interpolating_search end;  // the end game
};

// -- the model -------------------------------------------------------------------------------

// Half a value as the phase models it.
inline double half_model_value(const global_state& k, double value)
{
    if (std::isfinite(value) || value == -infinity) {
        return 0.5 * value;
    }
    return std::isnan(k.top) ? 0.0 : 0.5 * k.top;
}

// Half the width of the interval between trials i - 1 and i.
inline double half_width(const global_state& k, int i)
{
    return 0.5 * k.trials.x[i] - 0.5 * k.trials.x[i - 1];
}

inline double half_rise(const global_state& k, int i)
{
    return half_model_value(k, k.trials.f[i]) - half_model_value(k, k.trials.f[i - 1]);
}

// |dz| / h of interval i, 0 outside the trials' intervals.
inline double slope(const global_state& k, int i)
{
    if (i < 1 || i >= k.count) {
        return 0.0;
    }
    return std::fabs(half_rise(k, i)) / half_width(k, i);
}

inline double larger(double p, double q) { return p > q ? p : q; }

// The interval Strongin's rule with local tuning splits (the first of the largest
// characteristic), and its slope bound; 0 where no characteristic is a number.
inline int most_promising(const global_state& k, double r, double& bound)
{
    double steepest = 0.0;
    double widest = 0.0;
    for (int i = 1; i < k.count; ++i) {
        steepest = larger(steepest, slope(k, i));
        widest = larger(widest, half_width(k, i));
    }
    int chosen = 0;
    double highest = -infinity;
    for (int i = 1; i < k.count; ++i) {
        const double h = half_width(k, i);
        const double local = larger(larger(slope(k, i - 1), slope(k, i)), slope(k, i + 1));
        double m = r * larger(local, steepest * (h / widest));
        m = m > 0.0 ? m : 1.0;  // equal values so far: the widest interval goes first
        const double rise = half_rise(k, i);
        const double sum =
            half_model_value(k, k.trials.f[i]) + half_model_value(k, k.trials.f[i - 1]);
        // m h + dz^2 / (m h) - 2 (z_l + z_r), in halves and halved; dz / (m h) is at most 1 / r
        // in size, so no square of a value is formed.
        const double characteristic = m * h + rise * (rise / (m * h)) - 2.0 * sum;
        if (characteristic > highest) {
            highest = characteristic;
            chosen = i;
            bound = m;
        }
    }
    return chosen;
}

// The minorant's least value over interval i, (z_l + z_r) / 2 - L h / 2, for the constant L
// (valid where the values are within L of each other there).
inline double minorant_low(const global_state& k, int i, double lipschitz)
{
    const double sum = half_model_value(k, k.trials.f[i]) + half_model_value(k, k.trials.f[i - 1]);
    return sum - lipschitz * half_width(k, i);
}

// The rounding of halves in the subnormals, where 0.5 x loses its last bit: at most 2^-1075 for
// each half of a value and each half of an end, and L times that for the reach.
inline double subnormal_slack(double lipschitz) { return (1.0 + lipschitz) * 0x1p-1071; }

// A lower bound of minorant_low, whatever its rounding: each of its operations errs by at most
// 2^-53 of its operands' magnitudes, and the halves in the subnormals by subnormal_slack.
inline double minorant_floor(const global_state& k, int i, double lipschitz)
{
    const double sum = half_model_value(k, k.trials.f[i]) + half_model_value(k, k.trials.f[i - 1]);
    const double reach = lipschitz * half_width(k, i);
    return (sum - reach) - ((std::fabs(sum) + reach) * 0x1p-48 + subnormal_slack(lipschitz));
}

// The interval Piyavskii and Shubert's rule splits (the first of the least minorant); 0 where
// no minorant is a number.
inline int least_minorant(const global_state& k, double lipschitz)
{
    int chosen = 0;
    double lowest = infinity;
    for (int i = 1; i < k.count; ++i) {
        const double low = minorant_low(k, i, lipschitz);
        if (low < lowest || (chosen == 0 && low == lowest)) {
            lowest = low;
            chosen = i;
        }
    }
    return chosen;
}

// The point where the model puts the least value of interval i, for the slope bound m: the
// midpoint less dz / (2 m), kept 1/64 of the width inside both ends.
inline double trial_point(const global_state& k, int i, double m)
{
    const double left = k.trials.x[i - 1];
    const double right = k.trials.x[i];
    const double h = half_width(k, i);
    const double u = midpoint(left, right) - half_rise(k, i) / m;
    const double margin = h * (1.0 / 32.0);
    const double lowest = left + margin;
    const double highest = right - margin;
    return u < lowest ? lowest : (u > highest ? highest : u);
}

// -- the trials ------------------------------------------------------------------------------

// Whether value ranks below the best trial's (NaN above every number).
inline bool better_than_best(const global_state& k, double value)
{
    return k.count == 0 || ranks_below(value, k.trials.f[k.best]);
}

// Puts the trial (x, value) at index at, moving those from there one up.
inline void insert_trial(global_state& k, int at, double x, double value)
{
    const bool better = better_than_best(k, value);
    for (int i = k.count; i > at; --i) {
        k.trials.x[i] = k.trials.x[i - 1];
        k.trials.f[i] = k.trials.f[i - 1];
    }
    k.trials.x[at] = x;
    k.trials.f[at] = value;
    ++k.count;
    k.last = at;
    if (better) {
        k.best = at;
    } else if (k.best >= at) {
        ++k.best;
    }
    if (std::isfinite(value) && (std::isnan(k.top) || value > k.top)) {
        k.top = value;
    }
}

// Whether the trials i - 1 and i are within L of each other (true where they are not both
// trials), allowing for the rounding of the test itself and a unit in the last place of each
// value, the objective's own rounding of an L-Lipschitz function (which minorant_floor's margin
// takes in too): no more, so that values far steeper than L are told, however large they are.
inline bool within_lipschitz(const global_state& k, int i, double lipschitz)
{
    if (i < 1 || i >= k.count) {
        return true;
    }
    const double rise = std::fabs(half_rise(k, i));
    const double allowed = lipschitz * half_width(k, i);
    const double values = std::fabs(k.trials.f[i]) + std::fabs(k.trials.f[i - 1]);
    const double rounding =
        (rise + allowed) * 0x1p-50 + values * 0x1p-52 + subnormal_slack(lipschitz);
    return rise <= allowed + rounding;
}

// -- the end game ----------------------------------------------------------------------------

// The options of the end game: its evaluations count the seeded points once more, the trials'.
inline options end_game_options(const global_state& k, const options& o)
{
    options end_options = o;
    if (o.max_evaluations != 0) {
        end_options.max_evaluations = o.max_evaluations - k.count + k.seeded;
    }
    return end_options;
}

// The interpolating method on the best trial's cell, from the best trial and its neighbours.
inline double begin_end_game(global_state& k, const options& o)
{
    k.phase = global_phase::end_game;
    const int i = k.best;
    const int left = i > 0 ? i - 1 : i;
    const int right = i + 1 < k.count ? i + 1 : i;
    interpolating_state& e = k.end.i;
    begin_interpolating(e, k.trials.x[left], k.trials.x[right]);
    e.x = k.trials.x[i];
    take_first_value(e, k.trials.f[i]);
    // The cell's ends were evaluated: no end probe goes there (a2 and b2 are no points), and
    // they are the second and third best points for the models.
    e.fa = k.trials.f[left];
    e.fb = k.trials.f[right];
    e.a2 = e.b2 = not_a_number;
    e.fa2 = e.fb2 = not_a_number;
    if (left > 0) {
        e.a2 = k.trials.x[left - 1];
        e.fa2 = k.trials.f[left - 1];
    }
    if (right + 1 < k.count) {
        e.b2 = k.trials.x[right + 1];
        e.fb2 = k.trials.f[right + 1];
    }
    k.seeded = 1;
    for (const int n : {left, right}) {
        if (n == i) {
            continue;
        }
        const double x = k.trials.x[n];
        const double f = k.trials.f[n];
        if (k.seeded == 1 || ranks_at_or_below(f, e.fw)) {
            e.v = e.w;
            e.fv = e.fw;
            e.w = x;
            e.fw = f;
        } else {
            e.v = x;
            e.fv = f;
        }
        ++k.seeded;
    }
    e.evaluations = k.seeded;
    k.end.asked = interpolating_ends(e, end_game_options(k, o)) ? not_a_number : next_point(e);
    return k.end.asked;
}

// -- one step --------------------------------------------------------------------------------

inline double lipschitz_of(const options& o) { return o.lipschitz; }

inline double reliability_of(const options& o)
{
    return o.reliability == 0.0 ? default_reliability : o.reliability;
}

// The next trial of the global phase, or the end game's first point where the phase is over.
inline double next_trial(global_state& k, const options& o)
{
    if (o.max_evaluations != 0 && k.count >= o.max_evaluations) {
        k.how = ending::evaluation_limit;
        return not_a_number;
    }
    const double lipschitz = lipschitz_of(o);
    const bool minus_infinity = k.trials.f[k.best] == -infinity;
    double m = lipschitz;
    const int i = minus_infinity || k.count >= k.trials.room
                      ? 0
                      : (lipschitz > 0.0 ? least_minorant(k, lipschitz)
                                         : most_promising(k, reliability_of(o), m));
    if (lipschitz > 0.0) {
        double lowest = infinity;
        for (int j = 1; j < k.count; ++j) {
            const double low = minorant_floor(k, j, lipschitz);
            lowest = low < lowest ? low : lowest;
        }
        k.least_bound = lowest;
    }
    if (i == 0 || half_width(k, i) < k.cell) {
        return begin_end_game(k, o);
    }
    k.split = i;
    k.asked = trial_point(k, i, m);
    return k.asked;
}

// The value at the trial asked for.
inline void take_trial(global_state& k, double value, const options& o)
{
    const int at = k.split;
    insert_trial(k, at, k.asked, value);
    const double lipschitz = lipschitz_of(o);
    if (lipschitz > 0.0) {
        if (!std::isfinite(value)) {
            k.certifiable = false;
        } else if (!within_lipschitz(k, at, lipschitz) || !within_lipschitz(k, at + 1, lipschitz)) {
            k.certifiable = false;
            k.how = ending::lipschitz_exceeded;
        }
    }
}

// -- the protocol ----------------------------------------------------------------------------

// Half the cell's width for [a, b] and the options.
inline double half_cell(double a, double b, const options& o)
{
    const double half = 0.5 * b - 0.5 * a;
    const double by_share = cell_share * half;
    const double by_tolerance = 0.5 * widest_bound(o, a, b);
    const double by_resolution = few_units(larger_magnitude(a, b)) * 1024.0;
    return larger(larger(by_share, by_tolerance), by_resolution);
}

inline double start(global_state& k, global_trials trials, double a, double b, const options& o)
{
    k = global_state{};
    k.trials = trials;
    k.a = a;
    k.b = b;
    k.top = not_a_number;
    k.least_bound = not_a_number;
    k.certifiable = true;
    k.how = ending::in_progress;
    k.cell = half_cell(a, b, o);
    // An interval no wider than a cell, reversed ends, or ends NaN or infinite: the end game
    // alone, as the interpolating method would search it.
    if (!(a < b) || !searchable(a, b) || !(0.5 * b - 0.5 * a >= k.cell)) {
        k.phase = global_phase::end_game;
        k.seeded = 0;
        return start(k.end, a, b, o);
    }
    k.phase = global_phase::first_end;
    k.asked = a;
    return a;
}

inline double take(global_state& k, double value, const options& o)
{
    switch (k.phase) {
    case global_phase::first_end:
        insert_trial(k, 0, k.a, value);
        k.certifiable = std::isfinite(value);
        k.phase = global_phase::second_end;
        k.asked = k.b;
        return k.b;
    case global_phase::second_end:
        k.split = 1;
        take_trial(k, value, o);
        k.phase = global_phase::splitting;
        break;
    case global_phase::splitting: take_trial(k, value, o); break;
    case global_phase::end_game: {
        const options end_options = end_game_options(k, o);
        return take(k.end, value, end_options);
    }
    }
    if (k.how != ending::in_progress) {
        return not_a_number;
    }
    return next_trial(k, o);
}

inline ending how_of(const global_state& k)
{
    return k.phase == global_phase::end_game && k.how == ending::in_progress ? k.end.i.how : k.how;
}

inline int global_evaluations(const global_state& k)
{
    if (k.phase != global_phase::end_game) {
        return k.count;
    }
    return k.count + k.end.i.evaluations - k.seeded;
}

// ---------------------------------------------------------------------------------------------
// Why every point lies in [a, b], none is evaluated twice, and the search ends within its bound,
// for any objective (values that change from call to call included).
//
//  1. The global phase evaluates a, b, then trial_point's points. Each splits an interval
//     between neighbouring trials that is at least two cells wide (half_width >= cell), and
//     lies at least 1/64 of its width from both ends: at least 2^-45 of the larger end of
//     [a, b] (the cell is at least 2^-40 of it), thousands of units in the last place, so
//     rounding cannot bring it onto an end, and it lies strictly between two neighbouring
//     trials, where no trial is. The trials stay in rising order (insert_trial puts each at its
//     place), so every trial differs from every other, and all lie in [a, b].
//  2. The end game's bracket is the best trial's cell, between its neighbours, with no trial
//     inside it but the best one, x. The interpolating method evaluates only points at least
//     delta (less their rounding) from x and from the ends of its bracket, inside it (its own
//     proof), so none of them is a trial, and none is evaluated twice.
//  3. The global phase makes at most room trials (next_trial ends it once count reaches room:
//     1,000 for minimize, minimize_many and the room of global_room doubles) and at most
//     max_evaluations (it ends evaluation_limit once count reaches them). The end game begins
//     with its evaluations at seeded, the trials it was given, and the interpolating method's
//     proof bounds the evaluations after its first by 6,235 for an absolute tolerance of 2e-8 or
//     more and 11,185 for any options, whatever point and bracket it begins from: its
//     checkpoint is set on the cell, and every period after is bounded as there. Its limit,
//     max_evaluations - count + seeded, leaves it max_evaluations - count more.
// In all: at most 1,000 + 6,235 evaluations at 2e-8 or more, 1,000 + 11,185 for any options,
// and never more than max_evaluations.

}  // namespace golden_min::engine

#endif
