// SPDX-License-Identifier: MIT
// golden_min::search: the search one step at a time, calling the objective.
#include "golden_section_min.h"

#include "engine/held.h"
#include "engine/protocol.h"

namespace {

using namespace golden_min::engine;

struct search_data {
    objective_ref objective;
    options settings;
    search_machine m;
    double point;  // the point the search asks for next
};

// Evaluates the points asked for until the next one begins a step of its own, or the search has
// ended; the method is chosen once, for the whole step. The value is taken only once the
// objective has returned it: where the objective throws, the search is as it was, and asks for
// the same point.
bool evaluate_to_next_step(search_data& s)
{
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

void start_search(search_data& s, double a, double b)
{
    s.point = start(s.m, a, b, s.settings);
    evaluate_to_next_step(s);
}

}  // namespace

namespace golden_min {

search::search(double a, double b, objective_fn f, const options& settings)
{
    auto& s = *construct_in<search_data>(state_);
    s.objective = {f, nullptr, nullptr};
    s.settings = settings;
    start_search(s, a, b);
}

search::search(double a, double b, double (*f)(double x, void* context), void* context,
               const options& settings)
{
    auto& s = *construct_in<search_data>(state_);
    s.objective = {nullptr, f, context};
    s.settings = settings;
    start_search(s, a, b);
}

bool search::step() { return evaluate_to_next_step(held<search_data>(state_)); }

double search::lower() const { return view_of(held<search_data>(state_).m).lower; }
double search::upper() const { return view_of(held<search_data>(state_).m).upper; }
double search::x1() const { return view_of(held<search_data>(state_).m).x1; }
double search::x2() const { return view_of(held<search_data>(state_).m).x2; }
double search::f1() const { return view_of(held<search_data>(state_).m).f1; }
double search::f2() const { return view_of(held<search_data>(state_).m).f2; }
int search::evaluations() const { return view_of(held<search_data>(state_).m).evaluations; }
int search::iterations() const { return view_of(held<search_data>(state_).m).iterations; }
bool search::ended() const { return engine::ended(held<search_data>(state_).m); }
result search::outcome() const { return engine::outcome(held<search_data>(state_).m); }

}  // namespace golden_min
