// SPDX-License-Identifier: MIT
// golden_min::ask_tell: the search that asks for values instead of calling an objective.
//
// The interpolating method's steps are split already: each point is worked out once, when the
// value before it is told (or at the start), and each value told is taken in at once.
//
// Golden section's steps call their objective in the middle, so its points come by replay: it
// runs the same engine as minimize, one step at a time, on an objective that hands back the
// values told so far in this step. Where the step wants a value not yet told, that objective
// notes the point, answers NaN for it and for any later call, and the step is thrown away: the
// state goes back to where it was, and the point is what ask() gives. Once told, the step is
// made again with the value, and so on until a step has every value it wants and is kept. So
// every point asked for is one that minimize evaluates, in its order, whatever the options, and
// nothing of the engine is written twice.
#include "golden_section_min.h"

#include "engine/held.h"
#include "engine/interpolating_run.h"
#include "engine/run.h"

namespace {

using namespace golden_min::engine;

// A step makes at most four evaluations: the ends of a stuck bracket after an iteration that
// placed both points afresh.
constexpr int most_values_in_a_step = 4;

// Golden section's replay: the state of the steps kept, and the values told for the next.
struct golden_asking {
    state k;
    double a, b;  // the ends given, until the two first values are in
    bool started;
    int told;  // the values told in this step
    double values[most_values_in_a_step];
};

// What each method's state lies in, and where a point waits for its value. The fields that
// every ask() and tell() reads come first, the state of the search next, so that a search in
// a long array (minimize_many's) touches as few cache lines as it can.
struct ask_tell_data {
    bool interpolating;  // i holds the state, otherwise g
    bool asking;         // a point waits for its value
    bool handed_out;     // and ask() has given it
    double asked;
    union {
        golden_asking g;
        interpolating_state i;
    };
    options settings;
};

// -- the interpolating method ------------------------------------------------------------------

// After a value is in: the point that the next step wants, or the end of the search.
void ask_next(ask_tell_data& s)
{
    if (!interpolating_ends(s.i, s.settings)) {
        s.asked = next_point(s.i);
        s.asking = true;
    }
}

void start_interpolating_asking(ask_tell_data& s, double a, double b)
{
    s.i = interpolating_state{};
    begin_interpolating(s.i, a, b);
    if (s.i.how == ending::in_progress) {
        s.asked = s.i.x;
        s.asking = true;
    }
}

void take_told_value(ask_tell_data& s, double value)
{
    if (s.i.evaluations == 0) {
        take_first_value(s.i, value);
    } else {
        take_value(s.i, s.asked, value);
    }
    ask_next(s);
}

// Before the first value is in, nothing is evaluated yet, as far as a result goes.
bool interpolating_started(const interpolating_state& k)
{
    return k.evaluations > 0 || k.how != ending::in_progress;
}

// -- golden section's replay -------------------------------------------------------------------

// What one try at a step found: how many told values it took, and the first point it had no
// value for.
struct try_record {
    int next;
    bool wanting;
    double wanted;
};

// The objective of one try at a step: the values told, then NaN, noting the first point it has
// no value for. The engine copies its objective, so what it finds goes to the record.
struct told_values {
    const golden_asking* s;
    try_record* r;
    double operator()(double x) const
    {
        if (r->next < s->told) {
            return s->values[r->next++];
        }
        if (!r->wanting) {
            r->wanting = true;
            r->wanted = x;
        }
        return not_a_number;
    }
};

// Tries the next step with the values told; keeps it where none was missing, and otherwise
// puts the state back and notes the point that is wanted.
void try_step(ask_tell_data& s)
{
    golden_asking& g = s.g;
    const state before = g.k;
    try_record record{0, false, not_a_number};
    const told_values f{&g, &record};
    if (g.started) {
        run_iterations(g.k, f, s.settings, 1);
    } else {
        start_iterations(g.k, g.a, g.b, f, s.settings);
    }
    if (record.wanting) {
        g.k = before;
        s.asking = true;
        s.asked = record.wanted;
        return;
    }
    g.started = true;
    g.told = 0;
    s.asking = false;
}

bool golden_ended(const golden_asking& g) { return g.started && g.k.how != ending::in_progress; }

// Tries steps until one wants a value that is not told, or the search has ended: a step that
// ends the search without a further value (the width test after it, an evaluation limit) is
// kept at once. Where the options are invalid the start asks for nothing and ends at once.
void replay_until_asking(ask_tell_data& s)
{
    try_step(s);
    while (!s.asking && !golden_ended(s.g)) {
        try_step(s);
    }
}

void start_golden_asking(ask_tell_data& s, double a, double b)
{
    s.g.a = a;
    s.g.b = b;
    replay_until_asking(s);
}

}  // namespace

namespace golden_min {

ask_tell::ask_tell(double a, double b, const options& settings)
{
    auto& s = *construct_in<ask_tell_data>(state_);
    s.settings = settings;
    s.interpolating = valid(settings) && is_interpolating(settings);
    s.asked = not_a_number;
    if (s.interpolating) {
        start_interpolating_asking(s, a, b);
    } else {
        start_golden_asking(s, a, b);
    }
}

double ask_tell::ask()
{
    auto& s = held<ask_tell_data>(state_);
    s.handed_out = s.asking;
    return s.asking ? s.asked : not_a_number;
}

bool ask_tell::tell(double value)
{
    auto& s = held<ask_tell_data>(state_);
    if (!s.handed_out) {
        return false;
    }
    s.asking = false;
    s.handed_out = false;
    if (s.interpolating) {
        take_told_value(s, value);
    } else {
        s.g.values[s.g.told++] = value;
        replay_until_asking(s);
    }
    return true;
}

bool ask_tell::ended() const
{
    const auto& s = held<ask_tell_data>(state_);
    return s.interpolating ? s.i.how != ending::in_progress : golden_ended(s.g);
}

result ask_tell::outcome() const
{
    const auto& s = held<ask_tell_data>(state_);
    if (s.interpolating ? !interpolating_started(s.i) : !s.g.started) {
        // Before the two first values are in: nothing evaluated yet, as far as a result goes.
        const double a = s.interpolating ? s.i.a : s.g.a;
        const double b = s.interpolating ? s.i.b : s.g.b;
        return {not_a_number, a, b, not_a_number, not_a_number, 0, 0, ending::in_progress, {}};
    }
    return s.interpolating ? outcome_of(s.i) : outcome_or_invalid(s.g.k);
}

}  // namespace golden_min
