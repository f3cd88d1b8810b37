// SPDX-License-Identifier: MIT
// golden_section_min: the fixed search, golden section to an absolute width of 2e-8.
#include "golden_section_min.h"

#include "engine/run.h"

namespace {

using namespace golden_min::engine;

template <class Objective> double search_to_tolerance(double a, double b, const Objective& f)
{
    state k{};
    start(k, a, b, f, tolerance);
    unlimited<false> budget;
    return run(k, f, width_test{tolerance, 0.0}, budget) == ending::resolution_limit
               ? k.x
               : midpoint(k.a, k.b);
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
