// SPDX-License-Identifier: MIT
// The interpolating method on a table of searches: each ends within its tolerance of the known
// minimizer (or as the rules for NaN, ties and non-brackets say), with the evaluations, ending
// and bits of x pinned, so that a change in how points are chosen is seen.
#include "golden_section_min.h"

#include "double_bits.h"
#include "search_properties.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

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

// Each new point lies at least delta = max(bound / 4, 2^-50 of the larger end) from the best
// point and from both ends of the bracket before it, less its own rounding (at most a quarter of
// delta; the least measured is 0.889 delta): on random V shapes, kinks and power laws placed
// anywhere from 2^-30 to 2^30, with random tolerances.
TEST(InterpolatingPoints, KeepThreeQuartersOfTheLeastDistance)
{
    std::uint64_t state = 20261226;
    const auto next = [&state] {  // xorshift64*
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545f4914f6cdd1dULL;
    };
    const auto unit = [&next] { return static_cast<double>(next() >> 11) * 0x1p-53; };
    double least = inf;
    for (int trial = 0; trial < 20000; ++trial) {
        const double a = (2.0 * unit() - 1.0) * std::ldexp(1.0, static_cast<int>(next() % 60) - 30);
        const double b = a + std::ldexp(unit() + 1e-3, static_cast<int>(next() % 60) - 40);
        const double p = a + unit() * (b - a);
        const int kind = static_cast<int>(next() % 3);
        golden_min::options o;
        o.method = golden_min::method::interpolating;
        o.absolute_tolerance =
            next() % 3 == 0 ? 0.0 : std::ldexp(1.0, static_cast<int>(next() % 60) - 60);
        double last = nan;
        const auto f = [&last, p, kind](double x) {
            last = x;
            const double d = x - p;
            return kind == 0 ? d * d : kind == 1 ? (d < 0.0 ? -0.5 * d : 8.0 * d) : d * d * d * d;
        };
        golden_min::search s(a, b, f, o);
        bool going = !s.ended();
        while (going) {
            const double lower = s.lower();
            const double upper = s.upper();
            const double x = s.x1();
            const double m =
                lower <= 0.0 && 0.0 <= upper ? 0.0 : std::fmin(std::fabs(lower), std::fabs(upper));
            const double bound = o.absolute_tolerance + o.relative_tolerance * m;
            const double larger = std::fmax(std::fabs(lower), std::fabs(upper));
            const double delta = std::fmax(0.25 * bound, std::fmax(0x1p-50 * larger, DBL_TRUE_MIN));
            const int before = s.evaluations();
            going = s.step();
            if (s.evaluations() == before) {
                break;
            }
            const double nearest =
                std::fmin(std::fabs(last - x), std::fmin(last - lower, upper - last));
            ASSERT_GE(nearest, 0.75 * delta) << std::hexfloat << a << ", " << b << " at " << last;
            least = std::fmin(least, nearest / delta);
        }
    }
    EXPECT_LT(least, 0.9);  // the rounding is seen: the bound is not idle
}

// ---------------------------------------------------------------------------------------------
// Equal ends: the first point is the end itself, and nothing is left to narrow.

struct equal_ends_case {
    const char* name;
    double end;
    double absolute;
    ending how;  // a tolerance of 0 goes on past the width test, to the resolution limit
};

void PrintTo(const equal_ends_case& c, std::ostream* os) { *os << c.name; }

class InterpolatingOnEqualEnds : public testing::TestWithParam<equal_ends_case> {};

TEST_P(InterpolatingOnEqualEnds, EvaluatesTheEndOnce)
{
    const equal_ends_case& c = GetParam();
    golden_min::options o;
    o.method = golden_min::method::interpolating;
    o.absolute_tolerance = c.absolute;
    std::vector<double> points;
    const auto f = [&points](double x) {
        points.push_back(x);
        return std::cos(x);
    };
    const golden_min::result r = golden_min::minimize(c.end, c.end, f, o);
    EXPECT_EQ(bits_of(points), bits_of(std::vector<double>{c.end}));
    EXPECT_EQ(r.evaluations, 1);
    EXPECT_EQ(r.iterations, 0);
    EXPECT_EQ(r.how, c.how);
    for (const double at_the_end : {r.x, r.best_x, r.lower, r.upper}) {
        EXPECT_EQ(bits_of(at_the_end), bits_of(c.end));
    }
    EXPECT_EQ(bits_of(r.best_value), bits_of(std::cos(c.end)));

    golden_min::search steps(c.end, c.end, f, o);
    EXPECT_FALSE(steps.step());
    EXPECT_EQ(bits_of_result(steps.outcome()), bits_of_result(r));
}

INSTANTIATE_TEST_SUITE_P(
    Table, InterpolatingOnEqualEnds,
    testing::Values(equal_ends_case{"one", 1.0, 2e-8, ending::tolerance_reached},
                    equal_ends_case{"one_tolerance_0", 1.0, 0.0, ending::resolution_limit},
                    equal_ends_case{"minus_1e300", -1e300, 2e-8, ending::tolerance_reached},
                    equal_ends_case{"largest", DBL_MAX, 2e-8, ending::tolerance_reached},
                    equal_ends_case{"least_subnormal_tolerance_0", DBL_TRUE_MIN, 0.0,
                                    ending::resolution_limit}),
    [](const testing::TestParamInfo<equal_ends_case>& param) {
        return std::string(param.param.name);
    });

// ---------------------------------------------------------------------------------------------
// Where each point goes. The search is made by ask_tell, which shows the bracket and the best
// point before each point it asks for: every point lies in [a, b], and from the second on at
// least delta = max(bound / 4, 2^-50 of the larger end) from both ends of the bracket, and from
// the best point but for the rounding of x + delta or x - delta (half a unit in the last place:
// 2^-50 of the end is 4 to 8 units, not a whole number of them). The result must be minimize's,
// bit for bit.

double width_bound(double lower, double upper, const golden_min::options& o)
{
    if (o.relative_tolerance == 0.0 || (lower <= 0.0 && 0.0 <= upper)) {
        return o.absolute_tolerance;
    }
    return o.absolute_tolerance +
           o.relative_tolerance * std::fmin(std::fabs(lower), std::fabs(upper));
}

golden_min::result placed_search(double a, double b, const std::function<double(double)>& f,
                                 const golden_min::options& o)
{
    golden_min::ask_tell s(a, b, o);
    for (bool first = true; !s.ended(); first = false) {
        const golden_min::result before = s.outcome();
        const double u = s.ask();
        EXPECT_TRUE(a <= u && u <= b) << std::hexfloat << u;
        if (!first) {
            const double larger_end = std::fmax(std::fabs(before.lower), std::fabs(before.upper));
            const double delta = std::fmax(0.25 * width_bound(before.lower, before.upper, o),
                                           std::fmax(larger_end * 0x1p-50, DBL_TRUE_MIN));
            EXPECT_GE(u - before.lower, delta) << std::hexfloat << u << " " << before.lower;
            EXPECT_GE(before.upper - u, delta) << std::hexfloat << u << " " << before.upper;
            const double half_unit =
                0.5 * std::ldexp(1.0, std::ilogb(std::fmax(std::fabs(u), std::fabs(before.x))) -
                                          (DBL_MANT_DIG - 1));
            EXPECT_GE(std::fabs(u - before.x) + half_unit, delta)
                << std::hexfloat << u << " " << before.x;
        }
        s.tell(f(u));
    }
    const golden_min::result r = golden_min::minimize(a, b, f, o);
    EXPECT_EQ(bits_of_result(s.outcome()), bits_of_result(r));
    return r;
}

// Searches of a known minimizer, with the evaluations, the ending and the best point pinned.
struct placed_case {
    const char* name;
    double a, b;
    std::function<double(double)> f;
    double absolute;
    double minimizer;
    int evaluations;
    ending how;
    double best_x;
};

void PrintTo(const placed_case& c, std::ostream* os) { *os << c.name; }

// The minimizer lies in the final bracket, x is the best point, and a bracket that reached the
// tolerance is narrower than it.
void expect_found(const placed_case& c)
{
    golden_min::options o;
    o.method = golden_min::method::interpolating;
    o.absolute_tolerance = c.absolute;
    const golden_min::result r = placed_search(c.a, c.b, c.f, o);
    EXPECT_EQ(r.evaluations, c.evaluations);
    EXPECT_EQ(r.how, c.how);
    EXPECT_EQ(bits_of(r.best_x), bits_of(c.best_x)) << std::hexfloat << r.best_x;
    EXPECT_EQ(bits_of(r.x), bits_of(r.best_x));
    EXPECT_TRUE(r.lower <= c.minimizer && c.minimizer <= r.upper)
        << std::hexfloat << r.lower << " " << r.upper;
    EXPECT_TRUE(r.lower <= r.x && r.x <= r.upper);
    if (r.how == ending::tolerance_reached) {
        EXPECT_LT(r.upper - r.lower, c.absolute);
    }
}

// f(t) = falling (t - c)^2 left of c and rising (t - c)^2 right of it: one side some 2^62 times
// steeper than the other, in + - * alone, so that the values are the same on every target.
std::function<double(double)> lopsided_parabola(double c, double falling, double rising)
{
    return [c, falling, rising](double t) {
        const double d = t - c;
        return t < c ? falling * (d * d) : rising * (d * d);
    };
}

// The two lines' kink lies between x and its neighbour on the steep side in exact arithmetic, but
// the rounded offset can land on that neighbour, or one unit beyond it; there the kink is no step,
// and the parabola's stands. On these the offset comes to the neighbour's distance exactly at
// some steps and passes it by one unit at another.
class InterpolatingKinkOffset : public testing::TestWithParam<placed_case> {};

TEST_P(InterpolatingKinkOffset, StaysBetweenXAndItsNeighbour) { expect_found(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Table, InterpolatingKinkOffset,
    testing::Values(placed_case{"steep_on_the_right", 0.0, 1.0,
                                lopsided_parabola(0.42, 1.0, 0x1p66), 2e-8, 0.42, 28,
                                ending::tolerance_reached, 0x1.ae147a4c4d22fp-2},
                    placed_case{"steep_on_the_left", 0.0, 1.0, lopsided_parabola(0.52, 0x1p62, 1.0),
                                2e-8, 0.52, 29, ending::tolerance_reached, 0x1.0a3d70ed91b91p-1}),
    [](const testing::TestParamInfo<placed_case>& param) { return std::string(param.param.name); });

// Far out, three points on one side of a V lie on a line to within rounding: the parabola
// through them is so flat that the offset to its minimum overflows, and that step is dropped
// for a golden one. Taken for a step, an infinite offset would become a closing point wherever
// the bracket is within four tolerances wide; a tolerance of 1e303 on ends up to 1.7e308 brings
// the flat parabolas there. Where the V's minimum is an end of the interval, the end probe ends
// the search first: one golden step away from the end (the larger part), five towards it with
// lower values, the probe a quarter of the tolerance inside the end, and the closing point 0.45
// of it further on, 9 evaluations (8 where the first golden step already goes towards the end).
// With NaN between the end and the V's minimum the probe finds NaN, and the golden steps go on
// towards the minimum, into the flat parabolas within four tolerances of it.
class InterpolatingOverflowingParabola : public testing::TestWithParam<placed_case> {};

TEST_P(InterpolatingOverflowingParabola, TakesAGoldenStepInstead) { expect_found(GetParam()); }

double nan_below_1e300(double x) { return x < 1e300 ? nan : x - 1e300; }
double nan_above_minus_1e300(double x) { return x > -1e300 ? nan : -1e300 - x; }

INSTANTIATE_TEST_SUITE_P(
    Table, InterpolatingOverflowingParabola,
    testing::Values(
        placed_case{"rising_from_1e300", 1e300, 1.7e308, v_shape{1e300, 1.0, 1.0}, 1e303, 1e300, 9,
                    ending::tolerance_reached, 0x1.76cc75958735p+1004},
        placed_case{"rising_from_1e300_finer", 1e300, 1.7e308, v_shape{1e300, 1.0, 1.0}, 1e302,
                    1e300, 9, ending::tolerance_reached, 0x1.369712e805f8fp+1001},
        placed_case{"falling_to_minus_1e300", -1.7e308, -1e300, v_shape{-1e300, 1.0, 1.0}, 1e303,
                    -1e300, 8, ending::tolerance_reached, -0x1.76cc75958735p+1004},
        placed_case{"rising_from_1e300_nan_below", -1e303, 1.7e308, nan_below_1e300, 1e303, 1e300,
                    28, ending::tolerance_reached, 0x1.892dc7a028b78p+1004},
        placed_case{"falling_to_minus_1e300_nan_above", -1.7e308, 1e303, nan_above_minus_1e300,
                    1e303, -1e300, 28, ending::tolerance_reached, -0x1.893418edc8f8p+1004}),
    [](const testing::TestParamInfo<placed_case>& param) { return std::string(param.param.name); });

// On the widest intervals the first points lie far out, where a V with steep sides overflows to
// +infinity: two such values tie, and the tie counts as a higher value, which cuts the bracket
// at the new point and keeps x. Where a finite value is found after that, the bracket holds
// the minimizer, as for any other values.
class InterpolatingInfiniteTies : public testing::TestWithParam<placed_case> {};

TEST_P(InterpolatingInfiniteTies, KeepTheMinimizerOnceAValueIsFinite)
{
    const placed_case& c = GetParam();
    expect_found(c);
    // At least one value of +infinity came where the best value was +infinity too.
    int ties = 0;
    double best = nan;
    golden_min::options o;
    o.method = golden_min::method::interpolating;
    golden_min::minimize(
        c.a, c.b,
        [&c, &ties, &best](double x) {
            const double value = c.f(x);
            ties += value == inf && best == inf ? 1 : 0;
            best = std::isnan(best) || value < best ? value : best;
            return value;
        },
        o);
    EXPECT_GE(ties, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InterpolatingInfiniteTies,
    testing::Values(
        placed_case{"steeper_lopsided_v_at_minus_8e307", -DBL_MAX, DBL_MAX,
                    v_shape{-8e307, 4.0, 12.0}, 2e-8, -8e307, 15, ending::resolution_limit,
                    -0x1.c7b1f3cac7433p+1022},
        placed_case{"v_at_minus_1_7e308", -DBL_MAX, DBL_MAX, v_shape{-1.7e308, 2.0, 2.0}, 2e-8,
                    -1.7e308, 14, ending::resolution_limit, -0x1.e42d130773b76p+1023},
        placed_case{"lopsided_v_at_minus_8e307", -DBL_MAX, DBL_MAX, v_shape{-8e307, 2.0, 6.0}, 2e-8,
                    -8e307, 12, ending::resolution_limit, -0x1.c7b1f3cac7433p+1022},
        placed_case{"lopsided_v_at_1e307", -DBL_MAX, DBL_MAX, v_shape{1e307, 4.0, 12.0}, 2e-8,
                    1e307, 11, ending::resolution_limit, 0x1.c7b1f3cac7433p+1019},
        // From DBL_MAX the values fall towards the end 0 over hundreds of binades: each round of
        // seven evaluations (five golden steps with lower values, an end probe 2^-50 of the
        // larger end inside 0, and a closing point as far beyond it) cuts the width by about
        // 2^-52, some 18 rounds down to 0.3, 6 down to 1e200, and golden steps near the minimum.
        placed_case{"v_at_0_3_from_0", 0.0, DBL_MAX, v_shape{0.3, 4.0, 4.0}, 2e-8, 0.3, 155,
                    ending::tolerance_reached, 0x1.3333333c80f22p-2},
        placed_case{"lopsided_v_at_1e200_from_0", 0.0, DBL_MAX, v_shape{1e200, 1.0, 3.0}, 2e-8,
                    1e200, 69, ending::resolution_limit, 0x1.4e718d7d7625ap+664},
        placed_case{"v_at_minus_1_7e308_to_0", -DBL_MAX, 0.0, v_shape{-1.7e308, 4.0, 4.0}, 2e-8,
                    -1.7e308, 12, ending::resolution_limit, -0x1.e42d130773b76p+1023}),
    [](const testing::TestParamInfo<placed_case>& param) { return std::string(param.param.name); });

// x * x overflows everywhere but within 1.3e154 of 0, which no point of the widest interval
// comes near before the values stop telling points apart: every value is +infinity. The points
// stay inside, and the first is the best.
TEST(InterpolatingInfiniteTies, WhereNoValueIsFiniteThePointsStayInside)
{
    golden_min::options o;
    o.method = golden_min::method::interpolating;
    const golden_min::result r = placed_search(
        -DBL_MAX, DBL_MAX, [](double x) { return x * x; }, o);
    EXPECT_EQ(r.evaluations, 4);
    EXPECT_EQ(bits_of(r.best_x), bits_of(-0x1.e3779b97f4a8p+1021));  // a + c (b - a)
    EXPECT_EQ(r.best_value, inf);
}

// A value of -infinity is lower than any other, and -infinity against -infinity counts as a
// higher value: the first such point stays the best, and the bracket closes around it.
struct minus_infinity_case {
    const char* name;
    double from, to;  // -infinity on [from, to], (x - 0.3)^2 elsewhere, on [0, 1]
    double absolute;
    int evaluations;
    ending how;
    double best_x;
};

void PrintTo(const minus_infinity_case& c, std::ostream* os) { *os << c.name; }

class InterpolatingMinusInfinity : public testing::TestWithParam<minus_infinity_case> {};

TEST_P(InterpolatingMinusInfinity, IsTheBestPointAndTheBracketClosesAroundIt)
{
    const minus_infinity_case& c = GetParam();
    golden_min::options o;
    o.method = golden_min::method::interpolating;
    o.absolute_tolerance = c.absolute;
    const golden_min::result r = placed_search(
        0.0, 1.0,
        [&c](double x) { return c.from <= x && x <= c.to ? -inf : (x - 0.3) * (x - 0.3); }, o);
    EXPECT_EQ(r.evaluations, c.evaluations);
    EXPECT_EQ(r.how, c.how);
    EXPECT_EQ(bits_of(r.best_x), bits_of(c.best_x)) << std::hexfloat << r.best_x;
    EXPECT_EQ(r.best_value, -inf);
    EXPECT_TRUE(c.from <= r.best_x && r.best_x <= c.to);
    EXPECT_TRUE(r.lower <= r.best_x && r.best_x <= r.upper);
    if (r.how == ending::tolerance_reached) {
        EXPECT_LT(r.upper - r.lower, c.absolute);
    } else {
        EXPECT_LE(r.upper - r.lower, 0x1p-48);  // a few units in the last place of the point
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, InterpolatingMinusInfinity,
    testing::Values(minus_infinity_case{"at_the_first_point", first_point_on_unit,
                                        first_point_on_unit, 2e-8, 38, ending::tolerance_reached,
                                        first_point_on_unit},
                    minus_infinity_case{"at_the_first_point_tolerance_0", first_point_on_unit,
                                        first_point_on_unit, 0.0, 73, ending::resolution_limit,
                                        first_point_on_unit},
                    minus_infinity_case{"narrow_band", 0.3, 0.3 + 1e-7, 2e-8, 37,
                                        ending::tolerance_reached, 0.3},
                    minus_infinity_case{"narrow_band_coarse_tolerance", 0.3, 0.3 + 1e-7, 1e-3, 15,
                                        ending::tolerance_reached, 0.3},
                    minus_infinity_case{"narrow_band_tolerance_0", 0.3, 0.3 + 1e-7, 0.0, 72,
                                        ending::resolution_limit, 0.3}),
    [](const testing::TestParamInfo<minus_infinity_case>& param) {
        return std::string(param.param.name);
    });

// ---------------------------------------------------------------------------------------------
// A minimum at an end. The parabolas through points on one side of it give no step (collinear,
// concave, or convex with the minimum beyond the end), so the steps are golden ones towards the
// end; after five in a row with lower values the end probe evaluates the point delta (a quarter
// of the width bound) inside the end, which is lower, and the closing point 0.45 of the bound
// beyond it is higher, leaving a bracket of 0.7 of the bound that holds the end. Where the end
// is a, the first golden step goes into the larger part, away from it (a higher value), then
// five towards it: 1 + 1 + 5 + 2 = 9 evaluations; where it is b, the first golden step already
// goes towards it: 8. The count depends neither on the width nor on the tolerance. With both
// tolerances 0, delta is 2^-50 of the larger end and so is the closing step; the bracket is then
// too narrow for another point.
double line(double x) { return x; }
double falling_line(double x) { return -x; }
double exponential(double x) { return std::exp(x); }
double falling_exponential(double x) { return std::exp(-x); }
double square(double x) { return x * x; }
double square_root(double x) { return std::sqrt(x); }

struct end_case {
    const char* name;
    double a, b;
    double (*f)(double);
    double absolute, relative;
    int evaluations;
    ending how;
    bool at_a;       // the minimum is a (else b)
    double best_x;   // the probe
    double far_end;  // the end of the final bracket away from the minimum: the closing point
};

void PrintTo(const end_case& c, std::ostream* os) { *os << c.name; }

// 1 - 2.5e-9 rounds up, to 0x1.ffffffea86712p-1, less than 2.5e-9 from 1: the probe is the
// double below it. (From 0, -3, 2 and 7 the probe is the rounded sum itself: 0 + 2.5e-9 is
// exact, and -3 + 2.5e-9, 2 + 5e-10, 7 - 2.5e-9 and -2 - 5e-10 round inwards.)
constexpr double below_one_by_a_quarter_of_1e_8 = 0x1.ffffffea86711p-1;

class InterpolatingToAnEnd : public testing::TestWithParam<end_case> {};

TEST_P(InterpolatingToAnEnd, ProbesTheEndAndCloses)
{
    const end_case& c = GetParam();
    golden_min::options o;
    o.method = golden_min::method::interpolating;
    o.absolute_tolerance = c.absolute;
    o.relative_tolerance = c.relative;
    const golden_min::result r = placed_search(c.a, c.b, c.f, o);
    EXPECT_EQ(r.evaluations, c.evaluations);
    EXPECT_EQ(r.how, c.how);
    EXPECT_EQ(bits_of(r.best_x), bits_of(c.best_x)) << std::hexfloat << r.best_x;
    EXPECT_EQ(bits_of(r.x), bits_of(r.best_x));
    // The end itself stays an end of the bracket.
    EXPECT_EQ(bits_of(c.at_a ? r.lower : r.upper), bits_of(c.at_a ? c.a : c.b));
    EXPECT_EQ(bits_of(c.at_a ? r.upper : r.lower), bits_of(c.far_end))
        << std::hexfloat << r.lower << " " << r.upper;
    if (r.how == ending::tolerance_reached) {
        EXPECT_LT(r.upper - r.lower, width_bound(r.lower, r.upper, o));
    }
    // Golden section needs far more: 41 on [0, 1] at 1e-8.
    o.method = golden_min::method::golden_section;
    EXPECT_LT(r.evaluations + 20, golden_min::minimize(c.a, c.b, c.f, o).evaluations);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InterpolatingToAnEnd,
    testing::Values(
        end_case{"line", 0.0, 1.0, line, 1e-8, 0.0, 9, ending::tolerance_reached, true, 0.25 * 1e-8,
                 0.25 * 1e-8 + 0.45 * 1e-8},
        end_case{"falling_line", 0.0, 1.0, falling_line, 1e-8, 0.0, 8, ending::tolerance_reached,
                 false, below_one_by_a_quarter_of_1e_8,
                 below_one_by_a_quarter_of_1e_8 - 0.45 * 1e-8},
        end_case{"exponential", 0.0, 1.0, exponential, 1e-8, 0.0, 9, ending::tolerance_reached,
                 true, 0.25 * 1e-8, 0.25 * 1e-8 + 0.45 * 1e-8},
        end_case{"falling_exponential", 0.0, 1.0, falling_exponential, 1e-8, 0.0, 8,
                 ending::tolerance_reached, false, below_one_by_a_quarter_of_1e_8,
                 below_one_by_a_quarter_of_1e_8 - 0.45 * 1e-8},
        // The parabolas' minimum is the end itself, not delta inside it.
        end_case{"square", 0.0, 1.0, square, 1e-8, 0.0, 9, ending::tolerance_reached, true,
                 0.25 * 1e-8, 0.25 * 1e-8 + 0.45 * 1e-8},
        end_case{"square_root", 0.0, 1.0, square_root, 1e-8, 0.0, 9, ending::tolerance_reached,
                 true, 0.25 * 1e-8, 0.25 * 1e-8 + 0.45 * 1e-8},
        end_case{"line_on_minus_3_7", -3.0, 7.0, line, 1e-8, 0.0, 9, ending::tolerance_reached,
                 true, -3.0 + 0.25 * 1e-8, (-3.0 + 0.25 * 1e-8) + 0.45 * 1e-8},
        end_case{"falling_line_on_minus_3_7", -3.0, 7.0, falling_line, 1e-8, 0.0, 8,
                 ending::tolerance_reached, false, 7.0 - 0.25 * 1e-8,
                 (7.0 - 0.25 * 1e-8) - 0.45 * 1e-8},
        end_case{"line_on_0_1e6", 0.0, 1e6, line, 1e-8, 0.0, 9, ending::tolerance_reached, true,
                 0.25 * 1e-8, 0.25 * 1e-8 + 0.45 * 1e-8},
        end_case{"line_1e_12", 0.0, 1.0, line, 1e-12, 0.0, 9, ending::tolerance_reached, true,
                 0.25 * 1e-12, 0.25 * 1e-12 + 0.45 * 1e-12},
        // The bound is 1e-9 of the smaller end, 2, here as at the closing point.
        end_case{"line_relative", 2.0, 3.0, line, 0.0, 1e-9, 9, ending::tolerance_reached, true,
                 2.0 + 0.25 * 2e-9, (2.0 + 0.25 * 2e-9) + 0.45 * 2e-9},
        end_case{"falling_line_relative", -3.0, -2.0, falling_line, 0.0, 1e-9, 8,
                 ending::tolerance_reached, false, -2.0 - 0.25 * 2e-9,
                 (-2.0 - 0.25 * 2e-9) - 0.45 * 2e-9},
        end_case{"falling_line_tolerance_0", 0.0, 1.0, falling_line, 0.0, 0.0, 8,
                 ending::resolution_limit, false, 1.0 - 0x1p-50, 1.0 - 0x1p-49}),
    [](const testing::TestParamInfo<end_case>& param) { return std::string(param.param.name); });

}  // namespace
