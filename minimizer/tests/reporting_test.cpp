// SPDX-License-Identifier: MIT
// What golden_min::minimize and golden_min::search report, against answers worked out by hand:
// which point best_x names on ties, NaNs, fresh placements and the ends of a stuck bracket; the
// edges of the relative tolerance; a search with invalid options; each accessor of a search
// against a recording objective; the names of the endings, from C++ and from C.
#include "golden_section_min.h"

#include "c_client.h"
#include "double_bits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using golden_min::ending;
using golden_min::options;
using golden_min::result;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The golden ratios as the search forms them.
const double r1 = (3.0 - std::sqrt(5.0)) * 0.5;
const double r2 = (std::sqrt(5.0) - 1.0) * 0.5;

// The point placed at the fraction r of [a, b].
double placed(double a, double b, double r) { return a + r * (b - a); }

template <class Case> std::string name_of(const testing::TestParamInfo<Case>& param_info)
{
    return param_info.param.name;
}

// Returns f(x), but for the calls (counted from 1) given their own values, and records every
// point and value.
struct scripted {
    double (*f)(double);
    std::vector<std::pair<int, double>> values_by_call;
    std::vector<double> points;
    std::vector<double> values;
    double operator()(double x)
    {
        points.push_back(x);
        double value = f(x);
        for (const auto& [call, given] : values_by_call) {
            if (call == static_cast<int>(points.size())) {
                value = given;
            }
        }
        values.push_back(value);
        return value;
    }
};

double zero(double /*x*/) { return 0.0; }
double cosine(double x) { return std::cos(x); }
double rising(double x) { return x; }
double falling(double x) { return -x; }
double distance_to_0_3(double x) { return std::fabs(x - 0.3); }
double distance_to_minus_0_3(double x) { return std::fabs(x + 0.3); }

// ---------------------------------------------------------------------------------------------
// The best point on [0, 1], every value given by call, the search stopped by the evaluation
// limit after the last of them. The points: p1 = r1 and p2 = r2; then, as each comparison keeps
// a part, the new point at r1 or r2 of the part kept. The best is the first point evaluated
// with the lowest value; a NaN never, unless every value is NaN.
struct best_case {
    const char* name;
    std::vector<double> values;
    std::size_t best_call;  // from 1
};

void PrintTo(const best_case& c, std::ostream* os) { *os << c.name; }

class BestPoint : public testing::TestWithParam<best_case> {};

// The points each script of values makes, worked out from the comparisons they decide.
std::vector<double> expected_points(const std::string& name)
{
    const double p1 = r1;
    const double p2 = r2;
    if (name == "tie_with_the_left_point_newer") {
        // 3 > 2 keeps [p1, 1]; p3 = p1 + r2 (1 - p1). 2 < 5 keeps [p1, p3]; p4 = p1 + r1 (p3 - p1),
        // which ties with p2. The tie keeps [p1, p2], and p2 leaves; p5 = p1 + r1 (p2 - p1).
        const double p3 = placed(p1, 1.0, r2);
        const double p4 = placed(p1, p3, r1);
        const double p5 = placed(p1, p2, r1);
        return {p1, p2, p3, p4, p5};
    }
    if (name == "tie_with_the_right_point_newer") {
        // 3 > 2 keeps [p1, 1]; p3 = p1 + r2 (1 - p1) ties with p2, which stays.
        return {p1, p2, placed(p1, 1.0, r2)};
    }
    if (name == "nan_first") {
        // NaN against 2 is unordered and keeps [p1, 1]; p3 = p1 + r2 (1 - p1).
        return {p1, p2, placed(p1, 1.0, r2)};
    }
    // nan_right_of_the_best: 3 > 2 keeps [p1, 1]; p3 = p1 + r2 (1 - p1) is NaN; unordered, that
    // keeps [p2, 1], and p2, the best, leaves; p4 = p2 + r2 (1 - p2).
    const double p3 = placed(p1, 1.0, r2);
    return {p1, p2, p3, placed(p2, 1.0, r2)};
}

TEST_P(BestPoint, IsTheFirstWithTheLowestValue)
{
    const best_case& c = GetParam();
    scripted f{zero, {}, {}, {}};
    for (std::size_t i = 0; i < c.values.size(); ++i) {
        f.values_by_call.emplace_back(static_cast<int>(i + 1), c.values[i]);
    }
    options limited;
    limited.max_evaluations = static_cast<int>(c.values.size());
    const result r = golden_min::minimize(0.0, 1.0, f, limited);
    ASSERT_EQ(r.how, ending::evaluation_limit);
    ASSERT_EQ(bits_of(f.points), bits_of(expected_points(c.name)));
    EXPECT_EQ(bits_of(r.best_x), bits_of(f.points[c.best_call - 1]));
    EXPECT_EQ(bits_of(r.best_value), bits_of(c.values[c.best_call - 1]));

    // The same from a search stepped by hand.
    scripted again{zero, f.values_by_call, {}, {}};
    golden_min::search steps(0.0, 1.0, again, limited);
    while (steps.step()) {
    }
    EXPECT_EQ(bits_of(steps.outcome().best_x), bits_of(r.best_x));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BestPoint,
    testing::Values(best_case{"tie_with_the_left_point_newer", {3.0, 2.0, 5.0, 2.0, 2.0}, 2},
                    best_case{"tie_with_the_right_point_newer", {3.0, 2.0, 2.0}, 2},
                    best_case{"nan_first", {nan, 2.0, 3.0}, 2},
                    best_case{"nan_right_of_the_best", {3.0, 2.0, nan, 5.0}, 2}),
    name_of<best_case>);

// ---------------------------------------------------------------------------------------------
// Points placed afresh. On -1e20 to 1e20 the carried point drifts out of order once: around 0.3
// the comparison before keeps the right part (calls 105 and 106 place both points afresh), around
// -0.3 the left part (calls 107 and 108). The two placed points lie at r1 and r2 of the bracket
// they are placed in; the calls of the placement, and the one after it, are given values below.
struct fresh_case {
    const char* name;
    double (*f)(double);
    int first_placed_call;
    double carried;  // the inner point kept by the comparison before, the best point until then
    double first_value, second_value, next_value;  // at the two placed points and the call after
    int best_call;                                 // 0: the carried point
};

void PrintTo(const fresh_case& c, std::ostream* os) { *os << c.name; }

class FreshPlacement : public testing::TestWithParam<fresh_case> {};

TEST_P(FreshPlacement, KeepsTheBestOfTheCarriedAndThePlacedPoints)
{
    const fresh_case& c = GetParam();
    const int k = c.first_placed_call;
    scripted f{c.f, {{k, c.first_value}, {k + 1, c.second_value}, {k + 2, c.next_value}}, {}, {}};
    // Stopped just after the placement, or one iteration later where the next value matters.
    options limited;
    limited.max_evaluations = std::isnan(c.next_value) ? k + 1 : k + 2;
    const result r = golden_min::minimize(-1e20, 1e20, f, limited);
    ASSERT_EQ(r.evaluations, limited.max_evaluations);

    const auto first = static_cast<std::size_t>(k - 1);
    if (std::isnan(c.next_value)) {
        // The bracket is the one the points were placed in.
        EXPECT_EQ(bits_of(f.points[first]), bits_of(placed(r.lower, r.upper, r1)));
        EXPECT_EQ(bits_of(f.points[first + 1]), bits_of(placed(r.lower, r.upper, r2)));
    }
    ASSERT_NE(std::find(f.points.begin(), f.points.begin() + k - 1, c.carried),
              f.points.begin() + k - 1);
    const double best =
        c.best_call == 0 ? c.carried : f.points[static_cast<std::size_t>(c.best_call - 1)];
    EXPECT_EQ(bits_of(r.best_x), bits_of(best));
    const double best_value =
        c.best_call == 0 ? c.f(c.carried) : f.values[static_cast<std::size_t>(c.best_call - 1)];
    EXPECT_EQ(bits_of(r.best_value), bits_of(best_value));
}

constexpr double worse = 1e30;

INSTANTIATE_TEST_SUITE_P(
    Table, FreshPlacement,
    testing::Values(
        // Both placed points worse: the carried point, which left the inner points, is the best.
        fresh_case{"carried_after_a_right_step", distance_to_0_3, 105, 0x1.29d3271eecefp-2, worse,
                   worse, nan, 0},
        fresh_case{"carried_after_a_left_step", distance_to_minus_0_3, 107, -0x1.345cc1d4f70cp-2,
                   worse, worse, nan, 0},
        // The placed points tie below everything: the first of them.
        fresh_case{"placed_points_tie", distance_to_0_3, 105, 0x1.29d3271eecefp-2, -1.0, -1.0, nan,
                   105},
        // The second placed point NaN: unordered, the comparison after keeps the right part, and
        // the first placed point, the best, leaves the inner points.
        fresh_case{"second_placed_point_nan", distance_to_0_3, 105, 0x1.29d3271eecefp-2, -1.0, nan,
                   worse, 105}),
    name_of<fresh_case>);

// ---------------------------------------------------------------------------------------------
// An iteration that would place its points afresh is not begun with one evaluation left, and
// a tie decides which part it keeps, so which iteration that is. With the distance to 0.3 in
// whole steps of q (coarse, so that values tie), on -w to w, the comparison after the given
// number of evaluations is a tie, and the left part it keeps puts the points out of order.
struct tie_limit_case {
    const char* name;
    double w;
    double q;
    int evaluations_before;
};

void PrintTo(const tie_limit_case& c, std::ostream* os) { *os << c.name; }

class TieBeforeAFreshPlacement : public testing::TestWithParam<tie_limit_case> {};

thread_local double step_of_distance = 1.0;
double coarse_distance_to_0_3(double x)
{
    return std::floor(std::fabs(x - 0.3) / step_of_distance);
}

TEST_P(TieBeforeAFreshPlacement, IsNotBegunWithOneEvaluationLeft)
{
    const tie_limit_case& c = GetParam();
    step_of_distance = c.q;
    golden_min::search steps(-c.w, c.w, coarse_distance_to_0_3);
    while (steps.evaluations() < c.evaluations_before) {
        ASSERT_TRUE(steps.step());
    }
    ASSERT_EQ(steps.evaluations(), c.evaluations_before);
    ASSERT_EQ(steps.f1(), steps.f2());
    const double a = steps.lower();
    const double carried = steps.x1();
    steps.step();
    ASSERT_EQ(steps.evaluations(), c.evaluations_before + 2);  // placed afresh
    EXPECT_EQ(steps.lower(), a);                               // in the left part
    EXPECT_LE(carried, steps.upper());

    for (const int left : {1, 2}) {
        options limited;
        limited.max_evaluations = c.evaluations_before + left;
        const result r = golden_min::minimize(-c.w, c.w, coarse_distance_to_0_3, limited);
        EXPECT_EQ(r.evaluations, left == 1 ? c.evaluations_before : c.evaluations_before + 2);
        if (left == 1) {
            EXPECT_EQ(r.how, ending::evaluation_limit);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TieBeforeAFreshPlacement,
                         testing::Values(tie_limit_case{"w_1e18_q_10", 1e18, 10.0, 106},
                                         tie_limit_case{"w_1e18_q_100", 1e18, 100.0, 126},
                                         tie_limit_case{"w_1e18_q_1000", 1e18, 1000.0, 108},
                                         tie_limit_case{"w_1e20_q_1", 1e20, 1.0, 110}),
                         name_of<tie_limit_case>);

// ---------------------------------------------------------------------------------------------
// The ends of a stuck bracket, evaluated afresh in the last two calls: given there a value below
// all others, that end is the best point and the result.
struct stuck_case {
    const char* name;
    double a, b;
    double (*f)(double);
    int evaluations;
    bool upper;  // the end given the lowest value
};

void PrintTo(const stuck_case& c, std::ostream* os) { *os << c.name; }

class StuckEnds : public testing::TestWithParam<stuck_case> {};

TEST_P(StuckEnds, AreOfferedAsBestPoints)
{
    const stuck_case& c = GetParam();
    const int end_call = c.upper ? c.evaluations : c.evaluations - 1;
    scripted f{c.f, {{end_call, -5.0}}, {}, {}};
    const result r = golden_min::minimize(c.a, c.b, f);
    ASSERT_EQ(r.how, ending::resolution_limit);
    ASSERT_EQ(r.evaluations, c.evaluations);
    // The last two calls evaluate the lower end, then the upper one.
    ASSERT_EQ(bits_of(f.points[static_cast<std::size_t>(c.evaluations - 2)]), bits_of(r.lower));
    ASSERT_EQ(bits_of(f.points[static_cast<std::size_t>(c.evaluations - 1)]), bits_of(r.upper));
    const double end = c.upper ? r.upper : r.lower;
    EXPECT_EQ(bits_of(r.best_x), bits_of(end));
    EXPECT_EQ(r.best_value, -5.0);
    EXPECT_EQ(bits_of(r.x), bits_of(end));
}

INSTANTIATE_TEST_SUITE_P(
    Table, StuckEnds,
    testing::Values(stuck_case{"lower_end_near_1e9", 1e9, 1000000010.0, cosine, 48, false},
                    stuck_case{"upper_end_near_1e9", 1e9, 1000000010.0, cosine, 48, true}),
    name_of<stuck_case>);

// ---------------------------------------------------------------------------------------------
// The relative tolerance's edges. While the bracket holds 0 (an end at 0 included) the bound is
// the absolute part alone; otherwise absolute + relative * min(|a|, |b|); and the search goes on
// at a width equal to the bound.
struct edge_case {
    const char* name;
    double a, b;
    double (*f)(double);
    options o;
    int evaluations;
};

void PrintTo(const edge_case& c, std::ostream* os) { *os << c.name; }

class RelativeToleranceEdge : public testing::TestWithParam<edge_case> {};

TEST_P(RelativeToleranceEdge, EndsAfterTheCountWorkedOut)
{
    const edge_case& c = GetParam();
    const result r = golden_min::minimize(c.a, c.b, c.f, c.o);
    EXPECT_EQ(r.how, ending::tolerance_reached);
    EXPECT_EQ(r.evaluations, c.evaluations);
    EXPECT_EQ(r.iterations, c.evaluations - 2);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RelativeToleranceEdge,
    testing::Values(
        // An end stays at 0, so the bound stays 2e-8 for an infinite relative tolerance: the
        // width r2^n falls below 2e-8 at n = 37 (r2^36 = 2.9e-8, r2^37 = 1.8e-8).
        edge_case{"lower_end_at_zero", 0.0, 1.0, rising, {2e-8, inf, 0}, 39},
        edge_case{"upper_end_at_zero", -1.0, 0.0, falling, {2e-8, inf, 0}, 39},
        // Width 1 against a bound of 1: one iteration, to a width of r2.
        edge_case{"holding_zero_at_the_bound", 0.0, 1.0, rising, {1.0, 0.5, 0}, 3},
        edge_case{"off_zero_at_the_bound", 1.0, 2.0, rising, {0.0, 1.0, 0}, 3},
        // The smaller end sets the bound: 0.25 * 1 against a width of 1, then r2, r2^2, r2^3
        // (0.236): three iterations.
        edge_case{"smaller_end_sets_the_bound", 1.0, 2.0, rising, {0.0, 0.25, 0}, 5}),
    name_of<edge_case>);

// ---------------------------------------------------------------------------------------------
// A search with invalid options evaluates nothing and says so through every accessor.
TEST(SearchWithInvalidOptions, ReportsNothingEvaluated)
{
    for (const options& o : {options{-1.0, 0.0, 0}, options{2e-8, nan, 0}, options{2e-8, 0.0, 1}}) {
        int calls = 0;
        const auto counted = [&calls](double x) {
            ++calls;
            return x;
        };
        golden_min::search steps(0.0, 1.0, counted, o);
        EXPECT_EQ(steps.evaluations(), 0);
        EXPECT_EQ(steps.iterations(), 0);
        EXPECT_TRUE(steps.ended());
        for (const double field :
             {steps.lower(), steps.upper(), steps.x1(), steps.x2(), steps.f1(), steps.f2()}) {
            EXPECT_TRUE(std::isnan(field));
        }
        const result r = steps.outcome();
        EXPECT_EQ(r.how, ending::invalid_options);
        EXPECT_EQ(r.evaluations, 0);
        EXPECT_EQ(r.iterations, 0);
        for (const double field : {r.x, r.lower, r.upper, r.best_x, r.best_value}) {
            EXPECT_TRUE(std::isnan(field));
        }
        EXPECT_FALSE(steps.step());
        EXPECT_EQ(steps.evaluations(), 0);
        EXPECT_EQ(calls, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Ends that are not searched (an infinite end) evaluate nothing, by either method, and every
// count says 0. Reversed ends are not searched by the interpolating method; x is still their
// midpoint (a + b) / 2, which for 3 and -1 least subnormals is one least subnormal (the halves
// would round to 2 and -0 of them, and sum to 2).
TEST(SearchOverEndsNotSearched, CountsNothing)
{
    options interpolating;
    interpolating.method = golden_min::method::interpolating;
    for (const options& o : {options{}, interpolating}) {
        int calls = 0;
        const auto counted = [&calls](double x) {
            ++calls;
            return x;
        };
        golden_min::search steps(0.0, inf, counted, o);
        EXPECT_EQ(steps.evaluations(), 0);
        EXPECT_EQ(steps.iterations(), 0);
        EXPECT_TRUE(steps.ended());
        EXPECT_FALSE(steps.step());
        EXPECT_EQ(calls, 0);
        const result r = steps.outcome();
        EXPECT_EQ(r.how, ending::not_a_bracket);
        EXPECT_EQ(r.evaluations, 0);
        EXPECT_EQ(r.iterations, 0);
    }
    const double least = std::numeric_limits<double>::denorm_min();
    const result r = golden_min::minimize(3.0 * least, -least, rising, interpolating);
    EXPECT_EQ(r.how, ending::not_a_bracket);
    EXPECT_EQ(bits_of(r.x), bits_of(least));
}

// The interpolating method's search: one evaluation to start, then one a step, so that
// iterations() is evaluations() - 1 after each step.
TEST(InterpolatingSearch, CountsOneIterationAStep)
{
    options o;
    o.method = golden_min::method::interpolating;
    golden_min::search steps(0.0, 6.28, cosine, o);
    EXPECT_EQ(steps.evaluations(), 1);
    EXPECT_EQ(steps.iterations(), 0);
    int made = 0;
    while (steps.step()) {
        ++made;
        EXPECT_EQ(steps.evaluations(), made + 1);
        EXPECT_EQ(steps.iterations(), made);
    }
    EXPECT_GT(made, 3);
    EXPECT_EQ(steps.iterations(), steps.evaluations() - 1);
    EXPECT_EQ(steps.outcome().iterations, steps.iterations());
}

// ---------------------------------------------------------------------------------------------
// Each accessor of a search, step by step, against what a recording objective saw: the inner
// points and their values, the bracket each comparison keeps, the point placed in it, and the
// counts: one iteration and one evaluation a step. cos on [0, 6.28] takes 41 iterations (43
// evaluations, as golden_section_min), the last step returning false; with a limit of 20
// evaluations, 18 iterations, and the step after them returns false without evaluating.
struct recording {
    std::vector<double> points;
    std::vector<double> values;
    double operator()(double x)
    {
        points.push_back(x);
        values.push_back(std::cos(x));
        return values.back();
    }
};

struct accessor_case {
    const char* name;
    options o;
    int steps_going_on;
    int iterations;
    ending how;
};

void PrintTo(const accessor_case& c, std::ostream* os) { *os << c.name; }

class SearchAccessors : public testing::TestWithParam<accessor_case> {};

// One step against the state before it.
void expect_step(const golden_min::search& steps, const recording& seen, double a, double b,
                 double x1, double x2, double f1, double f2)
{
    const double newest = seen.points.back();
    const double newest_value = seen.values.back();
    if (f1 <= f2) {  // the left part [a, x2]; x1 carried to the right; a new x1
        EXPECT_EQ(steps.lower(), a);
        EXPECT_EQ(steps.upper(), x2);
        EXPECT_EQ(steps.x2(), x1);
        EXPECT_EQ(bits_of(steps.f2()), bits_of(f1));
        EXPECT_EQ(bits_of(steps.x1()), bits_of(placed(a, x2, r1)));
        EXPECT_EQ(bits_of(steps.x1()), bits_of(newest));
        EXPECT_EQ(bits_of(steps.f1()), bits_of(newest_value));
    } else {  // the right part [x1, b]; x2 carried to the left; a new x2
        EXPECT_EQ(steps.lower(), x1);
        EXPECT_EQ(steps.upper(), b);
        EXPECT_EQ(steps.x1(), x2);
        EXPECT_EQ(bits_of(steps.f1()), bits_of(f2));
        EXPECT_EQ(bits_of(steps.x2()), bits_of(placed(x1, b, r2)));
        EXPECT_EQ(bits_of(steps.x2()), bits_of(newest));
        EXPECT_EQ(bits_of(steps.f2()), bits_of(newest_value));
    }
}

TEST_P(SearchAccessors, AgreeWithARecordingObjective)
{
    const accessor_case& c = GetParam();
    recording seen;
    golden_min::search steps(0.0, 6.28, seen, c.o);
    ASSERT_EQ(seen.points.size(), 2U);
    EXPECT_EQ(bits_of(steps.x1()), bits_of(placed(0.0, 6.28, r1)));
    EXPECT_EQ(bits_of(steps.x2()), bits_of(placed(0.0, 6.28, r2)));
    EXPECT_EQ(bits_of(steps.x1()), bits_of(seen.points[0]));
    EXPECT_EQ(bits_of(steps.x2()), bits_of(seen.points[1]));
    EXPECT_EQ(bits_of(steps.f1()), bits_of(seen.values[0]));
    EXPECT_EQ(bits_of(steps.f2()), bits_of(seen.values[1]));
    EXPECT_EQ(steps.lower(), 0.0);
    EXPECT_EQ(steps.upper(), 6.28);
    EXPECT_EQ(steps.evaluations(), 2);
    EXPECT_EQ(steps.iterations(), 0);
    EXPECT_FALSE(steps.ended());
    EXPECT_EQ(steps.outcome().how, ending::in_progress);

    int going_on = 0;
    bool goes_on = true;
    while (goes_on) {
        const double a = steps.lower();
        const double b = steps.upper();
        const double x1 = steps.x1();
        const double x2 = steps.x2();
        const double f1 = steps.f1();
        const double f2 = steps.f2();
        const std::size_t evaluated = seen.points.size();
        goes_on = steps.step();
        going_on += goes_on ? 1 : 0;
        EXPECT_EQ(steps.ended(), !goes_on);
        EXPECT_EQ(steps.outcome().how == ending::in_progress, goes_on);
        const int iteration = steps.iterations();
        ASSERT_EQ(seen.points.size(), static_cast<std::size_t>(iteration) + 2) << iteration;
        EXPECT_EQ(steps.evaluations(), iteration + 2);
        if (seen.points.size() == evaluated) {  // refused by the limit: nothing changed
            EXPECT_FALSE(goes_on);
            EXPECT_EQ(steps.lower(), a);
            EXPECT_EQ(steps.upper(), b);
            continue;
        }
        ASSERT_EQ(seen.points.size(), evaluated + 1);
        expect_step(steps, seen, a, b, x1, x2, f1, f2);
    }
    EXPECT_EQ(going_on, c.steps_going_on);
    EXPECT_EQ(steps.iterations(), c.iterations);
    EXPECT_EQ(steps.evaluations(), c.iterations + 2);
    const result r = steps.outcome();
    EXPECT_EQ(r.how, c.how);
    EXPECT_EQ(r.lower, steps.lower());
    EXPECT_EQ(r.upper, steps.upper());
    EXPECT_EQ(bits_of(r.x), bits_of((steps.lower() + steps.upper()) * 0.5));
    EXPECT_EQ(r.evaluations, c.iterations + 2);
    EXPECT_EQ(r.iterations, c.iterations);
    // Ended: no evaluation more.
    EXPECT_FALSE(steps.step());
    EXPECT_EQ(seen.points.size(), static_cast<std::size_t>(c.iterations) + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SearchAccessors,
    testing::Values(accessor_case{"defaults", {}, 40, 41, ending::tolerance_reached},
                    // The 18th step knows that the limit refuses the next one, and ends.
                    accessor_case{
                        "limit_of_20", {2e-8, 0.0, 20}, 17, 18, ending::evaluation_limit}),
    name_of<accessor_case>);

// ---------------------------------------------------------------------------------------------
// The names of the endings.
struct name_case {
    int how;
    const char* name;
};

const name_case ending_names[] = {
    {0, "tolerance_reached"}, {1, "resolution_limit"},
    {2, "evaluation_limit"},  {3, "not_a_bracket"},
    {4, "invalid_options"},   {5, "in_progress"},
    {6, "stopped"},           {7, "nothing_found"},
    {8, "flat_values"},       {9, "lipschitz_exceeded"},
};

TEST(EndingNames, AreTheEnumeratorsOwn)
{
    for (const name_case& c : ending_names) {
        EXPECT_STREQ(golden_min::to_string(static_cast<ending>(c.how)), c.name) << c.how;
    }
    EXPECT_STREQ(golden_min::to_string(ending::in_progress), "in_progress");
    for (const int other : {-1, 10, 100}) {
        EXPECT_STREQ(golden_min::to_string(static_cast<ending>(other)), "unknown") << other;
    }
}

// From C: the endings by the names C++ gives them; every other value is "unknown".
TEST(EndingNames, FromC)
{
    const char* names[5] = {};
    c_client_enumerator_names(names);
    for (int how = 0; how < 10; ++how) {
        if (how < 5) {
            EXPECT_STREQ(names[how], ending_names[how].name) << how;
        }
        EXPECT_STREQ(c_client_ending_name(how), ending_names[how].name) << how;
    }
    for (const int other : {-1, 10, 100}) {
        EXPECT_STREQ(c_client_ending_name(other), "unknown") << other;
    }
}

// ---------------------------------------------------------------------------------------------
// Coinciding inner points. A new point that falls on the carried one is in order while the
// bracket is no wider than 4 units in the last place of its larger end plus 5 of the least
// subnormal (points placed afresh there could coincide too); beyond that, both are placed afresh
// at one evaluation more. Within that width, where the bracket is also wider than 4 units of its
// smaller end (the spacing changes inside it, or subnormal products round coarsely), the new
// point moves to the neighbouring double instead, at no evaluation more. The evaluations after
// each step, with tolerances 0:
struct coincidence_case {
    const char* name;
    double a, b;
    double (*f)(double);
    std::vector<std::pair<int, double>> values_by_call;  // where f is not asked
    std::vector<int> evaluations_after_each_step;
};

void PrintTo(const coincidence_case& c, std::ostream* os) { *os << c.name; }

class CoincidingPoints : public testing::TestWithParam<coincidence_case> {};

TEST_P(CoincidingPoints, CostWhatTheirWidthSays)
{
    const coincidence_case& c = GetParam();
    options zero_tolerance;
    zero_tolerance.absolute_tolerance = 0.0;
    scripted f{c.f, c.values_by_call, {}, {}};
    golden_min::search steps(c.a, c.b, f, zero_tolerance);
    std::vector<int> counts;
    while (steps.step()) {
        counts.push_back(steps.evaluations());
    }
    counts.push_back(steps.evaluations());
    EXPECT_EQ(counts, c.evaluations_after_each_step);
    EXPECT_EQ(steps.outcome().how, ending::resolution_limit);
}

// The first steps by hand. With u a unit in the last place:
// - [1, 1 + 6u], rising: p1 = 1 + 2.29u -> 1 + 2u, p2 = 1 + 3.71u -> 1 + 4u. The left part
//   [1, 1 + 4u] places 1 + 1.53u -> 1 + 2u, on the carried point, 4 units wide: in order.
// - [2^-1021 - e, 2^-1021 + 18e] with e = 2^-1074 (u = 2e above 2^-1021), falling: p1 = a + 7e,
//   p2 = a + 12e (11.74e; 2^-1021 + 11e is a tie between doubles, to the even one). The right
//   part [2^-1021 + 6e, 2^-1021 + 18e] places a' + 7.42e -> a' + 7e, 2^-1021 + 13e, again a tie,
//   to 2^-1021 + 12e: on the carried point, 12e (6 units) wide, below 4u + 5e = 13e: not placed
//   afresh, but wider than 4 units of its smaller end (4e): moved to 2^-1021 + 14e.
// - [3e, 9e] among the subnormals, rising: p1 = 3e + 2.29e -> 5e, p2 = 3e + 3.71e -> 7e; the
//   left part [3e, 7e] places 3e + 1.53e -> 5e, on the carried point, 4e wide, below 4e + 5e.
// - With t = 2^-1021 and values that keep the parts left, right, left, right, right: [t - 50e,
//   t + 74e] places t - 3e and t + 28e; then t - 20e in [t - 50e, t + 28e]; t + 10e in
//   [t - 20e, t + 28e]; t - 9e in [t - 20e, t + 10e]; in [t - 9e, t + 10e], t - 9e + 12e =
//   t + 3e, a tie between doubles (2e apart above t), to the even one, t + 4e; and in
//   [t - 3e, t + 10e] the new point t - 3e + 8.03e -> t + 5e, again a tie, to t + 4e: on the
//   carried point, 13e wide, exactly 4u + 5e with u = 2e: not placed afresh, but moved to the
//   neighbouring double (13e is wider than 4 units of the smaller end, 4e).
// Each then narrows a unit at a time to a bracket of one double, cycles there for six iterations
// and ends with its two ends evaluated, one evaluation a step.
INSTANTIATE_TEST_SUITE_P(
    Table, CoincidingPoints,
    testing::Values(coincidence_case{"four_units_at_one",
                                     1.0,
                                     0x1.0000000000006p+0,
                                     rising,
                                     {},
                                     {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16}},
                    coincidence_case{"six_units_above_2_pow_minus_1021",
                                     0x1.fffffffffffffp-1022,
                                     0x1.0000000000009p-1021,
                                     falling,
                                     {},
                                     {3, 4, 5, 6, 7, 8, 9, 10, 11, 14}},
                    coincidence_case{"four_subnormals",
                                     0x3p-1074,
                                     0x9p-1074,
                                     rising,
                                     {},
                                     {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16}},
                    coincidence_case{
                        "thirteen_subnormals_across_2_pow_minus_1021",
                        0x1p-1021 - 50 * 0x1p-1074,
                        0x1p-1021 + 74 * 0x1p-1074,
                        zero,
                        {{2, 1.0}, {3, 1.0}, {4, 1.0}, {5, 1.0}, {6, -1.0}},
                        {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 21}}),
    name_of<coincidence_case>);

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// The value at x, where x is a point evaluated, from minimize, search and ask_tell alike and
// from C: the interpolating method's x always; golden section's at the resolution limit (its
// better end), and where the final bracket closed onto one point that it evaluated; elsewhere
// (the midpoint of a bracket, nothing evaluated) none.
double step_at_three_tenths(double x) { return x > 0.3 ? 1.0 : 0.0; }
double square_from_three_tenths(double x) { return (x - 0.3) * (x - 0.3); }
double to_next_after_1e9(double x) { return std::fabs(x - std::nextafter(1e9, inf)); }
double v_at_1000000001_854102(double x) { return std::fabs(x - 1000000001.854102); }
double v_at_1000000000_2401699(double x) { return std::fabs(x - 1000000000.2401699); }

struct value_case {
    const char* name;
    double a, b;
    double (*f)(double);
    options o;
    bool x_evaluated;
};

void PrintTo(const value_case& c, std::ostream* os) { *os << c.name; }

class ValueAtX : public testing::TestWithParam<value_case> {};

TEST_P(ValueAtX, IsFOfXWhereXWasEvaluated)
{
    const value_case& c = GetParam();
    const result r = golden_min::minimize(c.a, c.b, c.f, c.o);
    EXPECT_EQ(r.x_evaluated, c.x_evaluated ? 1 : 0);
    if (c.x_evaluated) {
        EXPECT_EQ(bits_of(r.value), bits_of(c.f(r.x)));
    } else {
        EXPECT_TRUE(std::isnan(r.value));
    }
    EXPECT_EQ(r.certified, 0);
    EXPECT_TRUE(std::isnan(r.certified_gap));

    golden_min::search steps(c.a, c.b, c.f, c.o);
    while (steps.step()) {
    }
    golden_min::ask_tell asking(c.a, c.b, c.o);
    while (!asking.ended()) {
        const double x = asking.ask();
        asking.tell(c.f(x));
    }
    golden_min_options in_c = golden_min_default_options();
    in_c.absolute_tolerance = c.o.absolute_tolerance;
    in_c.relative_tolerance = c.o.relative_tolerance;
    in_c.max_evaluations = c.o.max_evaluations;
    in_c.method = c.o.method == golden_min::method::interpolating ? GOLDEN_MIN_INTERPOLATING
                                                                  : GOLDEN_MIN_GOLDEN_SECTION;
    const auto through_context = [](double x, void* f) {
        return (*static_cast<double (**)(double)>(f))(x);
    };
    double (*f)(double) = c.f;
    const golden_min_result from_c = golden_min_minimize(c.a, c.b, through_context, &f, &in_c);
    for (const result& other : {steps.outcome(), asking.outcome()}) {
        EXPECT_EQ(other.x_evaluated, r.x_evaluated);
        EXPECT_EQ(bits_of(other.value), bits_of(r.value));
    }
    EXPECT_EQ(from_c.x_evaluated, r.x_evaluated);
    EXPECT_EQ(bits_of(from_c.value), bits_of(r.value));
}

constexpr options interpolating{2e-8, 0.0, 0, golden_min::method::interpolating, {}};

INSTANTIATE_TEST_SUITE_P(
    Table, ValueAtX,
    testing::Values(
        value_case{"interpolating", 0.0, 1.0, square_from_three_tenths, interpolating, true},
        value_case{"interpolating_limited", 0.0, 1.0, square_from_three_tenths,
                   options{2e-8, 0.0, 3, golden_min::method::interpolating, 0.0, 0.0, {}}, true},
        value_case{"golden_midpoint", 0.0, 1.0, square_from_three_tenths, {}, false},
        value_case{"golden_limited", 0.0, 1.0, square_from_three_tenths, {2e-8, 0.0, 5}, false},
        // The ends of a stuck bracket, one double apart: x its better end.
        value_case{"golden_stuck", 1e9, std::nextafter(1e9, inf), to_next_after_1e9, {}, true},
        // Doubles 1.2e-7 apart: the bracket closes on 1e9, one of its inner points.
        value_case{"golden_closed_on_a_point", 1e9, 1e9 + 10.0, step_at_three_tenths, {}, true},
        // Brackets a few doubles wide whose midpoint is x1 and not x2, and x2 and not x1.
        value_case{"golden_midpoint_on_x1",
                   1e9,
                   1000000002.11,
                   v_at_1000000001_854102,
                   {4e-7, 0.0, 0},
                   true},
        value_case{"golden_midpoint_on_x2",
                   1e9,
                   1000000002.85,
                   v_at_1000000000_2401699,
                   {6e-7, 0.0, 0},
                   true},
        value_case{"not_a_bracket", 0.0, inf, square_from_three_tenths, {}, false},
        value_case{"interpolating_reversed", 1.0, 0.0, square_from_three_tenths, interpolating,
                   false},
        value_case{"invalid_options", 0.0, 1.0, square_from_three_tenths, {-1.0, 0.0, 0}, false}),
    name_of<value_case>);

// Whether options are valid, asked without a search, in C++ and C.
TEST(ValidOptions, AreThoseASearchAccepts)
{
    struct validity_case {
        options o;
        bool valid;
    };
    options reserved_set;
    reserved_set.reserved[1] = 1.0;
    options unknown_method;
    unknown_method.method = static_cast<golden_min::method>(3);
    for (const validity_case& c :
         {validity_case{{}, true}, validity_case{{0.0, 0.0, 0}, true},
          validity_case{{inf, inf, 2}, true}, validity_case{{-1e-300, 0.0, 0}, false},
          validity_case{{2e-8, -0.5, 0}, false}, validity_case{{nan, 0.0, 0}, false},
          validity_case{{2e-8, nan, 0}, false}, validity_case{{2e-8, 0.0, 1}, false},
          validity_case{{2e-8, 0.0, -1}, false}, validity_case{reserved_set, false},
          validity_case{unknown_method, false}}) {
        EXPECT_EQ(golden_min::valid(c.o), c.valid);
        const bool searched = golden_min::minimize(0.0, 1.0, square_from_three_tenths, c.o).how !=
                              ending::invalid_options;
        EXPECT_EQ(searched, c.valid);
        golden_min_options in_c = golden_min_default_options();
        in_c.absolute_tolerance = c.o.absolute_tolerance;
        in_c.relative_tolerance = c.o.relative_tolerance;
        in_c.max_evaluations = c.o.max_evaluations;
        in_c.lipschitz = c.o.lipschitz;
        in_c.reliability = c.o.reliability;
        in_c.reserved[0] = c.o.reserved[0];
        in_c.reserved[1] = c.o.reserved[1];
        const int method = static_cast<int>(c.o.method);
        std::memcpy(&in_c.method, &method, sizeof method);
        EXPECT_EQ(golden_min_options_valid(&in_c), c.valid ? 1 : 0);
    }
    EXPECT_EQ(golden_min_options_valid(nullptr), 1);
}

}  // namespace
