// SPDX-License-Identifier: MIT
// golden_section_min: the fixed search, golden section to an absolute width of 2e-8.
#include "golden_section_min.h"

#include "engine/protocol.h"

namespace {

using namespace golden_min::engine;

// The driver over golden section's state, as minimize runs it, but on any ends: where an end is
// NaN or infinite the search goes on into the arithmetic, as it always has.
template <class Objective> double search_to_tolerance(double a, double b, const Objective& f)
{
    options fixed;
    fixed.absolute_tolerance = tolerance;
    golden_state k;
    run_to_end<Objective, false>(k, golden_start(k, a, b, fixed, tolerance, false), f, fixed);
    return k.how == ending::resolution_limit ? k.x : midpoint(k.a, k.b);
}

}  // namespace

double golden_section_min(double a, double b, objective_fn f)
{
    return search_to_tolerance(a, b, plain_objective{f});
}

double golden_section_min(double a, double b, double (*f)(double x, void* context), void* context)
{
    return search_to_tolerance(a, b, objective_with_context{f, context});
}
