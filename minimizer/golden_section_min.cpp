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

// With the bracket held fixed, every point placed is a + r1 * d or a + r2 * d, always the same
// two, and the points stay in order: the inner points are two of a, b and those two, in only
// five configurations. So a sixth iteration in a row that leaves both ends where they were
// proves an endless cycle.
constexpr int fixed_iterations_for_cycle = 6;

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

// The spacing of doubles at a magnitude m: the unit in the last place of m, or the least
// subnormal below 2^-1022.
double unit_in_last_place(double m)
{
    return m < DBL_MIN ? DBL_TRUE_MIN : std::ldexp(1.0, std::ilogb(m) - (DBL_MANT_DIG - 1));
}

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

// The inner points are out of order: the new one on the wrong side of the one carried over, or
// on it while the bracket spans more than four units in the last place. The carried point drifts
// from its golden fraction wherever it was placed with ends far larger than the bracket is now
// (a bracket narrowing from -1e20 towards 0.3, say); compared out of order, the two values would
// throw away the part that holds the minimum. Up to four units wide, points placed afresh can
// round onto one double. A NaN point (an infinite end) is in no order and left as it is.
bool out_of_order(const bracket& k)
{
    if (k.x1 > k.x2) {
        return true;
    }
    const double larger_end = std::fmax(std::fabs(k.a), std::fabs(k.b));
    return k.x1 == k.x2 && std::isfinite(k.d) && k.d > 4.0 * unit_in_last_place(larger_end);
}

// Both inner points placed afresh from the current bracket, and both evaluated: they are in
// order, since a + r1 * d <= a + r2 * d, and within [a, b]. Rare, so kept out of the loop.
template <double (*place)(double a, double b, double d, double r), class Objective>
[[gnu::noinline]] [[gnu::cold]] void place_afresh(bracket& k, const Objective& f, double r1,
                                                  double r2)
{
    k.x1 = place(k.a, k.b, k.d, r1);
    k.x2 = place(k.a, k.b, k.d, r2);
    k.f1 = f(k.x1);
    k.f2 = f(k.x2);
}

// One narrowing step, keeping the part in which the lower of the two values lies: ties keep the
// left part, and an unordered comparison (a NaN value on either side) the right part. The
// surviving inner point keeps its value, so a step evaluates the objective once, or twice where
// the new point would fall out of order. Returns whether an end moved. Always inlined: as a call
// of its own, the bracket would live in memory instead of registers.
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
        if (k.x1 >= k.x2 && out_of_order(k)) {
            place_afresh<place>(k, f, r1, r2);
        } else {
            k.f1 = f(k.x1);
        }
        return moved;
    }
    const bool moved = k.x1 != k.a;
    k.a = k.x1;
    k.x1 = k.x2;
    k.f1 = k.f2;
    k.d = k.b - k.a;
    k.x2 = place(k.a, k.b, k.d, r2);
    if (k.x1 >= k.x2 && out_of_order(k)) {
        place_afresh<place>(k, f, r1, r2);
    } else {
        k.f2 = f(k.x2);
    }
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

// The better end of a stuck bracket, by the search's own comparison: the lower end where its
// value is not greater (ties included), the upper end otherwise, and so also where either
// value is NaN. A NaN value does not lose: an unordered comparison sends the bracket right,
// as in every step (ends 1e9 and the next double, with f(a) = 0 and f(b) NaN, end on b in the
// plain loop itself).
template <class Objective> double better_end(double a, double b, const Objective& f)
{
    const double value_at_a = f(a);
    const double value_at_b = f(b);
    return value_at_a <= value_at_b ? a : b;
}

// Why the search always ends, and after how many evaluations. Let u = 2^-53, w = b - a and M
// the larger magnitude of the two ends.
//  1. A point placed from [a, b] lies within it, and within 3.5 u M of a + r (b - a) exactly:
//     u M from the sum, at most 2 * 0.62 u w <= 2.48 u M from the product and the width.
//  2. The inner points are kept in order, so each new end is an inner point: the bracket never
//     widens, and M never grows.
//  3. Two iterations in a row shrink the width to at most r2 w + 1.62 * 3.5 u M, whatever the
//     comparisons. After any iteration one inner point has just been placed at r1 (or r2) of
//     the bracket, and the carried one lies beyond (or before) it. Of the four ways to choose
//     twice, each ends on a bracket bounded by placed points or by that order: r1 w, r2 w,
//     r2 r2 w or r2 w, plus at most 1 + r2 = 1.62 times the error of placing a point.
//  4. While w >= 128 u M (2^-46 M), two iterations thus shrink it by 0.663 or more: from the
//     widest finite bracket (after at most two steps where the width overflows) to below 2e-8
//     that is at most 1,766 pairs, 3,532 iterations. From 128 u M down to 32 u M two
//     iterations shrink it by 0.795 or more: at most 14 iterations.
//  5. Below 32 u M the bracket holds at most 65 doubles, each at least 2^-54 M from the next.
//     Every iteration that moves an end drops one of them at least, and the sixth in a row
//     that moves none ends the search (these are all in the last-steps loop, whose limit is
//     at least 128 u M): at most 64 * 6 + 6 = 390 iterations.
// At most 2 + 3,532 + 14 + 390 = 3,938 iterations, then, each with one evaluation, or two where
// the points are placed afresh, plus the first two and the two ends of a stuck bracket: at most
// 7,880 evaluations, for any objective, even one whose values change from call to call. The
// most that any objective tried has caused is 1,531, on the widest finite interval.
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
    while (k.d > 0.0 && width_overflowed(k)) {
        narrow<halved_point>(k, f, r1, r2);
    }

    // The ordinary run, with nothing to watch while the bracket spans many doubles. For ends
    // below 2^20 in magnitude this is the whole search.
    const double magnitude = std::fabs(a) > std::fabs(b) ? std::fabs(a) : std::fabs(b);
    const double spacing_limit = magnitude * wide_bracket_fraction;
    const double fast_limit = spacing_limit > below_tolerance ? spacing_limit : below_tolerance;
    while (k.d > fast_limit) {
        narrow<ordinary_point>(k, f, r1, r2);
    }

    // The last steps, a few units in the last place wide (or at an infinite end): the same
    // arithmetic, ended as soon as it is certain to cycle with both ends fixed.
    int fixed_iterations = 0;
    while (k.d >= tolerance) {
        const bool moved = narrow<ordinary_point>(k, f, r1, r2);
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
