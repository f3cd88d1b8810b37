// SPDX-License-Identifier: MIT
// Where points go in a bracket, and the guards that keep them in order and inside it.
// Internal to the library: not installed, and included only by its own sources.
#ifndef GOLDEN_MIN_ENGINE_BRACKET_H
#define GOLDEN_MIN_ENGINE_BRACKET_H

#include "engine/state.h"

#include <cfloat>
#include <cmath>

namespace golden_min::engine {

// The bracket stops narrowing only where its width is a unit or two in the last place of its
// ends. While the width exceeds 64 units of the largest end's magnitude (2^-46 of it, a
// generous margin), and 128 of the subnormals' spacing (2^-1067: below 2^-1022 the spacing no
// longer shrinks with the magnitude), the search runs without watching for that.
inline constexpr double wide_bracket_fraction = 0x1p-46;
inline constexpr double wide_subnormal_bracket = 0x1p-1067;

// The larger magnitude of the two ends (the second where the first is NaN).
inline double larger_magnitude(double a, double b)
{
    return std::fabs(a) > std::fabs(b) ? std::fabs(a) : std::fabs(b);
}

// The smaller magnitude of the two ends (the second where the first is NaN).
inline double smaller_magnitude(double a, double b)
{
    return std::fabs(a) < std::fabs(b) ? std::fabs(a) : std::fabs(b);
}

// The width below which a bracket [a, b] counts as found: absolute + relative * m, with m = 0
// where the bracket holds 0 and min(|a|, |b|) otherwise (the product rounded, then the sum).
// Where m is 0 or relative is 0 it is absolute itself: an infinite relative tolerance times 0
// would be NaN, and end the search on any bracket.
inline double tolerance_bound(double a, double b, double absolute, double relative)
{
    if (relative == 0.0 || (a <= 0.0 && 0.0 <= b)) {
        return absolute;
    }
    return absolute + relative * smaller_magnitude(a, b);
}

// The spacing of doubles at a magnitude m: the unit in the last place of m, or the least
// subnormal below 2^-1022.
inline double unit_in_last_place(double m)
{
    return m < DBL_MIN ? DBL_TRUE_MIN : std::ldexp(1.0, std::ilogb(m) - (DBL_MANT_DIG - 1));
}

inline double ordinary_point(double a, double /*b*/, double d, double r) { return a + r * d; }

// a + r * (b - a) for finite ends whose width overflowed, formed from the halves, which stay
// finite and between a and b.
inline double halved_point(double a, double b, double /*d*/, double r)
{
    return (a * 0.5 + r * (b * 0.5 - a * 0.5)) * 2.0;
}

// Finite ends more than DBL_MAX apart, in either order.
inline bool width_overflowed(const state& k)
{
    return std::isinf(k.d) && std::isfinite(k.a) && std::isfinite(k.b);
}

inline double first_point(const state& k, double r)
{
    return width_overflowed(k) ? halved_point(k.a, k.b, k.d, r) : ordinary_point(k.a, k.b, k.d, r);
}

// The widest bracket on which points placed afresh can round onto one double: four units in the
// last place of its larger end, as the sum rounds each point by up to half a unit; and five of
// the least subnormal more, as a subnormal product r * d is rounded to a whole one of those
// (for ends below 2^-1019, where a unit in the last place is two or four of them, coinciding
// points are possible up to 12 and 21 of them).
inline double coinciding_width(double larger_end)
{
    return 4.0 * unit_in_last_place(larger_end) + 5.0 * DBL_TRUE_MIN;
}

// The inner points are out of order: the new one on the wrong side of the one carried over, or
// on it while the bracket is wider than points placed afresh can coincide on. The carried point
// drifts from its golden fraction wherever it was placed with ends far larger than the bracket
// is now (a bracket narrowing from -1e20 towards 0.3, say); compared out of order, the two
// values would throw away the part that holds the minimum. A NaN point (an infinite end) is in
// no order and left as it is.
inline bool out_of_order(const state& k)
{
    if (k.x1 > k.x2) {
        return true;
    }
    // std::fmax rather than larger_magnitude: with the latter, compilers pull this rare test
    // into the loop, and the ordinary step costs more (measured).
    const double larger_end = std::fmax(std::fabs(k.a), std::fabs(k.b));
    return k.x1 == k.x2 && std::isfinite(k.d) && k.d > coinciding_width(larger_end);
}

// Inner points that coincide tell nothing: their values are equal, and the tie keeps the left
// part whichever side of them the minimum lies. That costs no more than the bracket's width,
// which is harmless where that is at most four units in the last place of every point in it.
// Where the spacing of doubles changes inside the bracket (at -2^26, say, with the minimum just
// above it), or where subnormal products round coarsely (ends near 2^-1021), points coincide on
// wider brackets, and the part thrown away can hold the minimum several of its own units away.
// There the new point goes to the neighbouring double on its own side of the one carried over
// (an end is as far as it goes), and the comparison tells which part holds the minimum.
// Elsewhere the points stay where the arithmetic puts them, as they always have.
inline bool coinciding_points_mislead(const state& k)
{
    return std::isfinite(k.d) && k.d > 4.0 * unit_in_last_place(smaller_magnitude(k.a, k.b));
}

inline void separate_left(state& k)
{
    if (coinciding_points_mislead(k)) {
        k.x1 = std::nextafter(k.x2, k.a);
    }
}

inline void separate_right(state& k)
{
    if (coinciding_points_mislead(k)) {
        k.x2 = std::nextafter(k.x1, k.b);
    }
}

// (a + b) * 0.5, formed from the halves where the sum of finite ends overflows.
inline double midpoint(double a, double b)
{
    const double sum = a + b;
    if (std::isinf(sum) && std::isfinite(a) && std::isfinite(b)) {
        return a * 0.5 + b * 0.5;
    }
    return sum * 0.5;
}

}  // namespace golden_min::engine

#endif
