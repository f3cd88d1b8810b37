// SPDX-License-Identifier: MIT
// golden_min::minimize: the search with options, calling the objective, reported; and the
// options it accepts.
#include "golden_section_min.h"

#include "engine/protocol.h"

namespace {

using namespace golden_min::engine;

// The driver over the method's own state, so that its step is compiled into the loop.
template <class Method, class Objective>
result minimize_by(double a, double b, const Objective& f, const options& o)
{
    Method k;
    run_to_end(k, start(k, a, b, o), f, o);
    return outcome(k);
}

// The global method, with its trials in space of its own: a loop of its own, as the end game's
// evaluations are counted after the trials'.
template <class Objective>
result minimize_globally(double a, double b, const Objective& f, const options& o)
{
    double trial_x[global_trials_most];
    double trial_f[global_trials_most];
    global_state k;
    double point = start(k, global_trials{trial_x, trial_f, global_trials_most}, a, b, o);
    while (how_of(k) == ending::in_progress) {
        point = take(k, f(point), o);
    }
    return outcome(k, o);
}

template <class Objective>
result minimize_with(double a, double b, const Objective& f, const options& o)
{
    if (!golden_min::valid(o)) {
        return invalid_options_result;
    }
    if (o.method == golden_min::method::global) {
        return minimize_globally(a, b, f, o);
    }
    if (o.method == golden_min::method::interpolating) {
        return minimize_by<interpolating_search>(a, b, f, o);
    }
    return minimize_by<golden_state>(a, b, f, o);
}

// lipschitz 0 or finite and positive, reliability 0 or finite and above 1; both 0 but for the
// global method, which uses them (reliability only without lipschitz).
bool valid_global_options(const options& o) noexcept
{
    const bool lipschitz_in_range =
        o.lipschitz == 0.0 || (o.lipschitz > 0.0 && o.lipschitz < infinity);
    const bool reliability_in_range =
        o.reliability == 0.0 || (o.reliability > 1.0 && o.reliability < infinity);
    if (o.method != golden_min::method::global) {
        return o.lipschitz == 0.0 && o.reliability == 0.0;
    }
    return lipschitz_in_range && reliability_in_range &&
           (o.lipschitz == 0.0 || o.reliability == 0.0);
}

}  // namespace

namespace golden_min {

bool valid(const options& settings) noexcept
{
    // Reserved space that is not 0 asks for an option this version does not have. (Written out:
    // a loop costs a short search a tenth of its instructions.)
    static_assert(sizeof settings.reserved == 2 * sizeof(double));
    const bool reserved_clear = settings.reserved[0] == 0.0 && settings.reserved[1] == 0.0;
    return reserved_clear && settings.absolute_tolerance >= 0.0 &&
           settings.relative_tolerance >= 0.0 &&
           (settings.max_evaluations == 0 || settings.max_evaluations >= 2) &&
           (settings.method == method::golden_section || settings.method == method::interpolating ||
            settings.method == method::global) &&
           valid_global_options(settings);
}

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
    case ending::lipschitz_exceeded: return "lipschitz_exceeded";
    }
    return "unknown";
}

}  // namespace golden_min
