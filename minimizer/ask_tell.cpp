// SPDX-License-Identifier: MIT
// golden_min::ask_tell, and minimize_many's working state: the search that asks for values
// instead of calling an objective.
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
//
// Each search lies in a slot of its method, which waits for the value at its point asked until
// it has ended; an ask_tell holds one with its options, and minimize_many an array of them,
// with one set of options for all.
#include "golden_section_min.h"

#include "engine/held.h"
#include "engine/interpolating_run.h"
#include "engine/run.h"

#include <new>

namespace {

using namespace golden_min::engine;

// -- the interpolating method ------------------------------------------------------------------

struct interpolating_slot {
    interpolating_state i;
    double asked;
};

void start_slot(interpolating_slot& s, double a, double b, const options& /*o*/)
{
    begin_interpolating(s.i, a, b);
    s.asked = s.i.how == ending::in_progress ? s.i.x : not_a_number;
}

// Takes the value at the point asked, then works out the next point, or ends the search.
void tell_slot(interpolating_slot& s, double value, const options& o)
{
    if (s.i.evaluations == 0) {
        take_first_value(s.i, value);
    } else {
        take_value(s.i, s.asked, value);
    }
    if (!interpolating_ends(s.i, o)) {
        s.asked = next_point(s.i);
    }
}

bool slot_ended(const interpolating_slot& s) { return s.i.how != ending::in_progress; }

// Before the first value is in, nothing is evaluated yet, as far as a result goes.
bool slot_started(const interpolating_slot& s)
{
    return s.i.evaluations > 0 || s.i.how != ending::in_progress;
}

result slot_outcome(const interpolating_slot& s) { return outcome_of(s.i); }

// -- golden section's replay -------------------------------------------------------------------

// A step makes at most four evaluations: the ends of a stuck bracket after an iteration that
// placed both points afresh.
constexpr int most_values_in_a_step = 4;

struct golden_slot {
    state k;  // the steps kept
    double asked;
    double a, b;  // the ends given, until the two first values are in
    double values[most_values_in_a_step];
    int told;  // the values told in this step
    bool started;
};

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
    const golden_slot* s;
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
// puts the state back and notes the point that is wanted. Returns whether it wants one.
bool try_step(golden_slot& s, const options& o)
{
    const state before = s.k;
    try_record record{0, false, not_a_number};
    const told_values f{&s, &record};
    if (s.started) {
        run_iterations(s.k, f, o, 1);
    } else {
        start_iterations(s.k, s.a, s.b, f, o);
    }
    if (record.wanting) {
        s.k = before;
        s.asked = record.wanted;
        return true;
    }
    s.started = true;
    s.told = 0;
    return false;
}

bool slot_ended(const golden_slot& s) { return s.started && s.k.how != ending::in_progress; }

// Tries steps until one wants a value that is not told, or the search has ended: a step that
// ends the search without a further value (the width test after it, an evaluation limit) is
// kept at once. Where the options are invalid the start asks for nothing and ends at once.
void replay_until_asking(golden_slot& s, const options& o)
{
    while (!try_step(s, o) && !slot_ended(s)) {
    }
}

void start_slot(golden_slot& s, double a, double b, const options& o)
{
    s.a = a;
    s.b = b;
    s.asked = not_a_number;
    replay_until_asking(s, o);
}

void tell_slot(golden_slot& s, double value, const options& o)
{
    s.values[s.told++] = value;
    replay_until_asking(s, o);
}

bool slot_started(const golden_slot& s) { return s.started; }

result slot_outcome(const golden_slot& s) { return outcome_or_invalid(s.k); }

// -- either ------------------------------------------------------------------------------------

bool is_interpolating_slot(const options& o) { return valid(o) && is_interpolating(o); }

// Before the two first values are in (the first, for the interpolating method): nothing
// evaluated yet, as far as a result goes.
result not_started(double a, double b)
{
    return {not_a_number, a, b, not_a_number, not_a_number, 0, 0, ending::in_progress, {}};
}

result outcome_so_far(const interpolating_slot& s)
{
    return slot_started(s) ? slot_outcome(s) : not_started(s.i.a, s.i.b);
}

result outcome_so_far(const golden_slot& s)
{
    return slot_started(s) ? slot_outcome(s) : not_started(s.a, s.b);
}

struct ask_tell_data {
    bool interpolating;  // n holds the search, otherwise g
    bool handed_out;     // ask() has given the point that waits for its value
    union {
        golden_slot g;
        interpolating_slot n;
    };
    options settings;
};

// -- many at once ------------------------------------------------------------------------------

// Each slot takes a whole number of doubles, whatever the padding of the target (32-bit x86
// aligns a double in a struct to 4 bytes).
template <class Slot>
constexpr std::size_t slot_size = (sizeof(Slot) + sizeof(double) - 1) / sizeof(double) *
                                  sizeof(double);

template <class Slot> Slot& slot_in(void* slots, std::size_t i)
{
    return *std::launder(
        reinterpret_cast<Slot*>(static_cast<unsigned char*>(slots) + i * slot_size<Slot>));
}

template <class Slot> const Slot& slot_in(const void* slots, std::size_t i)
{
    return *std::launder(reinterpret_cast<const Slot*>(static_cast<const unsigned char*>(slots) +
                                                       i * slot_size<Slot>));
}

// The slot that the loop comes to a few problems on is fetched into the cache meanwhile: the
// slots of many problems are far more than the cache holds.
constexpr std::size_t fetched_ahead = 8;

template <class Slot> void fetch(const void* slots, std::size_t i)
{
#if defined(__GNUC__)
    const auto* first = static_cast<const unsigned char*>(slots) + i * slot_size<Slot>;
    constexpr std::size_t line = 64;
    for (std::size_t offset = 0; offset < sizeof(Slot); offset += line) {
        __builtin_prefetch(first + offset, 1);
    }
    // And the last line, where the slot reaches into one more.
    __builtin_prefetch(first + sizeof(Slot) - 1, 1);
#else
    static_cast<void>(slots);
    static_cast<void>(i);
#endif
}

using golden_min::detail::many_searches;

template <class Slot>
void start_each(many_searches& m, const double* lower, const double* upper, const options& o)
{
    static_assert(std::is_trivially_copyable_v<Slot> && alignof(Slot) <= alignof(double));
    m.count = 0;
    for (std::size_t i = 0; i < m.n; ++i) {
        Slot& s = *::new (static_cast<void*>(&slot_in<Slot>(m.slots, i))) Slot{};
        start_slot(s, lower[i], upper[i], o);
        if (!slot_ended(s)) {
            m.indices[m.count] = i;
            m.points[m.count++] = s.asked;
        }
    }
}

template <class Slot> void tell_each(many_searches& m, const double* values, const options& o)
{
    std::size_t still = 0;
    for (std::size_t j = 0; j < m.count; ++j) {
        if (j + fetched_ahead < m.count) {
            fetch<Slot>(m.slots, m.indices[j + fetched_ahead]);
        }
        Slot& s = slot_in<Slot>(m.slots, m.indices[j]);
        tell_slot(s, values[j], o);
        if (!slot_ended(s)) {
            m.indices[still] = m.indices[j];
            m.points[still++] = s.asked;
        }
    }
    m.count = still;
}

template <class Slot> void outcome_of_each(const many_searches& m, result* results)
{
    for (std::size_t i = 0; i < m.n; ++i) {
        results[i] = slot_outcome(slot_in<Slot>(m.slots, i));
    }
}

}  // namespace

namespace golden_min {

ask_tell::ask_tell(double a, double b, const options& settings)
{
    auto& s = *construct_in<ask_tell_data>(state_);
    s.settings = settings;
    s.interpolating = is_interpolating_slot(settings);
    if (s.interpolating) {
        s.n = interpolating_slot{};
        start_slot(s.n, a, b, s.settings);
    } else {
        start_slot(s.g, a, b, s.settings);
    }
}

double ask_tell::ask()
{
    auto& s = held<ask_tell_data>(state_);
    s.handed_out = !ended();
    const double asked = s.interpolating ? s.n.asked : s.g.asked;
    return s.handed_out ? asked : not_a_number;
}

bool ask_tell::tell(double value)
{
    auto& s = held<ask_tell_data>(state_);
    if (!s.handed_out) {
        return false;
    }
    s.handed_out = false;
    if (s.interpolating) {
        tell_slot(s.n, value, s.settings);
    } else {
        tell_slot(s.g, value, s.settings);
    }
    return true;
}

bool ask_tell::ended() const
{
    const auto& s = held<ask_tell_data>(state_);
    return s.interpolating ? slot_ended(s.n) : slot_ended(s.g);
}

result ask_tell::outcome() const
{
    const auto& s = held<ask_tell_data>(state_);
    return s.interpolating ? outcome_so_far(s.n) : outcome_so_far(s.g);
}

namespace detail {

std::size_t many_slot_size(const options& settings)
{
    return is_interpolating_slot(settings) ? slot_size<interpolating_slot> : slot_size<golden_slot>;
}

void start_many(many_searches& m, const double* lower, const double* upper, const options& settings)
{
    if (is_interpolating_slot(settings)) {
        start_each<interpolating_slot>(m, lower, upper, settings);
    } else {
        start_each<golden_slot>(m, lower, upper, settings);
    }
}

void tell_many(many_searches& m, const double* values, const options& settings)
{
    if (is_interpolating_slot(settings)) {
        tell_each<interpolating_slot>(m, values, settings);
    } else {
        tell_each<golden_slot>(m, values, settings);
    }
}

void many_outcomes(const many_searches& m, const options& settings, result* results)
{
    if (is_interpolating_slot(settings)) {
        outcome_of_each<interpolating_slot>(m, results);
    } else {
        outcome_of_each<golden_slot>(m, results);
    }
}

}  // namespace detail

}  // namespace golden_min
