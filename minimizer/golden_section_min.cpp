#include "golden_section_min.h"

#include <cmath>

// The search is bit-exact or wrong: the build compiles this file with contraction and
// value-changing optimisations off, whatever flags are given. Refuse a build that lost them.
#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "golden_section_min.cpp must be compiled without fast-math"
#endif

namespace {

// Absolute width below which the bracket counts as found.
constexpr double tolerance = 2e-8;

// With the bracket held fixed, the inner points can take only five configurations, so a sixth
// iteration in a row that leaves both ends where they were proves an endless cycle: this
// happens where neighbouring doubles are 2e-8 or more apart (magnitudes of 2^27 and above).
constexpr int fixed_iterations_for_cycle = 6;

// Backstop for objectives whose value at a point changes from call to call. A bracket that
// narrows by r2 per iteration needs at most 1,514 iterations to come from 2 * DBL_MAX (the
// widest pair of finite ends) to below 2e-8; the margin covers the last iterations at a few
// units in the last place, where the width shrinks by whole units instead.
constexpr int iteration_limit = 1600;

bool width_overflowed(double a, double b, double d)
{
    return std::isinf(d) && std::isfinite(a) && std::isfinite(b);
}

// a + r * (b - a), with d = b - a as already computed. Where b - a overflowed for finite ends,
// the point is formed from the halves, which stay finite and lie within [a, b].
double inner_point(double a, double b, double d, double r)
{
    if (width_overflowed(a, b, d)) {
        return (a * 0.5 + r * (b * 0.5 - a * 0.5)) * 2.0;
    }
    return a + r * d;
}

// (a + b) * 0.5, formed from the halves where the sum of finite ends overflows.
double midpoint(double a, double b)
{
    const double sum = a + b;
    if (std::isinf(sum) && std::isfinite(a) && std::isfinite(b)) {
        return a * 0.5 + b * 0.5;
    }
    return sum * 0.5;
}

// The end with the lower value; the lower end on a tie; a NaN value loses, as in the search.
double better_end(double a, double b, objective_fn f)
{
    const double value_at_a = f(a);
    const double value_at_b = f(b);
    return value_at_a <= value_at_b ? a : b;
}

} // namespace

double golden_section_min(double a, double b, objective_fn f)
{
    // r1 comes to one unit in the last place below the double nearest (3 - sqrt 5) / 2;
    // r1 + r2 is exactly 1, so points placed symmetrically stay symmetric.
    const double s = std::sqrt(5.0);
    const double r1 = (3.0 - s) * 0.5;
    const double r2 = (s - 1.0) * 0.5;

    double d = b - a;
    double x1 = inner_point(a, b, d, r1);
    double x2 = inner_point(a, b, d, r2);
    double f1 = f(x1);
    double f2 = f(x2);

    int fixed_iterations = 0;
    for (int iteration = 0; d >= tolerance && iteration < iteration_limit; ++iteration) {
        bool end_moved = false;
        if (f1 <= f2) {
            end_moved = x2 != b;
            b = x2;
            x2 = x1;
            f2 = f1;
            d = b - a;
            x1 = inner_point(a, b, d, r1);
            f1 = f(x1);
        } else {
            end_moved = x1 != a;
            a = x1;
            x1 = x2;
            f1 = f2;
            d = b - a;
            x2 = inner_point(a, b, d, r2);
            f2 = f(x2);
        }
        fixed_iterations = end_moved ? 0 : fixed_iterations + 1;
        if (fixed_iterations == fixed_iterations_for_cycle) {
            return better_end(a, b, f);
        }
    }
    return midpoint(a, b);
}
