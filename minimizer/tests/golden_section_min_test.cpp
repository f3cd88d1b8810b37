#include "golden_section_min.h"

#include "double_bits.h"
#include "evaluation_log.h"
#include "plain_golden_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr double tolerance = 2e-8;
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double largest = DBL_MAX;
const double pi = std::acos(-1.0);

double cosine(double x) { return std::cos(x); }
double parabola(double x) { return (x - 0.3) * (x - 0.3); }
double constant(double /*x*/) { return 7.0; }
double nan_everywhere(double /*x*/) { return std::numeric_limits<double>::quiet_NaN(); }
double falling(double x) { return -x; }
double rising(double x) { return x; }
double falling_to_infinity(double x) { return -std::atan(x); }

using ::bits_of;

std::vector<std::uint64_t> bits_of(const std::vector<double>& xs)
{
    std::vector<std::uint64_t> out(xs.size());
    std::transform(xs.begin(), xs.end(), out.begin(), [](double x) { return bits_of(x); });
    return out;
}

template <class Case> std::string case_name(const testing::TestParamInfo<Case>& param_info)
{
    return param_info.param.name;
}

// Runs the unguarded loop over the same objective and returns the points it evaluated.
std::vector<double> plain_points(double a, double b, objective_fn f, plain_run& run)
{
    evaluation_log().clear();
    run = run_plain_loop(a, b, f, 100000);
    return evaluation_log();
}

// ---------------------------------------------------------------------------------------
// Ordinary runs: what the design pins, and the exact evaluation sequence of the plain loop.

struct ordinary_case {
    const char* name;
    double a;
    double b;
    objective_fn f;
    std::size_t evaluations;
    double expected;  // the result ...
    double within;    // ... to within this distance (0: bit for bit)
};

void PrintTo(const ordinary_case& c, std::ostream* os) { *os << c.name; }

class OrdinaryRun : public testing::TestWithParam<ordinary_case> {};

TEST_P(OrdinaryRun, MatchesDesignAndPlainLoopPointForPoint)
{
    const ordinary_case& c = GetParam();
    const recorded_call call = record_call(c.a, c.b, c.f);

    EXPECT_EQ(call.points.size(), c.evaluations);
    if (c.within == 0.0) {
        EXPECT_EQ(call.result, c.expected);
    } else {
        EXPECT_NEAR(call.result, c.expected, c.within);
    }

    plain_run plain{};
    const std::vector<double> expected_points = plain_points(c.a, c.b, c.f, plain);
    ASSERT_TRUE(plain.ended_by_width);
    EXPECT_EQ(bits_of(call.points), bits_of(expected_points));
    EXPECT_EQ(bits_of(call.result), bits_of(plain.result));
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrdinaryRun,
    testing::Values(
        ordinary_case{"cos_0_to_6_28", 0.0, 6.28, recorded<cosine>, 43, pi, tolerance},
        ordinary_case{"width_4", 0.0, 4.0, recorded<parabola>, 42, 0.3, tolerance},
        ordinary_case{"width_2", -1.0, 1.0, recorded<parabola>, 41, 0.3, tolerance},
        ordinary_case{"width_1", 0.0, 1.0, recorded<parabola>, 39, 0.3, tolerance},
        ordinary_case{"width_100", -50.0, 50.0, recorded<parabola>, 49, 0.3, tolerance},
        ordinary_case{"reversed_ends", 5.0, 1.0, recorded<cosine>, 2, 3.0, 0.0},
        ordinary_case{"equal_ends", 2.5, 2.5, recorded<cosine>, 2, 2.5, 0.0},
        ordinary_case{"width_under_tolerance", 1.0, 1.0 + 1e-8, recorded<cosine>, 2,
                      (1.0 + (1.0 + 1e-8)) * 0.5, 0.0},
        ordinary_case{"width_exactly_tolerance", 0.0, 2e-8, recorded<cosine>, 3, 0.0, tolerance},
        ordinary_case{"width_one_unit_under_tolerance", 0.0, 0x1.5798ee2308c39p-26,
                      recorded<cosine>, 2, 0x1.5798ee2308c39p-27, 0.0},
        ordinary_case{"tie_keeps_left_part", -1.0, 1.0, recorded<cosine>, 41, -1.0, tolerance},
        ordinary_case{"constant_keeps_left_part", 0.0, 6.28, recorded<constant>, 43, 0.0,
                      tolerance},
        ordinary_case{"nan_everywhere_runs_to_b", 0.0, 6.28, recorded<nan_everywhere>, 43, 6.28,
                      tolerance},
        ordinary_case{"same_sign_infinities", inf, inf, recorded<cosine>, 2, inf, 0.0},
        ordinary_case{"same_sign_negative_infinities", -inf, -inf, recorded<cosine>, 2, -inf, 0.0},
        ordinary_case{"rising_at_large_magnitude_ends_by_itself", 1e9, 1e9 + 10.0, recorded<rising>,
                      42, 1e9, 0.0}),
    case_name<ordinary_case>);

// Results worked out once in strict binary64. A multiply-add contracted anywhere in the search,
// or a sum re-associated, changes their last bits; the parabola keeps them free of libm.
struct pinned_case {
    const char* name;
    double a;
    double b;
    objective_fn f;
    double result;
};

void PrintTo(const pinned_case& c, std::ostream* os) { *os << c.name; }

class PinnedBits : public testing::TestWithParam<pinned_case> {};

TEST_P(PinnedBits, ResultIsBitExact)
{
    const pinned_case& c = GetParam();
    EXPECT_EQ(bits_of(golden_section_min(c.a, c.b, c.f)), bits_of(c.result));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PinnedBits,
    testing::Values(
        pinned_case{"cos_0_to_6_28", 0.0, 6.28, cosine, 0x1.921fb535977e6p+1},
        pinned_case{"parabola_minus_2_2_to_4_4", -2.2, 4.4, parabola, 0x1.33333334c65abp-2},
        pinned_case{"parabola_0_1_to_6_38", 0.1, 6.38, parabola, 0x1.3333335cc1039p-2},
        pinned_case{"parabola_minus_50_to_50", -50.0, 50.0, parabola, 0x1.3333335434318p-2}),
    case_name<pinned_case>);

TEST(TypicalRun, FirstPointsAreBitExact)
{
    const recorded_call call = record_call(0.0, 6.28, recorded<cosine>);
    ASSERT_EQ(call.points.size(), 43U);
    EXPECT_EQ(bits_of(call.points[0]), bits_of(0x1.330a208137fc8p+1));
    EXPECT_EQ(bits_of(call.points[1]), bits_of(0x1.f0cce9bc38a76p+1));
}

TEST(TieOnSymmetricInterval, FirstPointsMirrorEachOther)
{
    const recorded_call call = record_call(-1.0, 1.0, recorded<cosine>);
    ASSERT_GE(call.points.size(), 2U);
    EXPECT_EQ(call.points[0], -call.points[1]);
    EXPECT_LT(call.result, -1.0 + tolerance);
}

TEST(ReversedEnds, EvaluatesBetweenTheEnds)
{
    const recorded_call call = record_call(5.0, 1.0, recorded<cosine>);
    for (const double x : call.points) {
        EXPECT_GT(x, 1.0);
        EXPECT_LT(x, 5.0);
    }
}

// ---------------------------------------------------------------------------------------
// Where neighbouring doubles are 2e-8 or more apart, the plain loop can cycle for ever.

struct stuck_case {
    const char* name;
    double a;
    double b;
    objective_fn f;
};

void PrintTo(const stuck_case& c, std::ostream* os) { *os << c.name; }

class StuckBracket : public testing::TestWithParam<stuck_case> {};

TEST_P(StuckBracket, EndsSoonAfterNarrowingStopsWithTheBetterEnd)
{
    const stuck_case& c = GetParam();
    plain_run plain{};
    std::vector<double> plain_prefix = plain_points(c.a, c.b, c.f, plain);
    ASSERT_FALSE(plain.ended_by_width) << "not a cycling case";

    const recorded_call call = record_call(c.a, c.b, c.f);

    // The same points as the plain loop up to the cycle, then a few more.
    const std::size_t narrowing_evaluations = static_cast<std::size_t>(plain.last_narrowing) + 2;
    ASSERT_GE(call.points.size(), narrowing_evaluations);
    EXPECT_LE(call.points.size(), narrowing_evaluations + 8);
    const std::vector<double> narrowing_points(
        call.points.begin(),
        call.points.begin() + static_cast<std::ptrdiff_t>(narrowing_evaluations));
    plain_prefix.resize(narrowing_evaluations);
    EXPECT_EQ(bits_of(narrowing_points), bits_of(plain_prefix));

    const double better = c.f(plain.a) <= c.f(plain.b) ? plain.a : plain.b;
    EXPECT_EQ(call.result, better);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StuckBracket,
    testing::Values(stuck_case{"cos_near_1e9", 1e9, 1000000010.0, recorded<cosine>},
                    stuck_case{"cos_0_to_largest", 0.0, largest, recorded<cosine>},
                    stuck_case{"falling_at_2_pow_30", 0x1p30, 0x1p30 + 1.0, recorded<falling>},
                    stuck_case{"constant_to_infinity", 0.0, inf, recorded<constant>},
                    stuck_case{"falling_to_infinity", 0.0, inf, recorded<falling_to_infinity>}),
    case_name<stuck_case>);

TEST(StuckBracket, InfiniteUpperEndWithFiniteValueThereReturnsIt)
{
    EXPECT_EQ(golden_section_min(0.0, inf, constant), 0.0);
    EXPECT_EQ(golden_section_min(0.0, inf, falling_to_infinity), inf);
}

// ---------------------------------------------------------------------------------------
// Finite ends whose width or sum leaves the double range.

struct overflow_case {
    const char* name;
    double a;
    double b;
};

void PrintTo(const overflow_case& c, std::ostream* os) { *os << c.name; }

class OverflowingEnds : public testing::TestWithParam<overflow_case> {};

TEST_P(OverflowingEnds, StayFiniteAndInside)
{
    const overflow_case& c = GetParam();
    const double low = std::fmin(c.a, c.b);
    const double high = std::fmax(c.a, c.b);
    for (const objective_fn f : {recorded<cosine>, recorded<parabola>, recorded<falling>}) {
        const recorded_call call = record_call(c.a, c.b, f);
        EXPECT_TRUE(std::isfinite(call.result));
        EXPECT_GE(call.result, low);
        EXPECT_LE(call.result, high);
        for (const double x : call.points) {
            ASSERT_TRUE(x >= low && x <= high) << x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OverflowingEnds,
                         testing::Values(overflow_case{"width_of_whole_range", -largest, largest},
                                         overflow_case{"reversed_whole_range", largest, -largest},
                                         overflow_case{"width_just_over_range", -0x1p1023, largest},
                                         overflow_case{"sum_of_equal_largest", largest, largest},
                                         overflow_case{"sum_of_equal_negative_largest", -largest,
                                                       -largest},
                                         overflow_case{"sum_of_large_ends", 1.5e308, 1.6e308}),
                         case_name<overflow_case>);

TEST(OverflowingEnds, ResultsWhereTheOverflowIsOnlyInTheSum)
{
    EXPECT_EQ(golden_section_min(largest, largest, cosine), largest);
    EXPECT_EQ(golden_section_min(-largest, -largest, cosine), -largest);
}

}  // namespace
