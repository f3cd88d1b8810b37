// SPDX-License-Identifier: MIT
// golden_min::search: the search one step at a time, calling the objective.
#include "golden_section_min.h"

#include "engine/held.h"
#include "engine/protocol.h"

namespace {

using namespace golden_min::engine;

// The global method's state where the caller gave room for its trials (global), the state of
// either other method (or of none) elsewhere.
struct search_data {
    objective_ref objective;
    options settings;
    union {
        search_machine m;
        global_state g;
    };
    bool global;
    double point;  // the point the search asks for next
};

// The global method's step: one evaluation, taken once the objective has returned it. A call of
// its own, out of the other methods' way (inlined, it costs their steps 3% more instructions).
[[gnu::noinline, gnu::cold]] bool evaluate_global_step(search_data& s)
{
    if (how_of(s.g) != ending::in_progress) {
        return false;
    }
    s.point = take(s.g, s.objective(s.point), s.settings);
    return how_of(s.g) == ending::in_progress;
}

// Evaluates the points asked for until the next one begins a step of its own, or the search has
// ended; the method is chosen once, for the whole step. The value is taken only once the
// objective has returned it: where the objective throws, the search is as it was, and asks for
// the same point.
bool evaluate_to_next_step(search_data& s)
{
    if (__builtin_expect(static_cast<long>(s.global), 0) != 0) {
        return evaluate_global_step(s);
    }
    if (s.m.method == search_machine::kind::invalid_options) {
        return false;
    }
    return with_method(
        s.m, [&s](auto& k) __attribute__((always_inline)) {
            while (how_of(k) == ending::in_progress) {
                s.point = take(k, s.objective(s.point), s.settings);
                if (begins_step(k)) {
                    break;
                }
            }
            return how_of(k) == ending::in_progress;
        });
}

void start_search(search_data& s, double a, double b, double* room)
{
    s.global = runs_globally(s.settings, room);
    if (s.global) {
        s.point = start(*::new (static_cast<void*>(&s.g)) global_state, trials_in(room), a, b,
                        s.settings);
    } else {
        s.point = start(s.m, a, b, s.settings);
    }
    evaluate_to_next_step(s);
}

search_view view_of(const search_data& s) { return s.global ? view_of(s.g) : view_of(s.m); }

}  // namespace

namespace golden_min {

search::search(double a, double b, objective_fn f, const options& settings)
{
    auto& s = *construct_in<search_data>(state_);
    s.objective = {f, nullptr, nullptr};
    s.settings = settings;
    start_search(s, a, b, nullptr);
}

search::search(double a, double b, double (*f)(double x, void* context), void* context,
               const options& settings)
{
    auto& s = *construct_in<search_data>(state_);
    s.objective = {nullptr, f, context};
    s.settings = settings;
    start_search(s, a, b, nullptr);
}

search::search(double a, double b, double (*f)(double x, void* context), void* context,
               const options& settings, double* room)
{
    auto& s = *construct_in<search_data>(state_);
    s.objective = {nullptr, f, context};
    s.settings = settings;
    start_search(s, a, b, room);
}

bool search::step() { return evaluate_to_next_step(held<search_data>(state_)); }

double search::lower() const { return view_of(held<search_data>(state_)).lower; }
double search::upper() const { return view_of(held<search_data>(state_)).upper; }
double search::x1() const { return view_of(held<search_data>(state_)).x1; }
double search::x2() const { return view_of(held<search_data>(state_)).x2; }
double search::f1() const { return view_of(held<search_data>(state_)).f1; }
double search::f2() const { return view_of(held<search_data>(state_)).f2; }
int search::evaluations() const { return view_of(held<search_data>(state_)).evaluations; }
int search::iterations() const { return view_of(held<search_data>(state_)).iterations; }
bool search::ended() const
{
    const auto& s = held<search_data>(state_);
    return s.global ? how_of(s.g) != ending::in_progress : engine::ended(s.m);
}

result search::outcome() const
{
    const auto& s = held<search_data>(state_);
    return s.global ? engine::outcome(s.g, s.settings) : engine::outcome(s.m);
}

}  // namespace golden_min
