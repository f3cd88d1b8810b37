// SPDX-License-Identifier: MIT
// golden_min::search: the search one iteration at a time, calling the objective.
#include "golden_section_min.h"

#include "engine/held.h"
#include "engine/interpolating_run.h"
#include "engine/run.h"

namespace {

using namespace golden_min::engine;

// The objective of a golden_min::search, which holds either form.
struct referenced_objective {
    const objective_ref* ref;
    double operator()(double x) const
    {
        return ref->plain != nullptr ? ref->plain(x) : ref->with_context(x, ref->context);
    }
};

// The working state of either method: i where the options are valid and ask for the
// interpolating method, k otherwise.
struct search_data {
    objective_ref objective;
    options settings;
    bool interpolating;
    union {
        state k;
        interpolating_state i;
    };
};

// Whether the plain narrowing applies to the next step of a golden_min::search: golden section
// with no evaluation limit, the search not ended (step_limit is infinite otherwise), and the
// width finite and wide.
bool steps_plainly(const state& k) { return k.step_limit < k.d && k.d < infinity; }

// Ends a golden_min::search's plain narrowing: no further step will take it.
bool note_if_ended(state& k)
{
    if (k.how != ending::in_progress) {
        k.step_limit = infinity;
        return false;
    }
    return true;
}

void start_search(search_data& s, double a, double b)
{
    s.interpolating = valid(s.settings) && is_interpolating(s.settings);
    if (s.interpolating) {
        s.i = interpolating_state{};
        start_interpolating(s.i, a, b, referenced_objective{&s.objective});
        run_interpolating(s.i, referenced_objective{&s.objective}, s.settings, 0);
        return;
    }
    state& k = s.k;
    k.step_limit = infinity;
    start_iterations(k, a, b, referenced_objective{&s.objective}, s.settings);
    if (k.how != ending::invalid_options && s.settings.max_evaluations == 0 &&
        s.settings.method == golden_min::method::golden_section && note_if_ended(k)) {
        k.step_limit = k.fast_limit;
    }
}

// Runs the engine for at most the given iterations (0: only to see whether the search has
// ended); kept out of line, so that the plain step stays small. Returns whether the search goes
// on.
[[gnu::noinline]] bool step_with_engine(search_data& s, int iterations)
{
    if (s.interpolating) {
        interpolating_state i = s.i;
        run_interpolating(i, referenced_objective{&s.objective}, s.settings, iterations);
        s.i = i;
        return s.i.how == ending::in_progress;
    }
    if (s.k.how == ending::in_progress) {
        state k = s.k;
        run_iterations(k, referenced_objective{&s.objective}, s.settings, iterations);
        s.k = k;
    }
    return note_if_ended(s.k);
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

// One iteration: the plain narrowing of the ordinary run where it applies, with nothing to
// watch, and otherwise one iteration of the engine. Each works on a copy of the state, which
// becomes the search's once the step is complete: where the objective throws, the exception
// goes on with the search as it was before the step, which may then be made again. (A copy
// rather than an undo on the way out, which would need the C++ runtime's exception support in
// the library, and with it libstdc++ in every program that links it.)
bool search::step()
{
    auto& s = held<search_data>(state_);
    if (s.interpolating || !steps_plainly(s.k)) {
        return step_with_engine(s, 1);
    }
    state k = s.k;
    const observed_objective<referenced_objective> observed{referenced_objective{&s.objective}};
    narrow<ordinary_point>(k, observed);
    ++k.iterations;
    s.k = k;
    return k.step_limit < k.d || step_with_engine(s, 0);
}

// The golden-section state's fields, or the interpolating method's: its bracket, and its best
// and second best points for x1 and x2.
double search::lower() const
{
    const auto& s = held<search_data>(state_);
    return s.interpolating ? s.i.a : s.k.a;
}

double search::upper() const
{
    const auto& s = held<search_data>(state_);
    return s.interpolating ? s.i.b : s.k.b;
}

double search::x1() const
{
    const auto& s = held<search_data>(state_);
    return s.interpolating ? s.i.x : s.k.x1;
}

double search::x2() const
{
    const auto& s = held<search_data>(state_);
    return s.interpolating ? s.i.w : s.k.x2;
}

double search::f1() const
{
    const auto& s = held<search_data>(state_);
    return s.interpolating ? s.i.fx : s.k.f1;
}

double search::f2() const
{
    const auto& s = held<search_data>(state_);
    return s.interpolating ? s.i.fw : s.k.f2;
}

int search::iterations() const
{
    const auto& s = held<search_data>(state_);
    return s.interpolating ? iterations_of(s.i) : s.k.iterations;
}

bool search::ended() const
{
    const auto& s = held<search_data>(state_);
    return (s.interpolating ? s.i.how : s.k.how) != ending::in_progress;
}

int search::evaluations() const
{
    const auto& s = held<search_data>(state_);
    if (s.interpolating) {
        return s.i.evaluations;
    }
    return evaluations_reported(s.k);
}

result search::outcome() const
{
    const auto& s = held<search_data>(state_);
    return s.interpolating ? outcome_of(s.i) : outcome_or_invalid(s.k);
}

}  // namespace golden_min
