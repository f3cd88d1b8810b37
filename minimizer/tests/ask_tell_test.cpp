// SPDX-License-Identifier: MIT
// golden_min::ask_tell and golden_min::minimize_many against golden_min::minimize: for the same
// values, the same points in the same order and the same result, bit for bit; and what telling
// out of turn does.
#include "golden_section_min.h"

#include "c_steps_client.h"
#include "double_bits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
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

double cosine(double x) { return std::cos(x); }
double to_three_tenths(double x) { return std::fabs(x - 0.3); }
double to_1e9_and_next(double x) { return std::fabs(x - std::nextafter(1e9, inf)); }
double constant(double /*x*/) { return 1.0; }
double not_a_number(double /*x*/) { return nan; }
double nan_right_of_half(double x) { return x > 0.5 ? nan : (x - 0.25) * (x - 0.25); }

struct ask_case {
    const char* name;
    double a;
    double b;
    double (*f)(double);
    options settings;
};

void PrintTo(const ask_case& c, std::ostream* os) { *os << c.name; }

struct recorded {
    double (*f)(double);
    std::vector<double> points;
    double operator()(double x)
    {
        points.push_back(x);
        return f(x);
    }
};

options with_method(options o, golden_min::method m)
{
    o.method = m;
    return o;
}

class AskTell : public testing::TestWithParam<ask_case> {};

TEST_P(AskTell, AsksForMinimizesPointsAndGivesItsResult)
{
    for (const golden_min::method m :
         {golden_min::method::golden_section, golden_min::method::interpolating}) {
        SCOPED_TRACE(m == golden_min::method::golden_section ? "golden section" : "interpolating");
        const ask_case& c = GetParam();
        const options o = with_method(c.settings, m);
        recorded f{c.f, {}};
        const result expected = golden_min::minimize(c.a, c.b, f, o);

        golden_min::ask_tell s(c.a, c.b, o);
        std::vector<double> asked;
        while (!s.ended()) {
            ASSERT_LT(asked.size(), f.points.size()) << "asks for more points than minimize";
            const double x = s.ask();
            asked.push_back(x);
            EXPECT_EQ(s.outcome().how, ending::in_progress);
            ASSERT_TRUE(s.tell(c.f(x)));
        }
        EXPECT_EQ(bits_of(asked), bits_of(f.points));
        EXPECT_EQ(bits_of_result(s.outcome()), bits_of_result(expected));
    }
}

constexpr options defaults{};

INSTANTIATE_TEST_SUITE_P(
    Table, AskTell,
    testing::Values(
        ask_case{"cos_0_to_6_28", 0.0, 6.28, cosine, defaults},
        ask_case{"wide_around_zero", -1e20, 1e20, to_three_tenths, defaults},
        ask_case{"stuck_at_1e9", 1e9, std::nextafter(1e9, inf), to_1e9_and_next, defaults},
        ask_case{"cos_1e9_to_1000000010", 1e9, 1000000010.0, cosine, defaults},
        ask_case{"both_tolerances_zero", 0.0, 1.0, to_three_tenths, options{0.0, 0.0, 0}},
        ask_case{"relative_tolerance", 1.0, 1e6, to_three_tenths, options{0.0, 1e-9, 0}},
        ask_case{"limit_of_two", 0.0, 6.28, cosine, options{2e-8, 0.0, 2}},
        ask_case{"limit_of_three", 0.0, 6.28, cosine, options{2e-8, 0.0, 3}},
        ask_case{"limit_of_twenty", 0.0, 6.28, cosine, options{2e-8, 0.0, 20}},
        ask_case{"reversed", 5.0, 1.0, cosine, defaults},
        ask_case{"equal_ends", 2.0, 2.0, cosine, defaults},
        ask_case{"nan_end", nan, 1.0, cosine, defaults},
        ask_case{"infinite_upper_end", 0.0, inf, cosine, defaults},
        ask_case{"ties_everywhere", 0.0, 1.0, constant, defaults},
        ask_case{"nan_everywhere", 0.0, 1.0, not_a_number, defaults},
        ask_case{"nan_on_the_right", 0.0, 1.0, nan_right_of_half, defaults}),
    [](const testing::TestParamInfo<ask_case>& param) { return std::string(param.param.name); });

TEST(AskTell, InvalidOptionsAskForNothing)
{
    golden_min::ask_tell s(0.0, 1.0, options{-1.0, 0.0, 0});
    EXPECT_TRUE(s.ended());
    EXPECT_TRUE(std::isnan(s.ask()));
    EXPECT_FALSE(s.tell(1.0));
    const result r = s.outcome();
    EXPECT_EQ(r.how, ending::invalid_options);
    EXPECT_EQ(r.evaluations, 0);
    EXPECT_TRUE(std::isnan(r.x));
}

// Invalid options ask for nothing with either method: the interpolating method's search, which
// would ask for its first point at once, is never begun. Through the C interface's checked
// search the objective is never called.
TEST(AskTell, InvalidOptionsAskForNothingWithEitherMethod)
{
    struct invalid_options_case {
        const char* name;
        options settings;
    };
    const invalid_options_case cases[] = {
        {"negative_absolute", options{-1e-9, 0.0, 0}}, {"nan_absolute", options{nan, 0.0, 0}},
        {"negative_relative", options{2e-8, -1.0, 0}}, {"nan_relative", options{2e-8, nan, 0}},
        {"one_evaluation", options{2e-8, 0.0, 1}},     {"negative_limit", options{2e-8, 0.0, -1}}};
    for (const golden_min::method m :
         {golden_min::method::golden_section, golden_min::method::interpolating}) {
        for (const invalid_options_case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (m == golden_min::method::golden_section
                                                    ? ", golden section"
                                                    : ", interpolating"));
            const options o = with_method(c.settings, m);
            golden_min::ask_tell s(0.0, 1.0, o);
            EXPECT_TRUE(s.ended());
            EXPECT_TRUE(std::isnan(s.ask()));
            EXPECT_FALSE(s.tell(1.0));
            const result r = s.outcome();
            EXPECT_EQ(r.how, ending::invalid_options);
            EXPECT_EQ(r.evaluations, 0);
            EXPECT_EQ(r.iterations, 0);
            for (const double field : {r.x, r.lower, r.upper, r.best_x, r.best_value}) {
                EXPECT_TRUE(std::isnan(field));
            }

            int calls = -1;
            const c_client_result from_c = c_steps_checked_cosine_with(
                0.0, 1.0,
                c_steps_settings{o.absolute_tolerance, o.relative_tolerance, o.max_evaluations,
                                 static_cast<int>(m)},
                0, 1, &calls);
            EXPECT_EQ(calls, 0);
            EXPECT_EQ(from_c.how, static_cast<int>(ending::invalid_options));
            EXPECT_EQ(from_c.evaluations, 0);
            EXPECT_TRUE(std::isnan(from_c.x));
        }
    }
}

// Told out of turn, the search changes nothing and says so; it then goes on as minimize does.
TEST(AskTell, TellingOutOfTurnChangesNothing)
{
    recorded f{cosine, {}};
    const result expected = golden_min::minimize(0.0, 6.28, f);

    golden_min::ask_tell s(0.0, 6.28);
    EXPECT_FALSE(s.tell(0.5));  // before any ask
    EXPECT_EQ(s.outcome().how, ending::in_progress);
    EXPECT_EQ(s.outcome().evaluations, 0);
    const double first = s.ask();
    EXPECT_EQ(bits_of(s.ask()), bits_of(first));  // the same point until told
    EXPECT_TRUE(s.tell(std::cos(first)));
    EXPECT_FALSE(s.tell(std::cos(first)));  // twice for one ask
    std::vector<double> asked{first};
    while (!s.ended()) {
        const double x = s.ask();
        asked.push_back(x);
        s.tell(std::cos(x));
    }
    EXPECT_EQ(bits_of(asked), bits_of(f.points));
    const std::vector<std::uint64_t> final_result = bits_of_result(s.outcome());
    EXPECT_EQ(final_result, bits_of_result(expected));
    EXPECT_TRUE(std::isnan(s.ask()));  // after the end
    EXPECT_FALSE(s.tell(0.0));
    EXPECT_EQ(bits_of_result(s.outcome()), final_result);
}

// Between values, the outcome is that of the steps completed: golden_min::search's after as
// many evaluations, and before the first values (two for golden section, one for the
// interpolating method) nothing evaluated, the bracket the ends given.
TEST(AskTell, OutcomeIsThatOfTheStepsCompleted)
{
    for (const golden_min::method m :
         {golden_min::method::golden_section, golden_min::method::interpolating}) {
        SCOPED_TRACE(m == golden_min::method::golden_section ? "golden section" : "interpolating");
        const options o = with_method(defaults, m);
        const int first_values = m == golden_min::method::golden_section ? 2 : 1;
        golden_min::search steps(0.0, 6.28, cosine, o);
        golden_min::ask_tell s(0.0, 6.28, o);
        for (int told = 0; !s.ended(); ++told) {
            const result so_far = s.outcome();
            if (told < first_values) {
                EXPECT_TRUE(std::isnan(so_far.x));
                EXPECT_TRUE(std::isnan(so_far.best_x));
                EXPECT_EQ(so_far.evaluations, 0);
                EXPECT_EQ(so_far.lower, 0.0);
                EXPECT_EQ(so_far.upper, 6.28);
                EXPECT_EQ(so_far.how, ending::in_progress);
            } else {
                ASSERT_EQ(so_far.evaluations, told);
                EXPECT_EQ(bits_of_result(so_far), bits_of_result(steps.outcome()));
                steps.step();
            }
            s.tell(std::cos(s.ask()));
        }
        EXPECT_TRUE(steps.ended());
        EXPECT_EQ(bits_of_result(s.outcome()), bits_of_result(steps.outcome()));
    }
}

// A copy goes on on its own, with the same points as the original.
TEST(AskTell, ACopyGoesOnOnItsOwn)
{
    golden_min::ask_tell original(0.0, 6.28);
    for (int i = 0; i < 10; ++i) {
        const double x = original.ask();
        original.tell(std::cos(x));
    }
    golden_min::ask_tell copy = original;
    while (!original.ended()) {
        const double x = original.ask();
        ASSERT_EQ(bits_of(copy.ask()), bits_of(x));
        original.tell(std::cos(x));
        copy.tell(std::cos(x));
    }
    EXPECT_TRUE(copy.ended());
    EXPECT_EQ(bits_of_result(copy.outcome()), bits_of_result(original.outcome()));
}

// Many problems: |x - p_i| on intervals of every kind, each result the single search's, the
// objective called once a round for the problems still searching, in rising order.
TEST(MinimizeMany, GivesEachProblemItsSingleSearchsResult)
{
    const std::vector<double> lower{
        0.0, -1e20, 5.0, 1e9, 0.0, nan, -3.0, 2.0, -0x1.0000000000009p+26};
    const std::vector<double> upper{6.28, 1e20, 1.0, 1000000010.0,          1.0,
                                    1.0,  3.0,  2.0, -0x1.ffffffffffffep+25};
    const std::size_t n = lower.size();
    std::vector<double> centre(n);
    for (std::size_t i = 0; i < n; ++i) {
        centre[i] =
            0.1 * static_cast<double>(i) + (std::isfinite(upper[i]) ? upper[i] : 0.0) * 0.25;
    }
    for (const options o : {defaults, options{0.0, 0.0, 0}, options{2e-8, 0.0, 17},
                            with_method(defaults, golden_min::method::interpolating)}) {
        std::vector<result> singles(n);
        for (std::size_t i = 0; i < n; ++i) {
            const double p = centre[i];
            singles[i] = golden_min::minimize(
                lower[i], upper[i], [p](double x) { return std::fabs(x - p); }, o);
        }
        // Blocks of the default size (all nine in one), of one, of two and of four problems.
        for (const std::size_t block :
             {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{4}}) {
            SCOPED_TRACE(testing::Message() << "blocks of " << block);
            const std::size_t size = block == 0 ? n : block;
            std::vector<result> results(n);
            std::size_t rounds = 0;
            std::size_t previous_first = 0;
            std::size_t previous_count = n + 1;
            golden_min::minimize_many(
                n, lower.data(), upper.data(),
                [&](const std::size_t* indices, const double* points, double* values,
                    std::size_t count) {
                    ++rounds;
                    ASSERT_GT(count, 0U);
                    // The problems of one block, fewer or as many as in the round before
                    // within the block.
                    const std::size_t first = indices[0] / size * size;
                    EXPECT_GE(first, previous_first);
                    EXPECT_TRUE(first != previous_first || count <= previous_count);
                    previous_first = first;
                    previous_count = count;
                    for (std::size_t j = 0; j < count; ++j) {
                        EXPECT_TRUE(j == 0 || indices[j - 1] < indices[j]);
                        EXPECT_LT(indices[j], first + size);
                        values[j] = std::fabs(points[j] - centre[indices[j]]);
                    }
                },
                results.data(), o, block);
            std::size_t all_rounds = 0;
            for (std::size_t first = 0; first < n; first += size) {
                int longest = 0;
                for (std::size_t i = first; i < std::min(n, first + size); ++i) {
                    EXPECT_EQ(bits_of_result(results[i]), bits_of_result(singles[i]))
                        << "problem " << i;
                    // Problems that end at once are in no round.
                    longest = std::max(longest, singles[i].evaluations);
                }
                all_rounds += static_cast<std::size_t>(longest);
            }
            // One round for each evaluation of the longest search of each block.
            EXPECT_EQ(rounds, all_rounds);
        }
    }
}

// Golden section's batch steps its problems in vector lanes, the rarer steps too (a tie or a NaN
// value, beside a finite one too; the last steps, whose width bound is relative or not, with
// brackets that hold 0 or not), and by each problem's own step where they cannot: at the first
// two points, values that change from call to call, a point out of order on an interval with
// ends far larger than its minimum, a width that overflowed, the evaluation limit, the end and
// the stuck bracket. Every problem of a batch (whole vectors and a few more, in
// blocks of the default size and of five to seven, whose planes end in a group of one to three)
// asks for the same points in the same order as its single search, and ends with the same
// result, bit for bit.
struct lane_problem {
    int kind;
    double centre;
    int calls;
    double operator()(double x)
    {
        const double s = (x - centre) * (x - centre);
        ++calls;
        switch (kind) {
        case 0: return s;
        case 1: return std::floor(std::fabs(x - centre) * 16.0);  // flat steps: ties
        case 2: return x > centre + 0.1 ? nan : s;                // NaN to the right
        case 3:                                                   // +infinity to the left
            if (x < centre - 0.2) {
                return inf;
            }
            return s;
        case 4: return 1.0;                            // all ties
        case 5: return -x;                             // falls to the upper end
        case 6: return calls % 3 == 0 ? s + 1e-3 : s;  // values change from call to call
        case 7: return calls % 5 == 0 ? nan : s;       // a NaN now and then
        default: return std::fabs(x);                  // least at 0, in the last brackets
        }
    }
};

TEST(MinimizeMany, LanesTakeEveryTurnOfASingleSearch)
{
    constexpr int kinds = 9;
    const std::vector<std::pair<double, double>> intervals{
        {0.0, 1.0},
        {-1e20, 1e20},
        {1e9, 1000000010.0},
        {-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()},
        {0x1p-1060, 0x1p-1050},
        {1.0, 0.0},
        {-3.0, 3.0}};
    const std::size_t n = kinds * intervals.size();
    std::vector<double> lower(n);
    std::vector<double> upper(n);
    std::vector<lane_problem> problems(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& [a, b] = intervals[i / kinds];
        lower[i] = a;
        upper[i] = b;
        const double centre = std::isfinite(a + (b - a) * 0.3) ? a + (b - a) * 0.3 : 0.3;
        problems[i] = {static_cast<int>(i % kinds), centre + 0.01 * static_cast<double>(i), 0};
    }
    for (const options o : {defaults, options{0.0, 0.0, 0}, options{2e-8, 0.0, 7},
                            options{2e-8, 0.0, 25}, options{1e-10, 1e-3, 0},
                            // A relative bound so large that no bracket is plainly wide, and
                            // that only a bracket that holds 0 is measured against absolute.
                            options{1e-10, 4.0, 0}}) {
        std::vector<result> singles(n);
        std::vector<std::vector<double>> single_points(n);
        for (std::size_t i = 0; i < n; ++i) {
            lane_problem f = problems[i];
            singles[i] = golden_min::minimize(
                lower[i], upper[i],
                [&](double x) {
                    single_points[i].push_back(x);
                    return f(x);
                },
                o);
        }
        for (const std::size_t block :
             {std::size_t{0}, std::size_t{5}, std::size_t{6}, std::size_t{7}}) {
            SCOPED_TRACE(testing::Message()
                         << "blocks of " << block << ", max_evaluations " << o.max_evaluations);
            std::vector<lane_problem> batch = problems;
            std::vector<std::vector<double>> batch_points(n);
            std::vector<result> results(n);
            golden_min::minimize_many(
                n, lower.data(), upper.data(),
                [&](const std::size_t* indices, const double* points, double* values,
                    std::size_t count) {
                    for (std::size_t j = 0; j < count; ++j) {
                        batch_points[indices[j]].push_back(points[j]);
                        values[j] = batch[indices[j]](points[j]);
                    }
                },
                results.data(), o, block);
            for (std::size_t i = 0; i < n; ++i) {
                ASSERT_EQ(batch_points[i].size(), single_points[i].size()) << "problem " << i;
                for (std::size_t e = 0; e < single_points[i].size(); ++e) {
                    ASSERT_EQ(bits_of(batch_points[i][e]), bits_of(single_points[i][e]))
                        << "problem " << i << ", evaluation " << e;
                }
                EXPECT_EQ(bits_of_result(results[i]), bits_of_result(singles[i]))
                    << "problem " << i;
            }
        }
    }
}

// The plain-function form of minimize_many hands the objective its context unchanged on every
// round: here the problems' minimizers, which the objective cannot do without. Each result is the
// single search's on that problem's own objective, bit for bit.
struct centred_problems {
    const double* centres;
    int rounds;
    bool other_context_seen;
};

centred_problems* the_problems = nullptr;  // the context the test passes, to check it against

void distances_to_the_centres(const std::size_t* indices, const double* points, double* values,
                              std::size_t count, void* context)
{
    auto* problems = static_cast<centred_problems*>(context);
    if (problems != the_problems) {
        the_problems->other_context_seen = true;
        return;  // the values stay 0, and the results show it
    }
    ++problems->rounds;
    for (std::size_t j = 0; j < count; ++j) {
        values[j] = std::fabs(points[j] - problems->centres[indices[j]]);
    }
}

TEST(MinimizeMany, PlainFunctionGetsItsContext)
{
    const std::vector<double> lower{0.0, -1e20, 1e9, -3.0, 2.0, 0.5, -0x1.0000000000009p+26};
    const std::vector<double> upper{6.28, 1e20, 1000000010.0,          3.0,
                                    2.0,  4.0,  -0x1.ffffffffffffep+25};
    const std::vector<double> centres{
        1.5, -7e19, 1e9 + 3.3, 0.3, 2.0, 0.75, -0x1.0000000000002p+26};
    for (const options o :
         {defaults, options{0.0, 0.0, 0}, options{2e-8, 0.0, 17},
          with_method(defaults, golden_min::method::interpolating),
          with_method(options{0.0, 1e-12, 0}, golden_min::method::interpolating)}) {
        centred_problems problems{centres.data(), 0, false};
        the_problems = &problems;
        std::vector<result> results(lower.size());
        golden_min::minimize_many(lower.size(), lower.data(), upper.data(),
                                  distances_to_the_centres, &problems, results.data(), o);
        the_problems = nullptr;
        EXPECT_FALSE(problems.other_context_seen);
        int most_evaluations = 0;
        for (std::size_t i = 0; i < lower.size(); ++i) {
            const double p = centres[i];
            const result single = golden_min::minimize(
                lower[i], upper[i], [p](double x) { return std::fabs(x - p); }, o);
            EXPECT_EQ(bits_of_result(results[i]), bits_of_result(single)) << "problem " << i;
            EXPECT_GT(single.evaluations, 0) << "problem " << i;
            most_evaluations = std::max(most_evaluations, single.evaluations);
        }
        EXPECT_EQ(problems.rounds, most_evaluations);
    }
}

// A value that the objective leaves unwritten is 0: the values are cleared before every round,
// not left from the round before. Here the objective writes only in its first round, 1 for every
// problem; each result is then the single search's on an objective that gives 1 at its first
// point and 0 at every later one.
TEST(MinimizeMany, ValuesLeftUnwrittenAreZero)
{
    const std::vector<double> lower{0.0, -3.0, 1e9};
    const std::vector<double> upper{1.0, 5.0, 1000000010.0};
    for (const options o : {defaults, with_method(defaults, golden_min::method::interpolating)}) {
        std::vector<result> results(lower.size());
        int rounds = 0;
        golden_min::minimize_many(
            lower.size(), lower.data(), upper.data(),
            [&rounds](const std::size_t*, const double*, double* values, std::size_t count) {
                if (++rounds == 1) {
                    std::fill_n(values, count, 1.0);
                }
            },
            results.data(), o);
        for (std::size_t i = 0; i < lower.size(); ++i) {
            int calls = 0;
            const result single = golden_min::minimize(
                lower[i], upper[i], [&calls](double) { return ++calls == 1 ? 1.0 : 0.0; }, o);
            EXPECT_GT(single.evaluations, 2) << "problem " << i;
            EXPECT_EQ(bits_of_result(results[i]), bits_of_result(single)) << "problem " << i;
        }
    }
}

// Invalid options, for either method, and no problems at all: the objective is never called;
// with no problems, no result is written either.
TEST(MinimizeMany, InvalidOptionsOrNoProblemsCallNothing)
{
    const double lower = 0.0;
    const double upper = 1.0;
    struct many_case {
        std::size_t n;
        options settings;
    };
    for (const many_case& c :
         {many_case{1, options{nan, 0.0, 0}},
          many_case{1, with_method(options{-1.0, 0.0, 0}, golden_min::method::interpolating)},
          many_case{1, options{2e-8, 0.0, 1}}, many_case{0, defaults},
          many_case{0, with_method(defaults, golden_min::method::interpolating)}}) {
        result r{};
        r.how = ending::stopped;  // what no search gives here: left as it is where n is 0
        bool called = false;
        golden_min::minimize_many(
            c.n, &lower, &upper,
            [&called](const std::size_t*, const double*, double*, std::size_t) { called = true; },
            &r, c.settings);
        EXPECT_FALSE(called);
        EXPECT_EQ(r.how, c.n == 1 ? ending::invalid_options : ending::stopped);
        EXPECT_EQ(r.evaluations, 0);
    }
}

// The C interface's searches, from a C program, against minimize.
TEST(FromC, StepByStepAndAskingSearchesGiveMinimizesResult)
{
    for (const int m : {0, 1}) {
        for (const double tolerance : {2e-8, 0.0}) {
            options o;
            o.absolute_tolerance = tolerance;
            o.method = static_cast<golden_min::method>(m);
            const result expected = golden_min::minimize(0.0, 6.28, cosine, o);
            int steps = 0;
            EXPECT_EQ(bits_of_result(c_steps_search_cosine(0.0, 6.28, tolerance, m, &steps)),
                      bits_of_result(expected));
            EXPECT_EQ(steps + 1, expected.iterations);
            EXPECT_EQ(bits_of_result(c_steps_ask_tell_cosine(0.0, 6.28, tolerance, m)),
                      bits_of_result(expected));
        }
    }
    EXPECT_TRUE(c_steps_refuses_out_of_turn());
}

// A C program may store any value in the method's enum: one of no known method makes the options
// invalid, as in C++, and nothing is evaluated (the sanitizers' build checks that the library
// reads such a value soundly).
TEST(FromC, AMethodOfNoKnownValueMakesTheOptionsInvalid)
{
    for (const int m : {2, 7, 1 << 20}) {
        int steps = -2;
        const c_client_result searched = c_steps_search_cosine(0.0, 6.28, 2e-8, m, &steps);
        const c_client_result asked = c_steps_ask_tell_cosine(0.0, 6.28, 2e-8, m);
        for (const c_client_result& r : {searched, asked}) {
            EXPECT_EQ(r.how, static_cast<int>(ending::invalid_options)) << m;
            EXPECT_EQ(r.evaluations, 0) << m;
        }
        EXPECT_EQ(steps, 0) << m;
    }
}

// An objective that stops the search: the result is that of the steps whose values were all in,
// with the ending stopped; one that never stops gives minimize's result.
TEST(FromC, CheckedObjectiveStopsTheSearchWhereItSays)
{
    const result expected = golden_min::minimize(0.0, 6.28, cosine);
    EXPECT_EQ(bits_of_result(c_steps_checked_cosine(0.0, 6.28, 0)), bits_of_result(expected));

    const c_client_result at_first = c_steps_checked_cosine(0.0, 6.28, 1);
    EXPECT_EQ(at_first.how, static_cast<int>(ending::stopped));
    EXPECT_EQ(at_first.evaluations, 0);
    EXPECT_TRUE(std::isnan(at_first.x));

    for (const int stop_at : {3, 10, 43}) {
        SCOPED_TRACE(stop_at);
        const c_client_result r = c_steps_checked_cosine(0.0, 6.28, stop_at);
        EXPECT_EQ(r.how, static_cast<int>(ending::stopped));
        EXPECT_EQ(r.evaluations, stop_at - 1);
        // As far as it got: the search limited to those evaluations.
        const result limited =
            golden_min::minimize(0.0, 6.28, cosine, options{2e-8, 0.0, stop_at - 1});
        EXPECT_EQ(bits_of(r.x), bits_of(limited.x));
        EXPECT_EQ(bits_of(r.best_x), bits_of(limited.best_x));
        EXPECT_EQ(r.iterations, limited.iterations);
    }
}

// Any code but 0 stops the search, negative ones too, with either method, and the objective is
// not called again. The result is that of the steps whose values were all in, with the code in
// stop_code: before the first step (golden section's two first values, the interpolating
// method's first) nothing evaluated, x and the best point NaN and the bracket the ends given;
// after it, golden_min::search's outcome after as many evaluations.
TEST(FromC, CheckedObjectiveStopsOnAnyCodeButZero)
{
    for (const int m : {0, 1}) {
        const options o = with_method(defaults, static_cast<golden_min::method>(m));
        const int first_values = m == 0 ? 2 : 1;
        for (const int code :
             {1, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
            for (const int stop_at : {1, 2, 3, 7}) {
                SCOPED_TRACE(testing::Message() << "method " << m << ", code " << code
                                                << ", stopped at call " << stop_at);
                int calls = 0;
                const c_client_result r = c_steps_checked_cosine_with(
                    0.0, 6.28, c_steps_settings{2e-8, 0.0, 0, m}, stop_at, code, &calls);
                EXPECT_EQ(calls, stop_at);  // and not one more
                EXPECT_EQ(r.how, static_cast<int>(ending::stopped));
                EXPECT_EQ(r.stop_code, static_cast<double>(code));
                if (stop_at <= first_values) {
                    EXPECT_EQ(r.evaluations, 0);
                    EXPECT_EQ(r.iterations, 0);
                    EXPECT_TRUE(std::isnan(r.x));
                    EXPECT_TRUE(std::isnan(r.best_x));
                    EXPECT_TRUE(std::isnan(r.best_value));
                    EXPECT_EQ(r.lower, 0.0);
                    EXPECT_EQ(r.upper, 6.28);
                    continue;
                }
                golden_min::search steps(0.0, 6.28, cosine, o);
                while (steps.evaluations() < stop_at - 1 && steps.step()) {
                }
                result expected = steps.outcome();
                ASSERT_EQ(expected.evaluations, stop_at - 1);
                expected.how = ending::stopped;
                EXPECT_EQ(bits_of_result(r), bits_of_result(expected));
            }
        }
    }
}

// golden_min_minimize_many from C: each problem's result is its single search's, bit for bit,
// in blocks of any size. Where the batch objective stops at its call numbered k, each
// problem's result is that of golden_min_minimize_checked stopped at its own call of the
// number k has come to within the problem's block (the rounds of the blocks before it, each as
// many as the longest search of that block, taken off), and at its first where the block had
// not begun; the problems that had ended by then, as they ended. Problems that end at once
// (reversed, NaN or infinite ends) are in no round; invalid options leave every problem in none.
TEST(FromC, ManySearchesAsEachAloneAndStoppedWhereTheBatchSays)
{
    const std::vector<double> lower{0.0, 1.0, -2.0, 3.0, 5.0, nan, 0.0, -1e300, 2.0};
    const std::vector<double> upper{
        6.28, 5.0, 4.0, 3.01, 1.0, 1.0, std::numeric_limits<double>::infinity(), 1e300, 2.0};
    const std::size_t n = lower.size();
    for (const int m : {0, 1}) {
        for (const c_steps_settings settings :
             {c_steps_settings{2e-8, 0.0, 0, m}, c_steps_settings{0.0, 0.0, 17, m},
              c_steps_settings{1e-10, 1e-6, 0, m}}) {
            std::vector<int> calls_alone(n);
            for (std::size_t i = 0; i < n; ++i) {
                static_cast<void>(c_steps_checked_cosine_with(lower[i], upper[i], settings, 0, 0,
                                                              &calls_alone[i]));
            }
            for (const std::size_t block : {std::size_t{0}, std::size_t{1}, std::size_t{4}}) {
                // The rounds of the blocks before each problem's.
                const std::size_t size = block == 0 ? n : block;
                std::vector<int> rounds_before(n);
                int total_rounds = 0;
                for (std::size_t first = 0; first < n; first += size) {
                    const std::size_t last = std::min(n, first + size);
                    int longest = 0;
                    for (std::size_t i = first; i < last; ++i) {
                        rounds_before[i] = total_rounds;
                        longest = std::max(longest, calls_alone[i]);
                    }
                    total_rounds += longest;
                }
                for (const auto& [stop_at, code] :
                     {std::pair{0, 0}, {1, 5}, {2, -3}, {3, 1}, {30, 42}, {60, 7}, {200, 9}}) {
                    SCOPED_TRACE(testing::Message()
                                 << "method " << m << ", max_evaluations "
                                 << settings.max_evaluations << ", blocks of " << block
                                 << ", stopped at call " << stop_at << " with " << code);
                    std::vector<c_client_result> results(n);
                    int rounds = 0;
                    ASSERT_EQ(c_steps_many_cosines(n, lower.data(), upper.data(), block, settings,
                                                   stop_at, code, results.data(), &rounds),
                              1);
                    for (std::size_t i = 0; i < n; ++i) {
                        const int own_call =
                            stop_at == 0 ? 0 : std::max(1, stop_at - rounds_before[i]);
                        int calls = 0;
                        const c_client_result alone = c_steps_checked_cosine_with(
                            lower[i], upper[i], settings, own_call, code, &calls);
                        EXPECT_EQ(bits_of_result(results[i]), bits_of_result(alone))
                            << "problem " << i;
                    }
                    const bool stopped = stop_at != 0 && stop_at <= total_rounds;
                    EXPECT_EQ(rounds, stopped ? stop_at : total_rounds);
                }
            }
        }
    }
    c_client_result untouched{};
    untouched.evaluations = -7;
    std::vector<c_client_result> results(n, untouched);
    int rounds = 0;
    const c_steps_settings invalid{-1.0, 0.0, 0, 0};
    ASSERT_EQ(c_steps_many_cosines(n, lower.data(), upper.data(), 0, invalid, 0, 0, results.data(),
                                   &rounds),
              1);
    EXPECT_EQ(rounds, 0);
    for (const c_client_result& r : results) {
        EXPECT_EQ(r.how, static_cast<int>(ending::invalid_options));
    }
    EXPECT_EQ(c_steps_many_cosines(0, nullptr, nullptr, 0, c_steps_settings{2e-8, 0.0, 0, 0}, 0, 0,
                                   nullptr, &rounds),
              1);
    EXPECT_EQ(rounds, 0);
    EXPECT_TRUE(c_steps_many_without_memory());
}

}  // namespace
