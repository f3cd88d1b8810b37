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

// c = (3 - sqrt 5) / 2 and g = 1 - c = (sqrt 5 - 1) / 2, as they are formed step by step in
// binary64, the golden fractions of both methods: c is one unit in the last place below the
// double nearest (3 - sqrt 5) / 2, and c + g is exactly 1.
constexpr double golden_c = 0x1.8722191a02d6p-2;
constexpr double golden_g = 0x1.3c6ef372fe95p-1;
static_assert(golden_c + golden_g == 1.0);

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
