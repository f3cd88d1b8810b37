// SPDX-License-Identifier: MIT
// The arithmetic of a bracket that both methods share: magnitudes, the tolerance's width bound,
// the spacing of doubles and the midpoint.
// Internal to the library: not installed, and included only by its own sources.
#ifndef GOLDEN_MIN_ENGINE_BRACKET_H
#define GOLDEN_MIN_ENGINE_BRACKET_H

#include "engine/state.h"

#include <cfloat>
#include <cmath>

namespace golden_min::engine {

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

// The width test of both methods: the search goes on while b - a >= the width bound of its
// current ends, absolute + relative * m, with m = 0 where the bracket holds 0 and min(|a|, |b|)
// otherwise (the product rounded, then the sum). Where m is 0 or relative is 0 it is absolute
// itself: an infinite relative tolerance times 0 would be NaN, and end the search on any bracket.
inline double tolerance_bound(double a, double b, double absolute, double relative)
{
    if (relative == 0.0 || (a <= 0.0 && 0.0 <= b)) {
        return absolute;
    }
    return absolute + relative * smaller_magnitude(a, b);
}

// The largest the width bound can come to on a bracket inside [a, b]: absolute + relative *
// max(|a|, |b|).
inline double widest_bound(const options& o, double a, double b)
{
    if (o.relative_tolerance == 0.0) {
        return o.absolute_tolerance;
    }
    const double magnitude = larger_magnitude(a, b);
    return magnitude == 0.0 ? o.absolute_tolerance
                            : o.absolute_tolerance + o.relative_tolerance * magnitude;
}

// The spacing of doubles at a magnitude m: the unit in the last place of m, or the least
// subnormal below 2^-1022.
inline double unit_in_last_place(double m)
{
    return m < DBL_MIN ? DBL_TRUE_MIN : std::ldexp(1.0, std::ilogb(m) - (DBL_MANT_DIG - 1));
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
