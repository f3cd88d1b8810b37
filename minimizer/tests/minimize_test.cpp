// SPDX-License-Identifier: MIT
// golden_min::minimize, golden_min::search and the C interface: the same search as
// golden_section_min with the default options, the options, the endings, and the result fields
// checked against what a recording objective saw.
#include "golden_section_min.h"

#include "c_client.h"
#include "c_steps_client.h"
#include "double_bits.h"
#include "search_properties.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using golden_min::ending;
using golden_min::options;
using golden_min::result;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

double cosine(double x) { return std::cos(x); }

template <class Case> std::string name_of(const testing::TestParamInfo<Case>& param_info)
{
    return param_info.param.name;
}

// Records every point and value it is asked for.
struct recording {
    double (*f)(double);
    std::vector<double> points;
    std::vector<double> values;
    double operator()(double x)
    {
        points.push_back(x);
        values.push_back(f(x));
        return values.back();
    }
};

// The lowest value recorded, the first such on a tie, a NaN only where every value is NaN.
std::size_t index_of_best(const std::vector<double>& values)
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (values[i] < values[best] || (std::isnan(values[best]) && !std::isnan(values[i]))) {
            best = i;
        }
    }
    return best;
}

// Everything a result says about the calls it made, against the recording.
void expect_consistent(const result& r, const recording& seen)
{
    ASSERT_EQ(static_cast<std::size_t>(r.evaluations), seen.points.size());
    ASSERT_FALSE(seen.points.empty());
    const std::size_t best = index_of_best(seen.values);
    EXPECT_TRUE(identical(r.best_x, seen.points[best])) << r.best_x << " " << seen.points[best];
    EXPECT_TRUE(identical(r.best_value, seen.values[best]));
    const int fixed = r.how == ending::resolution_limit ? 2 : 0;
    EXPECT_LE(r.iterations, r.evaluations - 2 - fixed);
    if (r.how != ending::not_a_bracket && std::isfinite(r.lower) && std::isfinite(r.upper)) {
        EXPECT_LE(r.lower, r.x);
        EXPECT_LE(r.x, r.upper);
    }
}

double step_function(double x) { return x < 0.7 ? 1.0 : 0.0; }
double nan_left_of_one(double x) { return x < 1.0 ? nan : (x - 2.0) * (x - 2.0); }
double nan_everywhere(double /*x*/) { return nan; }
double constant(double /*x*/) { return 5.0; }
double distance_to_0_3(double x) { return std::fabs(x - 0.3); }

struct default_case {
    const char* name;
    double a;
    double b;
    double (*f)(double);
    ending how;
};

void PrintTo(const default_case& c, std::ostream* os) { *os << c.name; }

class DefaultOptions : public testing::TestWithParam<default_case> {};

// With the default options minimize makes golden_section_min's search, point for point, on
// finite ends (where an end is not, it evaluates nothing: endings_test.cpp).
TEST_P(DefaultOptions, MakeGoldenSectionMinsSearchAndReportIt)
{
    const default_case& c = GetParam();
    recording plain{c.f, {}, {}};
    const double expected = golden_section_min(c.a, c.b, plain);

    recording seen{c.f, {}, {}};
    const result r = golden_min::minimize(c.a, c.b, seen);
    EXPECT_EQ(bits_of(seen.points), bits_of(plain.points));
    EXPECT_TRUE(identical(r.x, expected));
    EXPECT_EQ(r.how, c.how);
    expect_consistent(r, seen);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DefaultOptions,
    testing::Values(
        default_case{"cos_0_to_6_28", 0.0, 6.28, cosine, ending::tolerance_reached},
        default_case{"step_best_is_the_lower_side", 0.5, 1.0, step_function,
                     ending::tolerance_reached},
        default_case{"nan_on_the_left", 0.0, 3.0, nan_left_of_one, ending::tolerance_reached},
        default_case{"nan_everywhere", 0.0, 6.28, nan_everywhere, ending::nothing_found},
        default_case{"constant_ties", 0.0, 6.28, constant, ending::tolerance_reached},
        default_case{"reversed_ends", 5.0, 1.0, cosine, ending::not_a_bracket},
        default_case{"stuck_near_1e9", 1e9, 1000000010.0, cosine, ending::resolution_limit},
        default_case{"overflowing_width", -DBL_MAX, DBL_MAX, cosine, ending::resolution_limit},
        default_case{"placed_afresh_around_zero", -1e25, 1e25, distance_to_0_3,
                     ending::tolerance_reached}),
    name_of<default_case>);

// The ties on the low side carry the bracket to the step, whose midpoint can lie on either side.
TEST(Result, OfAStepFunctionHasTheBetterAnswerInBest)
{
    const result r = golden_min::minimize(0.5, 1.0, step_function);
    EXPECT_NEAR(r.x, 0.7, 2e-8);
    EXPECT_EQ(r.best_value, 0.0);
    EXPECT_EQ(step_function(r.best_x), 0.0);
    EXPECT_GE(r.best_x, 0.7);
}

TEST(Result, OfNanEverywhereIsTheFirstPoint)
{
    recording seen{nan_everywhere, {}, {}};
    const result r = golden_min::minimize(0.0, 1.0, seen);
    EXPECT_EQ(r.best_x, seen.points.front());
    EXPECT_TRUE(std::isnan(r.best_value));
}

// ---------------------------------------------------------------------------------------------
// The tolerances.

double parabola_at(double x, double p) { return (x - p) * (x - p); }

TEST(Tolerance, AbsoluteBelowTheDefaultFindsTinyIntervals)
{
    // With the default width the bracket [0, 1e-8] is never narrowed, and [0, 1e-6] ends 3% off.
    const auto near_tiny = [](double x) { return parabola_at(x, 3e-9); };
    EXPECT_EQ(golden_section_min(0.0, 1e-8, near_tiny), 5e-9);
    options fine;
    fine.absolute_tolerance = 1e-15;
    const result r = golden_min::minimize(0.0, 1e-8, near_tiny, fine);
    EXPECT_EQ(r.how, ending::tolerance_reached);
    EXPECT_NEAR(r.x, 3e-9, 1e-15);
    EXPECT_LT(r.upper - r.lower, 1e-15);
}

TEST(Tolerance, RelativeEndsWideBracketsSooner)
{
    const auto far = [](double x) { return std::fabs(x - 1.3e9); };
    const result fixed = golden_min::minimize(1e9, 2e9, far);
    options relative;
    relative.absolute_tolerance = 0.0;
    relative.relative_tolerance = 1e-12;
    const result r = golden_min::minimize(1e9, 2e9, far, relative);
    EXPECT_EQ(r.how, ending::tolerance_reached);
    EXPECT_LT(r.evaluations, fixed.evaluations);
    EXPECT_LT(r.upper - r.lower, 1e-12 * r.lower);
    EXPECT_NEAR(r.x, 1.3e9, 1.3e9 * 1e-12);
}

// While the bracket holds 0 the bound is the absolute part alone, even for an infinite relative
// tolerance, whose product with 0 is NaN (which once ended every such search at once, holding
// 0); as soon as the bracket leaves 0 the infinite bound ends it, and off zero it never begins.
// An infinite absolute tolerance ends golden section at its first width test, after its two
// first evaluations; on finite ends more than DBL_MAX apart that test comes two iterations later,
// once the width is finite again (the interpolating method tests before each step: one).
TEST(Tolerance, InfiniteAbsoluteEndsAtTheFirstWidthTest)
{
    options endless;
    endless.absolute_tolerance = inf;
    const auto v = [](double x) { return std::fabs(x - 0.3); };
    const result narrow = golden_min::minimize(0.0, 1.0, v, endless);
    EXPECT_EQ(narrow.how, ending::tolerance_reached);
    EXPECT_EQ(narrow.evaluations, 2);
    const result widest = golden_min::minimize(-DBL_MAX, DBL_MAX, v, endless);
    EXPECT_EQ(widest.how, ending::tolerance_reached);
    EXPECT_EQ(widest.evaluations, 4);
    EXPECT_EQ(widest.iterations, 2);
    EXPECT_TRUE(std::isfinite(widest.upper - widest.lower));
    endless.method = golden_min::method::interpolating;
    EXPECT_EQ(golden_min::minimize(-DBL_MAX, DBL_MAX, v, endless).evaluations, 1);
}

TEST(Tolerance, InfiniteRelativeNarrowsUntilTheBracketLeavesZero)
{
    const auto v = [](double x) { return std::fabs(x - 0.3); };
    options infinite;
    infinite.relative_tolerance = std::numeric_limits<double>::infinity();
    const result around_zero = golden_min::minimize(-2.2, 4.4, v, infinite);
    EXPECT_EQ(around_zero.how, ending::tolerance_reached);
    EXPECT_GT(around_zero.iterations, 0);
    EXPECT_GT(around_zero.lower, 0.0);
    EXPECT_LE(around_zero.lower, 0.3);
    EXPECT_GE(around_zero.upper, 0.3);

    const result off_zero = golden_min::minimize(0.1, 4.4, v, infinite);
    EXPECT_EQ(off_zero.how, ending::tolerance_reached);
    EXPECT_EQ(off_zero.iterations, 0);
}

TEST(Tolerance, BothZeroNarrowAsFarAsDoublesAllow)
{
    options zero;
    zero.absolute_tolerance = 0.0;
    for (const double p : {0.3, 1e-300, 7e200, -2.5}) {
        const auto v = [p](double x) { return std::fabs(x - p); };
        const double a = p > 0 ? p / 4 : p * 4;
        const double b = p > 0 ? p * 4 : p / 4;
        const result r = golden_min::minimize(a, b, v, zero);
        EXPECT_EQ(r.how, ending::resolution_limit) << p;
        EXPECT_EQ(r.x, p) << p;
    }
}

// With both tolerances 0 the last steps are reached on every bracket, however small its ends:
// subnormal ends, whose spacing no longer shrinks with their magnitude, once made the ordinary
// run go on for ever on a bracket two doubles wide. Counts pinned; the widest interval narrows
// to the least subnormal spacing around p.
struct resolution_case {
    const char* name;
    double a, b, p;
    double x;
    int evaluations;
};

void PrintTo(const resolution_case& c, std::ostream* os) { *os << c.name; }

class ResolutionLimit : public testing::TestWithParam<resolution_case> {};

TEST_P(ResolutionLimit, EndsOnTheBetterEndWithPinnedCounts)
{
    const resolution_case& c = GetParam();
    options zero;
    zero.absolute_tolerance = 0.0;
    const auto v = [&c](double x) { return std::fabs(x - c.p); };
    const result r = golden_min::minimize(c.a, c.b, v, zero);
    EXPECT_EQ(r.how, ending::resolution_limit);
    EXPECT_EQ(r.x, c.x);
    EXPECT_EQ(r.evaluations, c.evaluations);
    EXPECT_LE(r.evaluations, evaluation_bound_any_options);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResolutionLimit,
    testing::Values(
        resolution_case{"two_subnormals", 0x3p-1074, 0x4p-1074, 0x2p-1074, 0x3p-1074, 12},
        resolution_case{"subnormals_around_zero", -0x1p-1060, 0x1p-1062, 0x2p-1074, 0x2p-1074, 31},
        resolution_case{"from_2_pow_66_to_subnormal", -0x1.5af1d78b5884p+66, 0x1.713b72d33334p-708,
                        0x2p-1074, 0x2p-1074, 1657},
        resolution_case{"widest_to_subnormal", -DBL_MAX, DBL_MAX, 0x2p-1074, 0x2p-1074, 3081}),
    name_of<resolution_case>);

// Near 2^-1021, where a unit in the last place is two of the least subnormal, a subnormal
// product r * d rounds to a whole subnormal, and points placed afresh once fell onto one double
// on a bracket six units wide, which the ordering check took for disorder.
TEST(Ordering, HoldsWhereSubnormalProductsRoundCoarsely)
{
    const v_shape v{0x1.d333333333333p-1021, std::ldexp(1.1875, -20), std::ldexp(1.2421875, -3)};
    options zero;
    zero.absolute_tolerance = 0.0;
    EXPECT_EQ(check_search_with_options(-0x1.5af1d78b58c4p+66, 0x1.f1d15782d8c4p+75, v, zero), "");
}

// ---------------------------------------------------------------------------------------------
// The evaluation limit.

TEST(EvaluationLimit, IsNeverPassedAndEndsWithTheBracketAsItWas)
{
    for (int most = 2; most < 50; ++most) {
        options limited;
        limited.max_evaluations = most;
        recording seen{cosine, {}, {}};
        const result r = golden_min::minimize(0.0, 6.28, seen, limited);
        ASSERT_LE(seen.points.size(), static_cast<std::size_t>(most));
        expect_consistent(r, seen);
        if (most < 43) {
            EXPECT_EQ(r.how, ending::evaluation_limit);
            EXPECT_EQ(r.evaluations, most);
            // the same bracket as a search stopped by hand after as many iterations
            golden_min::search steps(0.0, 6.28, cosine);
            for (int i = 0; i < r.iterations; ++i) {
                steps.step();
            }
            EXPECT_EQ(steps.lower(), r.lower);
            EXPECT_EQ(steps.upper(), r.upper);
        } else {
            EXPECT_EQ(r.how, ending::tolerance_reached);
            EXPECT_EQ(r.evaluations, 43);
        }
    }
}

TEST(EvaluationLimit, RefusesAnIterationThatWouldPlaceAfreshWithOneLeft)
{
    // -1e25 to 1e25 places its points afresh once; with one evaluation left there, the
    // iteration that would need two is not begun.
    const result unlimited = golden_min::minimize(-1e25, 1e25, distance_to_0_3);
    ASSERT_EQ(unlimited.evaluations, 161);
    for (int most = 100; most < 161; ++most) {
        options limited;
        limited.max_evaluations = most;
        recording seen{distance_to_0_3, {}, {}};
        const result r = golden_min::minimize(-1e25, 1e25, seen, limited);
        ASSERT_LE(seen.points.size(), static_cast<std::size_t>(most)) << most;
        EXPECT_GE(r.evaluations, most - 1);
        expect_consistent(r, seen);
    }
}

TEST(EvaluationLimit, LeavesNoRoomForTheEndsOfAStuckBracket)
{
    const result full = golden_min::minimize(1e9, 1000000010.0, cosine);
    ASSERT_EQ(full.how, ending::resolution_limit);
    options limited;
    limited.max_evaluations = full.evaluations - 1;
    const result r = golden_min::minimize(1e9, 1000000010.0, cosine, limited);
    EXPECT_EQ(r.how, ending::evaluation_limit);
    EXPECT_EQ(r.evaluations, full.evaluations - 2);
}

// ---------------------------------------------------------------------------------------------
// Invalid options: nothing is evaluated.

struct invalid_case {
    const char* name;
    options o;  // cppcheck-suppress unusedStructMember ; read through GetParam()
};

void PrintTo(const invalid_case& c, std::ostream* os) { *os << c.name; }

class InvalidOptions : public testing::TestWithParam<invalid_case> {};

TEST_P(InvalidOptions, EvaluateNothingAndReportNan)
{
    int calls = 0;
    const auto counted = [&calls](double x) {
        ++calls;
        return x;
    };
    const result r = golden_min::minimize(0.0, 1.0, counted, GetParam().o);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(r.how, ending::invalid_options);
    EXPECT_EQ(r.evaluations, 0);
    EXPECT_EQ(r.iterations, 0);
    for (const double field : {r.x, r.lower, r.upper, r.best_x, r.best_value}) {
        EXPECT_TRUE(std::isnan(field));
    }
    golden_min::search steps(0.0, 1.0, counted, GetParam().o);
    EXPECT_TRUE(steps.ended());
    EXPECT_FALSE(steps.step());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(steps.outcome().how, ending::invalid_options);
}

INSTANTIATE_TEST_SUITE_P(Table, InvalidOptions,
                         testing::Values(invalid_case{"negative_absolute", {-1e-9, 0.0, 0}},
                                         invalid_case{"nan_absolute", {nan, 0.0, 0}},
                                         invalid_case{"negative_relative", {2e-8, -1e-9, 0}},
                                         invalid_case{"nan_relative", {2e-8, nan, 0}},
                                         invalid_case{"one_evaluation", {2e-8, 0.0, 1}},
                                         invalid_case{"negative_limit", {2e-8, 0.0, -5}}),
                         name_of<invalid_case>);

// ---------------------------------------------------------------------------------------------
// Reserved space: any value but 0 in any of its four doubles asks for an option this version
// does not have, and makes the options invalid for every search, in C++ and in C.

// How a search ended, and how many values it had.
struct searched {
    ending how;
    int values;
};

// The cosine on [0, 6.28] by each of the C++ searches: minimize, search stepped to its end,
// ask_tell told every point it asks for, and minimize_many with one problem.
std::vector<searched> every_search(const options& o)
{
    std::vector<searched> out;
    int calls = 0;
    const auto counted = [&calls](double x) {
        ++calls;
        return std::cos(x);
    };
    out.push_back({golden_min::minimize(0.0, 6.28, counted, o).how, calls});

    calls = 0;
    golden_min::search steps(0.0, 6.28, counted, o);
    while (steps.step()) {
    }
    out.push_back({steps.outcome().how, calls});

    golden_min::ask_tell asking(0.0, 6.28, o);
    int told = 0;
    while (!asking.ended()) {
        told += asking.tell(std::cos(asking.ask())) ? 1 : 0;
    }
    out.push_back({asking.outcome().how, told});

    const double lower = 0.0;
    const double upper = 6.28;
    result many{};
    int values = 0;
    golden_min::minimize_many(
        1, &lower, &upper,
        [&values](const std::size_t*, const double* points, double* v, std::size_t count) {
            for (std::size_t j = 0; j < count; ++j) {
                v[j] = std::cos(points[j]);
            }
            values += static_cast<int>(count);
        },
        &many, o);
    out.push_back({many.how, values});
    return out;
}

// The words after the method: lipschitz and reliability (which only the global method uses),
// then the reserved space.
double& later_word(options& o, int index)
{
    switch (index) {
    case 0: return o.lipschitz;
    case 1: return o.reliability;
    default: return o.reserved[index - 2];
    }
}

TEST(ReservedSpace, AnyValueButZeroMakesTheOptionsInvalid)
{
    const double not_zero[] = {1.0, -1.0, nan, DBL_TRUE_MIN, -DBL_TRUE_MIN, inf, -inf, DBL_MAX};
    for (const golden_min::method m :
         {golden_min::method::golden_section, golden_min::method::interpolating}) {
        for (int index = 0; index < 4; ++index) {
            for (const double value : not_zero) {
                SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(m) << ", reserved["
                                                << index << "] = " << value);
                options o;
                o.method = m;
                later_word(o, index) = value;
                for (const searched& r : every_search(o)) {
                    EXPECT_EQ(r.how, ending::invalid_options);
                    EXPECT_EQ(r.values, 0);
                }
                c_client_result from_c[4];
                int calls[4];
                c_steps_with_reserved(static_cast<int>(m), index, value, from_c, calls);
                for (int i = 0; i < 4; ++i) {
                    EXPECT_EQ(from_c[i].how, static_cast<int>(ending::invalid_options)) << i;
                    EXPECT_EQ(from_c[i].evaluations, 0) << i;
                    EXPECT_EQ(calls[i], 0) << i;
                    EXPECT_TRUE(std::isnan(from_c[i].x)) << i;
                }
            }
            // Left 0, the same searches run to the end.
            SCOPED_TRACE(testing::Message()
                         << "method " << static_cast<int>(m) << ", reserved[" << index << "] = 0");
            options o;
            o.method = m;
            later_word(o, index) = 0.0;
            for (const searched& r : every_search(o)) {
                EXPECT_EQ(r.how, ending::tolerance_reached);
                EXPECT_GT(r.values, 2);
            }
            c_client_result from_c[4];
            int calls[4];
            c_steps_with_reserved(static_cast<int>(m), index, 0.0, from_c, calls);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(from_c[i].how, static_cast<int>(ending::tolerance_reached)) << i;
                EXPECT_EQ(calls[i], from_c[i].evaluations) << i;
                EXPECT_GT(calls[i], 2) << i;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// One step at a time, and the C interface.

struct step_case {
    const char* name;
    double a;
    double b;
    options o;
};

void PrintTo(const step_case& c, std::ostream* os) { *os << c.name; }

class Stepwise : public testing::TestWithParam<step_case> {};

TEST_P(Stepwise, MakesMinimizesSearchPointForPoint)
{
    const step_case& c = GetParam();
    recording whole{cosine, {}, {}};
    const result expected = golden_min::minimize(c.a, c.b, whole, c.o);

    recording stepped{cosine, {}, {}};
    golden_min::search steps(c.a, c.b, stepped, c.o);
    EXPECT_EQ(steps.evaluations(), 2);
    int iterations = 0;
    while (steps.step()) {
        ++iterations;
        EXPECT_EQ(steps.iterations(), iterations);
        EXPECT_EQ(static_cast<std::size_t>(steps.evaluations()), stepped.points.size());
        EXPECT_LE(steps.lower(), steps.x1());
        EXPECT_LE(steps.x2(), steps.upper());
        EXPECT_EQ(bits_of(steps.f1()), bits_of(cosine(steps.x1())));
    }
    EXPECT_TRUE(steps.ended());
    const std::size_t evaluated = stepped.points.size();
    EXPECT_FALSE(steps.step());
    EXPECT_EQ(stepped.points.size(), evaluated);

    EXPECT_EQ(bits_of(stepped.points), bits_of(whole.points));
    const result r = steps.outcome();
    EXPECT_TRUE(identical(r.x, expected.x));
    EXPECT_TRUE(identical(r.best_x, expected.best_x));
    EXPECT_EQ(r.lower, expected.lower);
    EXPECT_EQ(r.upper, expected.upper);
    EXPECT_EQ(r.evaluations, expected.evaluations);
    EXPECT_EQ(r.iterations, expected.iterations);
    EXPECT_EQ(r.how, expected.how);

    // The C interface: the same search from a C translation unit.
    const c_client_result from_c = c_client_minimize_cosine(
        c.a, c.b, c.o.absolute_tolerance, c.o.relative_tolerance, c.o.max_evaluations);
    EXPECT_TRUE(identical(from_c.x, expected.x));
    EXPECT_TRUE(identical(from_c.lower, expected.lower));
    EXPECT_TRUE(identical(from_c.upper, expected.upper));
    EXPECT_TRUE(identical(from_c.best_x, expected.best_x));
    EXPECT_TRUE(identical(from_c.best_value, expected.best_value));
    EXPECT_EQ(from_c.evaluations, expected.evaluations);
    EXPECT_EQ(from_c.iterations, expected.iterations);
    EXPECT_EQ(from_c.how, static_cast<int>(expected.how));
}

INSTANTIATE_TEST_SUITE_P(Table, Stepwise,
                         testing::Values(step_case{"defaults", 0.0, 6.28, {}},
                                         step_case{"reversed", 5.0, 1.0, {}},
                                         step_case{"stuck", 1e9, 1000000010.0, {}},
                                         step_case{"overflowing", -DBL_MAX, DBL_MAX, {}},
                                         step_case{"wide_around_zero", -1e25, 1e25, {}},
                                         step_case{"fine", 0.0, 6.28, {1e-13, 0.0, 0}},
                                         step_case{"relative", 1e9, 2e9, {0.0, 1e-12, 0}},
                                         step_case{"to_the_last_double", 0.5, 4.0, {0.0, 0.0, 0}},
                                         step_case{"limited", 0.0, 6.28, {2e-8, 0.0, 20}}),
                         name_of<step_case>);

TEST(CInterface, NullOptionsMeanTheDefaults)
{
    const c_client_result from_c = c_client_minimize_cosine_with_defaults(0.0, 6.28);
    EXPECT_EQ(bits_of(from_c.x), bits_of(golden_section_min(0.0, 6.28, cosine)));
    EXPECT_EQ(from_c.how, 0);
    EXPECT_EQ(from_c.evaluations, 43);
}

TEST(CInterface, DefaultOptionsAreTheCPlusPlusOnes)
{
    const options defaults;
    const c_client_result from_c = c_client_default_options();
    EXPECT_EQ(from_c.x, defaults.absolute_tolerance);
    EXPECT_EQ(from_c.lower, defaults.relative_tolerance);
    EXPECT_EQ(from_c.evaluations, defaults.max_evaluations);
}

}  // namespace
