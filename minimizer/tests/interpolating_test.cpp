// SPDX-License-Identifier: MIT
// The interpolating method on a table of searches: each ends within its tolerance of the known
// minimizer (or as the rules for NaN, ties and non-brackets say), with the evaluations, ending
// and bits of x pinned, so that a change in how points are chosen is seen.
#include "golden_section_min.h"

#include "double_bits.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <utility>

namespace {

using golden_min::ending;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

double cosine(double x) { return std::cos(x); }
double parabola(double x) { return (x - 0.3) * (x - 0.3); }
double kink(double x) { return std::fabs(x - 0.7); }
double to_three_tenths(double x) { return std::fabs(x - 0.3); }
double to_minus_1_7e308(double x) { return std::fabs(x + 1.7e308); }
double to_12345_678(double x) { return std::fabs(x - 12345.678); }
double nan_right_of_half(double x) { return x > 0.5 ? nan : (x - 0.25) * (x - 0.25); }
double not_a_number(double /*x*/) { return nan; }
// A parabola up to 0.38 and NaN from there, so that the first point, a + c (b - a) = 0.382 on
// [0, 1], is NaN.
double nan_from_the_first_point(double x) { return x > 0.38 ? nan : (x - 0.3) * (x - 0.3); }
double constant(double /*x*/) { return 1.0; }
double stairs_to_3_3(double x) { return std::floor(std::fabs(x - 3.3) * 4.0); }
double minus_infinity_below_0_2(double x) { return x < 0.2 ? -inf : x; }
double cusp_at_0_05(double x) { return std::sqrt(std::fabs(x - 0.05)); }
double quartic(double x) { return (x - 0.25) * (x - 0.25) * (x - 0.25) * (x - 0.25); }
double stairs_to_1_5(double x) { return std::floor(std::fabs(x - 1.5) * 8.0); }
// NaN up to 0.5 (the first point among it), +infinity after: a number, and the best.
double nan_then_plus_infinity(double x)
{
    if (x < 0.5) {
        return nan;
    }
    return inf;
}

struct interpolating_case {
    const char* name;
    double a, b;
    double (*f)(double);
    double absolute, relative;
    int max_evaluations;
    double minimizer;  // NaN where there is none to check against
    double x;          // pinned
    int evaluations;
    ending how;
};

void PrintTo(const interpolating_case& c, std::ostream* os) { *os << c.name; }

class Interpolating : public testing::TestWithParam<interpolating_case> {};

TEST_P(Interpolating, EndsWhereItShouldWithPinnedCounts)
{
    const interpolating_case& c = GetParam();
    golden_min::options o;
    o.method = golden_min::method::interpolating;
    o.absolute_tolerance = c.absolute;
    o.relative_tolerance = c.relative;
    o.max_evaluations = c.max_evaluations;
    int calls = 0;
    bool any_number = false;
    const golden_min::result r = golden_min::minimize(
        c.a, c.b,
        [&](double x) {
            ++calls;
            EXPECT_TRUE(c.a <= x && x <= c.b) << std::hexfloat << x;
            const double value = c.f(x);
            any_number = any_number || !std::isnan(value);
            return value;
        },
        o);
    EXPECT_EQ(bits_of(r.x), bits_of(c.x)) << std::hexfloat << r.x;
    EXPECT_EQ(r.evaluations, c.evaluations);
    EXPECT_EQ(calls, r.evaluations);
    EXPECT_EQ(r.how, c.how);
    if (r.evaluations > 0) {
        // x is the best point evaluated, inside the final bracket.
        EXPECT_EQ(bits_of(r.x), bits_of(r.best_x));
        EXPECT_TRUE(r.lower <= r.x && r.x <= r.upper);
        EXPECT_EQ(r.iterations, r.evaluations - 1);
        // A NaN value is the best only where every value was NaN.
        EXPECT_EQ(std::isnan(r.best_value), !any_number);
    }
    if (c.f == cosine && !std::isnan(c.minimizer) && r.how != ending::evaluation_limit) {
        // Flat to within rounding over about 1.5e-8 around pi: every point there is a least
        // computed value, and the bracket holds one of them; the parabola's vertex is far
        // closer than that.
        EXPECT_LT(std::fabs(r.x - M_PI), 1e-12);
    } else if (!std::isnan(c.minimizer)) {
        EXPECT_TRUE(r.lower <= c.minimizer && c.minimizer <= r.upper);
        // (Any bracket is narrower than an infinite bound, whose width overflows too.)
        const double bound = c.absolute + c.relative * std::fabs(c.minimizer);
        if (r.how == ending::tolerance_reached && bound < inf) {
            EXPECT_LT(r.upper - r.lower, bound);
        }
    }
}

// c = (3 - sqrt 5) / 2 as the library forms it: the first point on [0, 1].
constexpr double first_point_on_unit = 0x1.8722191a02d6p-2;

INSTANTIATE_TEST_SUITE_P(
    Table, Interpolating,
    testing::Values(
        interpolating_case{"cosine", 0.0, 6.28, cosine, 2e-8, 0.0, 0, M_PI, 0x1.921fb544430ap+1, 8,
                           ending::tolerance_reached},
        interpolating_case{"parabola", 0.0, 1.0, parabola, 2e-8, 0.0, 0, 0.3, 0.3, 6,
                           ending::tolerance_reached},
        interpolating_case{"kink", 0.0, 1.0, kink, 2e-8, 0.0, 0, 0.7, 0.7, 8,
                           ending::tolerance_reached},
        // Finite ends whose width overflows.
        interpolating_case{"widest_interval", -DBL_MAX, DBL_MAX, to_three_tenths, 2e-8, 0.0, 0, 0.3,
                           0x1.33333334p-2, 48, ending::tolerance_reached},
        // There the safeguard measures half the width until it no longer overflows.
        interpolating_case{"widest_interval_minimum_near_an_end", -DBL_MAX, DBL_MAX,
                           to_minus_1_7e308, 2e-8, 0.0, 0, -1.7e308, -0x1.e42d130773b76p+1023, 14,
                           ending::resolution_limit},
        interpolating_case{"relative_tolerance", 1.0, 1e6, to_12345_678, 0.0, 1e-10, 0, 12345.678,
                           0x1.81cd6c8b43958p+13, 16, ending::tolerance_reached},
        // NaN counts as higher than any number: the search keeps away from it.
        interpolating_case{"nan_right_of_half", 0.0, 1.0, nan_right_of_half, 2e-8, 0.0, 0, 0.25,
                           0.25, 7, ending::tolerance_reached},
        // +infinity ranks below NaN, but neither is a number to minimize: nothing found.
        interpolating_case{"nan_then_plus_infinity", 0.0, 1.0, nan_then_plus_infinity, 2e-8, 0.0, 0,
                           nan, 0x1.3c6ef372fe94fp-1, 5, ending::nothing_found},
        // A first value NaN is replaced by the first number.
        interpolating_case{"nan_from_the_first_point", 0.0, 1.0, nan_from_the_first_point, 2e-8,
                           0.0, 0, 0.3, 0.3, 8, ending::tolerance_reached},
        // Where every value is NaN, the best point is the first.
        interpolating_case{"nan_everywhere", 0.0, 1.0, not_a_number, 2e-8, 0.0, 0, nan,
                           first_point_on_unit, 38, ending::nothing_found},
        // Equal values: the values tell no points apart.
        interpolating_case{"constant", 0.0, 1.0, constant, 2e-8, 0.0, 0, nan, first_point_on_unit,
                           4, ending::flat_values},
        interpolating_case{"stairs", 0.0, 10.0, stairs_to_3_3, 2e-8, 0.0, 0, nan,
                           0x1.b0cb2bac1e634p+1, 7, ending::flat_values},
        interpolating_case{"minus_infinity_below_0_2", 0.0, 1.0, minus_infinity_below_0_2, 2e-8,
                           0.0, 0, nan, 0x1.2acc969c11046p-3, 7, ending::flat_values},
        // Tolerance 0: a few evaluations after the values go flat, not 87 as golden section.
        interpolating_case{"cosine_tolerance_0", 0.0, 6.28, cosine, 0.0, 0.0, 0, M_PI,
                           0x1.921fb544430ap+1, 10, ending::flat_values},
        // An infinite tolerance is reached at once, where the width of the ends overflows too.
        interpolating_case{"infinite_tolerance_widest_interval", -DBL_MAX, DBL_MAX, to_three_tenths,
                           inf, 0.0, 0, 0.3, -0x1.e3779b97f4a8p+1021, 1, ending::tolerance_reached},
        interpolating_case{"infinite_relative_tolerance", 1.0, 1e6, to_12345_678, 0.0, inf, 0,
                           12345.678, 0x1.7503a84630cacp+18, 1, ending::tolerance_reached},
        // A width equal to the tolerance goes on: one step more than the first evaluation.
        interpolating_case{"width_equal_to_the_tolerance", 0.0, 1.0, parabola, 1.0, 0.0, 0, 0.3,
                           first_point_on_unit, 2, ending::tolerance_reached},
        interpolating_case{"evaluation_limit", 0.0, 6.28, cosine, 2e-8, 0.0, 5, M_PI,
                           0x1.921d4bdb500ebp+1, 5, ending::evaluation_limit},
        // On a cusp, concave on both sides, the parabolas through the best points open
        // downwards: those steps are golden steps.
        interpolating_case{"cusp", 0.0, 1.0, cusp_at_0_05, 1e-8, 0.0, 0, 0.05, 0x1.999999256bbb5p-5,
                           31, ending::tolerance_reached},
        // A flat bottom: the closing points keep delta from the far end.
        interpolating_case{"quartic", 0.0, 2.0, quartic, 1e-8, 0.0, 0, 0.25, 0x1.fffffffff4fc9p-3,
                           29, ending::tolerance_reached},
        // Two points as near to x to check the parabola against: the first of a, b, a2, b2.
        interpolating_case{"stairs_with_a_tie", -2.0, 5.0, stairs_to_1_5, 0.01, 0.0, 0, nan,
                           0x1.7fffffffffffep+0, 7, ending::tolerance_reached},
        // Nothing evaluated: x is the midpoint.
        interpolating_case{"reversed", 5.0, 1.0, cosine, 2e-8, 0.0, 0, nan, 3.0, 0,
                           ending::not_a_bracket},
        interpolating_case{"nan_end", nan, 1.0, cosine, 2e-8, 0.0, 0, nan, nan, 0,
                           ending::not_a_bracket},
        interpolating_case{"infinite_end", 0.0, inf, cosine, 2e-8, 0.0, 0, nan, inf, 0,
                           ending::not_a_bracket}),
    [](const testing::TestParamInfo<interpolating_case>& param) {
        return std::string(param.param.name);
    });

// Where the ends are no bracket nothing is evaluated, and there is no best point to show.
TEST(InterpolatingSearch, ShowsNoBestPointWhereNothingWasEvaluated)
{
    golden_min::options o;
    o.method = golden_min::method::interpolating;
    for (const auto& [a, b] : {std::pair{5.0, 3.0}, std::pair{nan, 1.0}, std::pair{0.0, inf}}) {
        golden_min::search s(a, b, cosine, o);
        EXPECT_TRUE(s.ended());
        EXPECT_EQ(s.evaluations(), 0);
        EXPECT_TRUE(std::isnan(s.x1()) && std::isnan(s.f1()) && std::isnan(s.x2()) &&
                    std::isnan(s.f2()))
            << a << ", " << b;
    }
}

}  // namespace
