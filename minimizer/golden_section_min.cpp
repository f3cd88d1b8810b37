#include "golden_section_min.h"

#include <cfloat>
#include <cmath>

// The search is bit-exact or wrong: the build compiles this file with contraction and
// value-changing optimisations off, whatever flags are given. Refuse a build that lost them,
// or one whose arithmetic keeps more than binary64 in registers (the x87 unit of 32-bit x86).
#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "golden_section_min.cpp must be compiled without fast-math"
#endif
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "golden_section_min.cpp needs each double operation rounded to double (on x86: SSE2)"
#endif

namespace {

// Absolute width below which the bracket counts as found.
constexpr double tolerance = 2e-8;

// The double just below 2e-8, so that d > below_tolerance is the same test as d >= 2e-8.
constexpr double below_tolerance = 0x1.5798ee2308c39p-26;

// The bracket stops narrowing only where its width is a unit or two in the last place of its
// ends. While the width exceeds 64 units of the largest end's magnitude (2^-46 of it, a
// generous margin) the search runs without watching for that.
constexpr double wide_bracket_fraction = 0x1p-46;

// With the bracket held fixed, the inner points can take only five configurations, so a sixth
// iteration in a row that leaves both ends where they were proves an endless cycle.
constexpr int fixed_iterations_for_cycle = 6;

// Backstop for objectives whose value at a point changes from call to call. A bracket that
// narrows by r2 per iteration needs at most 1,514 iterations to come from 2 * DBL_MAX (the
// widest pair of finite ends) to below 2e-8; the margin covers the last iterations at a few
// units in the last place, where the width shrinks by whole units instead.
constexpr int iteration_limit = 1600;

// The objective as the search calls it: a plain function, or a function with its context.
// Both are called directly, with no further indirection.
struct plain_objective {
    objective_fn f;
    double operator()(double x) const { return f(x); }
};

struct objective_with_context {
    double (*f)(double, void*);
    void* context;
    double operator()(double x) const { return f(x, context); }
};

// The working state of one call: the bracket [a, b], its width d = b - a, and the inner points
// x1 and x2 with the values f1 and f2 of the objective there.
struct bracket {
    double a;
    double b;
    double d;
    double x1;
    double x2;
    double f1;
    double f2;
};

double ordinary_point(double a, double /*b*/, double d, double r) { return a + r * d; }

// a + r * (b - a) for finite ends whose width overflowed, formed from the halves, which stay
// finite and between a and b.
double halved_point(double a, double b, double /*d*/, double r)
{
    return (a * 0.5 + r * (b * 0.5 - a * 0.5)) * 2.0;
}

// Finite ends more than DBL_MAX apart, in either order.
bool width_overflowed(const bracket& k)
{
    return std::isinf(k.d) && std::isfinite(k.a) && std::isfinite(k.b);
}

double first_point(const bracket& k, double r)
{
    return width_overflowed(k) ? halved_point(k.a, k.b, k.d, r) : ordinary_point(k.a, k.b, k.d, r);
}

// One narrowing step, keeping the part in which the lower of the two values lies; ties keep
// the left part, unordered (NaN) values the right part. The surviving inner point keeps its
// value, so each step evaluates the objective once. Returns whether an end moved. Always
// inlined: as a call of its own, the bracket would live in memory instead of registers.
template <double (*place)(double a, double b, double d, double r), class Objective>
[[gnu::always_inline]] inline bool narrow(bracket& k, const Objective& f, double r1, double r2)
{
    if (k.f1 <= k.f2) {
        const bool moved = k.x2 != k.b;
        k.b = k.x2;
        k.x2 = k.x1;
        k.f2 = k.f1;
        k.d = k.b - k.a;
        k.x1 = place(k.a, k.b, k.d, r1);
        k.f1 = f(k.x1);
        return moved;
    }
    const bool moved = k.x1 != k.a;
    k.a = k.x1;
    k.x1 = k.x2;
    k.f1 = k.f2;
    k.d = k.b - k.a;
    k.x2 = place(k.a, k.b, k.d, r2);
    k.f2 = f(k.x2);
    return moved;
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
template <class Objective> double better_end(double a, double b, const Objective& f)
{
    const double value_at_a = f(a);
    const double value_at_b = f(b);
    return value_at_a <= value_at_b ? a : b;
}

template <class Objective> double search(double a, double b, const Objective& f)
{
    // r1 comes to one unit in the last place below the double nearest (3 - sqrt 5) / 2;
    // r1 + r2 is exactly 1, so points placed symmetrically stay symmetric.
    const double s = std::sqrt(5.0);
    const double r1 = (3.0 - s) * 0.5;
    const double r2 = (s - 1.0) * 0.5;

    bracket k{a, b, b - a, 0.0, 0.0, 0.0, 0.0};
    k.x1 = first_point(k, r1);
    k.x2 = first_point(k, r2);
    k.f1 = f(k.x1);
    k.f2 = f(k.x2);

    // Finite ends more than DBL_MAX apart: each step shrinks the width by r2, and
    // 2 * DBL_MAX * r2 * r2 < DBL_MAX, so this takes at most two steps. Reversed ends, whose
    // width is negative (-infinity here), run no step, however far apart they are.
    int iterations = 0;
    while (k.d > 0.0 && width_overflowed(k)) {
        narrow<halved_point>(k, f, r1, r2);
        ++iterations;
    }

    // The ordinary run, with nothing to watch while the bracket spans many doubles. For ends
    // below 2^20 in magnitude this is the whole search.
    const double magnitude = std::fabs(a) > std::fabs(b) ? std::fabs(a) : std::fabs(b);
    const double spacing_limit = magnitude * wide_bracket_fraction;
    const double fast_limit = spacing_limit > below_tolerance ? spacing_limit : below_tolerance;
    while (k.d > fast_limit && iterations < iteration_limit) {
        narrow<ordinary_point>(k, f, r1, r2);
        ++iterations;
    }

    // The last steps, a few units in the last place wide (or at an infinite end): the same
    // arithmetic, ended as soon as it is certain to cycle with both ends fixed.
    int fixed_iterations = 0;
    while (k.d >= tolerance && iterations < iteration_limit) {
        const bool moved = narrow<ordinary_point>(k, f, r1, r2);
        ++iterations;
        fixed_iterations = moved ? 0 : fixed_iterations + 1;
        if (fixed_iterations == fixed_iterations_for_cycle) {
            return better_end(k.a, k.b, f);
        }
    }
    return midpoint(k.a, k.b);
}

}  // namespace

double golden_section_min(double a, double b, objective_fn f)
{
    return search(a, b, plain_objective{f});
}

double golden_section_min(double a, double b, double (*f)(double x, void* context), void* context)
{
    return search(a, b, objective_with_context{f, context});
}
