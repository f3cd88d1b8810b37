// SPDX-License-Identifier: MIT
// How searches end where they cannot succeed: ends that are no interval to search, objectives
// that give no number, values that go flat, objectives that stop the search, and a batch too
// large to hold.
#include "golden_section_min.h"

#include "double_bits.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace {

using golden_min::ending;
using golden_min::method;
using golden_min::options;
using golden_min::result;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

options with_method(method m)
{
    options o;
    o.method = m;
    return o;
}

const method both_methods[] = {method::golden_section, method::interpolating};

// -- ends that are no interval to search --------------------------------------------------------

struct ends_case {
    double a, b;
    double golden_section_min_result;  // what golden_section_min gives for cos
    int golden_section_min_calls;
};

// golden_section_min goes on into the arithmetic there, as it always has; the searches that
// report evaluate nothing.
const ends_case unsearchable_ends[] = {
    {0.0, inf, inf, 3},  {-inf, 0.0, nan, 3}, {inf, inf, inf, 2},
    {-inf, inf, nan, 3}, {nan, 1.0, nan, 2},  {1.0, nan, nan, 2},
};

int calls = 0;
double counted_cosine(double x)
{
    ++calls;
    return std::cos(x);
}

void expect_nothing_evaluated(const result& r, const ends_case& c, const std::string& where)
{
    EXPECT_EQ(r.how, ending::not_a_bracket) << where;
    EXPECT_EQ(r.evaluations, 0) << where;
    EXPECT_EQ(r.iterations, 0) << where;
    EXPECT_EQ(bits_of(r.x), bits_of((c.a + c.b) * 0.5)) << where;
    EXPECT_EQ(bits_of(r.lower), bits_of(c.a)) << where;
    EXPECT_EQ(bits_of(r.upper), bits_of(c.b)) << where;
    EXPECT_TRUE(std::isnan(r.best_x) && std::isnan(r.best_value)) << where;
}

TEST(UnsearchableEnds, KeepGoldenSectionMinsBits)
{
    for (const ends_case& c : unsearchable_ends) {
        calls = 0;
        const double x = golden_section_min(c.a, c.b, counted_cosine);
        // The sign of a NaN the arithmetic makes differs between targets.
        EXPECT_TRUE(bits_of(x) == bits_of(c.golden_section_min_result) ||
                    (std::isnan(x) && std::isnan(c.golden_section_min_result)))
            << c.a << ", " << c.b;
        EXPECT_EQ(calls, c.golden_section_min_calls) << c.a << ", " << c.b;
    }
}

TEST(UnsearchableEnds, EvaluateNothingInEveryInterface)
{
    for (const ends_case& c : unsearchable_ends) {
        for (const method m : both_methods) {
            const options o = with_method(m);
            const std::string where = std::to_string(c.a) + ", " + std::to_string(c.b) +
                                      (m == method::golden_section ? " golden" : " interpolating");
            calls = 0;
            expect_nothing_evaluated(golden_min::minimize(c.a, c.b, counted_cosine, o), c,
                                     "minimize " + where);

            golden_min::search s(c.a, c.b, counted_cosine, o);
            EXPECT_TRUE(s.ended()) << where;
            EXPECT_FALSE(s.step()) << where;
            EXPECT_EQ(s.evaluations(), 0) << where;
            // No inner points and no values there (the interpolating method: no best points).
            for (const double field : {s.x1(), s.x2(), s.f1(), s.f2()}) {
                EXPECT_TRUE(std::isnan(field)) << where;
            }
            expect_nothing_evaluated(s.outcome(), c, "search " + where);

            golden_min::ask_tell asking(c.a, c.b, o);
            EXPECT_TRUE(asking.ended()) << where;
            EXPECT_TRUE(std::isnan(asking.ask())) << where;
            expect_nothing_evaluated(asking.outcome(), c, "ask_tell " + where);

            result batch[2];
            const double lower[2] = {c.a, 0.0};
            const double upper[2] = {c.b, 1.0};
            std::vector<std::size_t> asked;
            golden_min::minimize_many(
                2, lower, upper,
                [&asked](const std::size_t* indices, const double* points, double* values,
                         std::size_t count) {
                    for (std::size_t i = 0; i < count; ++i) {
                        asked.push_back(indices[i]);
                        values[i] = std::cos(points[i]);
                    }
                },
                batch, o);
            expect_nothing_evaluated(batch[0], c, "minimize_many " + where);
            EXPECT_EQ(batch[1].how, ending::tolerance_reached) << where;
            for (const std::size_t i : asked) {
                EXPECT_EQ(i, 1U) << where;
            }

            const golden_min_options c_options{2e-8, 0.0, 0, static_cast<golden_min_method>(m),
                                               0.0,  0.0, {}};
            const golden_min_result from_c = golden_min_minimize(
                c.a, c.b, [](double x, void*) { return counted_cosine(x); }, nullptr, &c_options);
            EXPECT_EQ(from_c.how, GOLDEN_MIN_NOT_A_BRACKET) << where;
            EXPECT_EQ(from_c.evaluations, 0) << where;
            EXPECT_EQ(calls, 0) << where;
        }
    }
}

// Reversed finite ends: golden section makes its two first evaluations, as golden_section_min
// does; the interpolating method none.
TEST(ReversedEnds, AreNoBracketForBothMethods)
{
    const result golden = golden_min::minimize(5.0, 1.0, counted_cosine);
    EXPECT_EQ(golden.how, ending::not_a_bracket);
    EXPECT_EQ(golden.evaluations, 2);
    EXPECT_EQ(golden.x, 3.0);
    const result interpolated =
        golden_min::minimize(5.0, 1.0, counted_cosine, with_method(method::interpolating));
    EXPECT_EQ(interpolated.how, ending::not_a_bracket);
    EXPECT_EQ(interpolated.evaluations, 0);
    EXPECT_EQ(interpolated.x, 3.0);
}

// -- no number, and flat values -----------------------------------------------------------------

double nan_everywhere(double /*x*/) { return nan; }
double infinity_everywhere(double /*x*/) { return inf; }
double minus_infinity_everywhere(double /*x*/) { return -inf; }
double nan_below_half_infinity_above(double x)
{
    if (x < 0.5) {
        return nan;
    }
    return inf;
}
double constant(double /*x*/) { return 7.0; }
double square(double x) { return x * x; }  // +infinity beyond 1.3e154 of 0
double parabola(double x) { return (x - 0.3) * (x - 0.3) + 1.0; }
// 1 at the interpolating method's first point on [0, 1], a + c (b - a), and 2^-50 more (four
// units in the last place of 1) everywhere else.
double four_units_above_the_first(double x)
{
    return x == 0x1.8722191a02d6p-2 ? 1.0 : 1.0 + 0x1p-50;
}

struct ending_case {
    const char* name;
    double a, b;
    double (*f)(double);
    options settings;
    ending how;
    int evaluations;
};

void PrintTo(const ending_case& c, std::ostream* os) { *os << c.name; }

class Endings : public testing::TestWithParam<ending_case> {};

TEST_P(Endings, AreTheOnesTheValuesCallFor)
{
    const ending_case& c = GetParam();
    const result r = golden_min::minimize(c.a, c.b, c.f, c.settings);
    EXPECT_EQ(r.how, c.how) << golden_min::to_string(r.how);
    EXPECT_EQ(r.evaluations, c.evaluations);
    // The C name of the same ending, and the same result from C.
    golden_min_options o{c.settings.absolute_tolerance,
                         c.settings.relative_tolerance,
                         c.settings.max_evaluations,
                         static_cast<golden_min_method>(c.settings.method),
                         0.0,
                         0.0,
                         {}};
    const golden_min_result from_c = golden_min_minimize(
        c.a, c.b, [](double x, void* f) { return (*static_cast<double (**)(double)>(f))(x); },
        const_cast<double (**)(double)>(&c.f), &o);
    EXPECT_EQ(static_cast<int>(from_c.how), static_cast<int>(c.how));
    EXPECT_STREQ(golden_min_ending_name(from_c.how), golden_min::to_string(c.how));
}

options golden_limit(int n)
{
    options o;
    o.max_evaluations = n;
    return o;
}

options interpolating(double absolute_tolerance = 2e-8, int max_evaluations = 0)
{
    options o = with_method(method::interpolating);
    o.absolute_tolerance = absolute_tolerance;
    o.max_evaluations = max_evaluations;
    return o;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Endings,
    testing::Values(
        // Every value NaN or +infinity: nothing found, however the search ended.
        ending_case{"nan_golden", 0.0, 1.0, nan_everywhere, options{}, ending::nothing_found, 39},
        ending_case{"nan_interpolating", 0.0, 1.0, nan_everywhere, interpolating(),
                    ending::nothing_found, 38},
        ending_case{"infinity_golden", 0.0, 1.0, infinity_everywhere, options{},
                    ending::nothing_found, 39},
        ending_case{"infinity_interpolating", 0.0, 1.0, infinity_everywhere, interpolating(),
                    ending::nothing_found, 4},
        ending_case{"nan_then_infinity_golden", 0.0, 1.0, nan_below_half_infinity_above, options{},
                    ending::nothing_found, 39},
        ending_case{"nan_at_the_limit_golden", 0.0, 1.0, nan_everywhere, golden_limit(5),
                    ending::nothing_found, 5},
        ending_case{"nan_at_the_limit_interpolating", 0.0, 1.0, nan_everywhere,
                    interpolating(2e-8, 5), ending::nothing_found, 5},
        // x * x overflows everywhere the search looks: no number to go by.
        ending_case{"overflowing_square_golden", -1e200, 1e200, square, options{},
                    ending::nothing_found, 81},
        ending_case{"overflowing_square_interpolating", -1e200, 1e200, square, interpolating(),
                    ending::nothing_found, 4},
        // -infinity is a number to minimize, the least there is.
        ending_case{"minus_infinity_golden", 0.0, 1.0, minus_infinity_everywhere, options{},
                    ending::tolerance_reached, 39},
        ending_case{"minus_infinity_interpolating", 0.0, 1.0, minus_infinity_everywhere,
                    interpolating(), ending::flat_values, 4},
        // Flat values: only the interpolating method watches for them.
        ending_case{"constant_golden", 0.0, 1.0, constant, options{}, ending::tolerance_reached,
                    39},
        ending_case{"constant_interpolating", 0.0, 1.0, constant, interpolating(),
                    ending::flat_values, 4},
        // Values 2^-50 of the best value above it are within noise, as equal ones are.
        ending_case{"four_units_above_interpolating", 0.0, 1.0, four_units_above_the_first,
                    interpolating(), ending::flat_values, 4},
        ending_case{"parabola_tolerance_0_to_the_resolution", 0.0, 1.0, parabola,
                    interpolating(0.0), ending::resolution_limit, 5},
        // A bracket too narrow to place a point inside: the resolution limit.
        ending_case{"four_units_wide", 1.0, 1.0 + 4 * DBL_EPSILON, parabola, interpolating(0.0),
                    ending::resolution_limit, 1}),
    [](const testing::TestParamInfo<ending_case>& row) { return std::string(row.param.name); });

// What the search found before the values went flat stays its answer: the bracket holds the
// minimizer, and x is the best point.
TEST(FlatValues, EndOnABracketThatHoldsTheMinimizer)
{
    const result r = golden_min::minimize(0.0, 6.28, counted_cosine, interpolating(0.0));
    ASSERT_EQ(r.how, ending::flat_values);
    EXPECT_LE(r.lower, M_PI);
    EXPECT_GE(r.upper, M_PI);
    EXPECT_EQ(bits_of(r.x), bits_of(r.best_x));
    EXPECT_NEAR(r.x, M_PI, 1e-12);
}

// -- objectives that stop the search ------------------------------------------------------------

// Stops with code where the value falls below 0.500001; every point and value is kept.
struct stopping_context {
    int code;
    std::vector<double> points;
    std::vector<double> values;
};

// 0.5 exactly at 1, rising on either side: the point 1 is no golden point, so the search reaches
// a value below 0.500001 only near 1.
double bowl_at_1(double x) { return 0.5 + (x - 1.0) * (x - 1.0); }

int stop_when_good_enough(double x, void* context, double* value)
{
    auto& c = *static_cast<stopping_context*>(context);
    *value = bowl_at_1(x);
    c.points.push_back(x);
    c.values.push_back(*value);
    return *value < 0.500001 ? c.code : 0;
}

TEST(StoppingObjective, KeepsTheValueItStoppedAfter)
{
    for (const method m : both_methods) {
        for (const int code : {1, 42, INT_MAX}) {
            stopping_context c{code, {}, {}};
            const golden_min_options o{2e-8, 0.0, 0, static_cast<golden_min_method>(m),
                                       0.0,  0.0, {}};
            const golden_min_result r =
                golden_min_minimize_stoppable(0.0, 3.0, stop_when_good_enough, &c, &o);
            ASSERT_FALSE(c.points.empty());
            EXPECT_EQ(r.how, GOLDEN_MIN_STOPPED);
            EXPECT_EQ(r.stop_code, code);
            EXPECT_EQ(r.evaluations, static_cast<int>(c.points.size()));
            // The stopping value is the lowest: the search stopped at the first one so low.
            EXPECT_EQ(bits_of(r.best_x), bits_of(c.points.back()));
            EXPECT_EQ(bits_of(r.best_value), bits_of(c.values.back()));
            EXPECT_LT(r.best_value, 0.500001);
            if (m == method::interpolating) {
                EXPECT_EQ(bits_of(r.x), bits_of(c.points.back()));
            }
        }
    }
}

// A negative code stops at once without a value, as every nonzero code of a checked objective
// does: the result is that of the steps before, and the code comes back.
TEST(StoppingObjective, DropsTheValueOnANegativeCode)
{
    for (const method m : both_methods) {
        for (const int code : {-1, INT_MIN}) {
            stopping_context c{code, {}, {}};
            const golden_min_options o{2e-8, 0.0, 0, static_cast<golden_min_method>(m),
                                       0.0,  0.0, {}};
            const golden_min_result r =
                golden_min_minimize_stoppable(0.0, 3.0, stop_when_good_enough, &c, &o);
            EXPECT_EQ(r.how, GOLDEN_MIN_STOPPED);
            EXPECT_EQ(r.stop_code, code);
            EXPECT_LT(r.evaluations, static_cast<int>(c.points.size()));
            EXPECT_GE(r.best_value, 0.500001);

            const int positive = code == INT_MIN ? INT_MAX : -code;
            stopping_context checked{positive, {}, {}};
            const golden_min_result from_checked =
                golden_min_minimize_checked(0.0, 3.0, stop_when_good_enough, &checked, &o);
            EXPECT_EQ(from_checked.how, GOLDEN_MIN_STOPPED);
            EXPECT_EQ(from_checked.stop_code, positive);
            EXPECT_EQ(from_checked.evaluations, r.evaluations);
            EXPECT_EQ(bits_of(from_checked.best_x), bits_of(r.best_x));
        }
    }
}

// Stopping at the very first value: golden section has no step complete, and its answer is that
// point; so is the interpolating method's.
int stop_at_once(double x, void* /*context*/, double* value)
{
    *value = x;
    return 7;
}

TEST(StoppingObjective, AtTheFirstValueGivesThatPoint)
{
    for (const method m : both_methods) {
        const golden_min_options o{2e-8, 0.0, 0, static_cast<golden_min_method>(m), 0.0, 0.0, {}};
        const golden_min_result r =
            golden_min_minimize_stoppable(0.0, 1.0, stop_at_once, nullptr, &o);
        EXPECT_EQ(r.how, GOLDEN_MIN_STOPPED);
        EXPECT_EQ(r.stop_code, 7.0);
        EXPECT_EQ(r.evaluations, 1);
        EXPECT_EQ(r.iterations, 0);
        EXPECT_EQ(bits_of(r.best_x), bits_of(0x1.8722191a02d6p-2));  // a + c (b - a)
        EXPECT_EQ(bits_of(r.x), bits_of(r.best_x));
        EXPECT_EQ(r.best_value, r.best_x);
    }
}

// Where the objective stops after a value in the middle of a step (golden section's first two
// values, or an iteration and the two ends of a stuck bracket), the values of that step so far
// are offered to the best point in turn: each replaces it where it is lower, or where it is a
// number and the best value so far NaN; the first value of all is the best point to begin with,
// NaN or not, and the first of equal values stays. The values come by call, and the best point
// is the call that gave it. On [1e9, next double], and on [1, 1] with a tolerance of 0, the
// bracket is stuck from the start: calls 8, 9 and 10 are the last step, an iteration and the ends.
struct cut_step_case {
    const char* name;
    double a, b;
    double tolerance;
    std::vector<double> values;  // the value of each call; the last call stops the search
    int best_call;               // from 1
};

void PrintTo(const cut_step_case& c, std::ostream* os) { *os << c.name; }

class StoppingObjectiveCutStep : public testing::TestWithParam<cut_step_case> {};

TEST_P(StoppingObjectiveCutStep, OffersEachOfItsValues)
{
    const cut_step_case& c = GetParam();
    struct given {
        const cut_step_case* c;
        std::vector<double> points;
    } g{&c, {}};
    const auto by_call = [](double x, void* context, double* value) {
        auto& so_far = *static_cast<given*>(context);
        so_far.points.push_back(x);
        *value = so_far.c->values.at(so_far.points.size() - 1);
        return so_far.points.size() == so_far.c->values.size() ? 3 : 0;
    };
    const golden_min_options o{c.tolerance, 0.0, 0, GOLDEN_MIN_GOLDEN_SECTION, 0.0, 0.0, {}};
    const golden_min_result r = golden_min_minimize_stoppable(c.a, c.b, by_call, &g, &o);
    ASSERT_EQ(g.points.size(), c.values.size());
    EXPECT_EQ(r.how, GOLDEN_MIN_STOPPED);
    EXPECT_EQ(r.stop_code, 3.0);
    EXPECT_EQ(r.evaluations, static_cast<int>(c.values.size()));
    const auto best = static_cast<std::size_t>(c.best_call - 1);
    EXPECT_EQ(bits_of(r.best_x), bits_of(g.points[best]));
    EXPECT_EQ(bits_of(r.best_value), bits_of(c.values[best]));
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoppingObjectiveCutStep,
    testing::Values(cut_step_case{"nan_at_the_first_call", 0.0, 1.0, 2e-8, {nan}, 1},
                    cut_step_case{"a_number_after_nan_values",
                                  1.0,
                                  1.0,
                                  0.0,
                                  {nan, nan, nan, nan, nan, nan, nan, 2.0},
                                  8},
                    cut_step_case{"equal_to_the_best_so_far",
                                  1e9,
                                  0x1.dcd6500000001p+29,
                                  2e-8,
                                  {1.0, 0.0, 0.0, 1.0, 0.0, 1.0, 0.0, 0.0},
                                  2},
                    // The same at the first end of the stuck bracket, after the iteration.
                    cut_step_case{"a_number_after_nan_values_at_an_end",
                                  1.0,
                                  1.0,
                                  0.0,
                                  {nan, nan, nan, nan, nan, nan, nan, nan, 2.0},
                                  9},
                    // Stopped at the first end of the stuck bracket, a value as low as the
                    // best so far: the earlier point stays the best.
                    cut_step_case{"an_end_equal_to_the_best_so_far",
                                  1e9,
                                  0x1.dcd6500000001p+29,
                                  2e-8,
                                  {1.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.0},
                                  2},
                    cut_step_case{"lowest_then_an_end",
                                  1e9,
                                  0x1.dcd6500000001p+29,
                                  2e-8,
                                  {1.0, 0.0, 0.0, 1.0, 0.0, 1.0, 0.0, -1.0, 1.0},
                                  8}),
    [](const testing::TestParamInfo<cut_step_case>& row) { return std::string(row.param.name); });

// A search that the objective never stops: the result of golden_min_minimize, stop_code 0.
TEST(StoppingObjective, ThatNeverStopsGivesMinimizesResult)
{
    for (const method m : both_methods) {
        stopping_context c{1, {}, {}};
        const golden_min_options o{2e-8, 0.0, 0, static_cast<golden_min_method>(m), 0.0, 0.0, {}};
        const golden_min_result r = golden_min_minimize_stoppable(2.0, 3.0, stop_when_good_enough,
                                                                  &c, &o);  // never below 1.5
        const golden_min_result plain = golden_min_minimize(
            2.0, 3.0, [](double x, void*) { return bowl_at_1(x); }, nullptr, &o);
        EXPECT_EQ(r.how, plain.how);
        EXPECT_EQ(r.stop_code, 0.0);
        EXPECT_EQ(bits_of(r.x), bits_of(plain.x));
        EXPECT_EQ(r.evaluations, plain.evaluations);
    }
}

// -- a batch too large to hold ------------------------------------------------------------------

TEST(MinimizeMany, TooLargeToHoldThrowsBadAlloc)
{
    const auto never = [](const std::size_t*, const double*, double*, std::size_t) {
        ADD_FAILURE() << "evaluated";
    };
    // Nothing is read or written where the block cannot be had: one end and one result stand
    // for the n.
    const double end = 0.0;
    result nothing{};
    for (const std::size_t n : {std::size_t{1} << (sizeof(std::size_t) * CHAR_BIT - 2),
                                std::numeric_limits<std::size_t>::max()}) {
        for (const method m : both_methods) {
            // In one block of them all: the working state of a block is what is allocated.
            EXPECT_THROW(
                golden_min::minimize_many(n, &end, &end, never, &nothing, with_method(m), n),
                std::bad_alloc)
                << n;
        }
    }
}

}  // namespace
