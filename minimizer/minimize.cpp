// SPDX-License-Identifier: MIT
// golden_min::minimize: the search with options, calling the objective, reported.
#include "golden_section_min.h"

#include "engine/interpolating_run.h"
#include "engine/run.h"

namespace {

using namespace golden_min::engine;

template <class Objective>
result minimize_with(double a, double b, const Objective& f, const options& o)
{
    if (!valid(o)) {
        return invalid_options_result;
    }
    if (is_interpolating(o)) {
        interpolating_state i;
        start_interpolating(i, a, b, f);
        run_interpolating(i, f, o, -1);
        return outcome_of(i);
    }
    state k;
    const observed_objective<Objective> observed{f};
    if (!start_reporting(k, a, b, observed, o)) {
        return outcome_of(k);
    }
    if (o.max_evaluations == 0) {
        unlimited<true> budget;
        run_with(k, observed, o, budget);
    } else {
        limited budget(o.max_evaluations, -1);
        run_with(k, observed, o, budget);
    }
    return outcome_of(k);
}

}  // namespace

namespace golden_min {

result minimize(double a, double b, objective_fn f, const options& settings)
{
    return minimize_with(a, b, plain_objective{f}, settings);
}

result minimize(double a, double b, double (*f)(double x, void* context), void* context,
                const options& settings)
{
    return minimize_with(a, b, objective_with_context{f, context}, settings);
}

const char* to_string(ending how) noexcept
{
    switch (how) {
    case ending::tolerance_reached: return "tolerance_reached";
    case ending::resolution_limit: return "resolution_limit";
    case ending::evaluation_limit: return "evaluation_limit";
    case ending::not_a_bracket: return "not_a_bracket";
    case ending::invalid_options: return "invalid_options";
    case ending::in_progress: return "in_progress";
    case ending::stopped: return "stopped";
    case ending::nothing_found: return "nothing_found";
    case ending::flat_values: return "flat_values";
    }
    return "unknown";
}

}  // namespace golden_min
