// SPDX-License-Identifier: MIT
// The global method: the global minimizers of published multimodal problems, the certificate
// with a Lipschitz constant, a constant that is too small, and the promises for any objective
// (points in [a, b], none twice, the bound, max_evaluations).
#include "c_steps_client.h"
#include "double_bits.h"
#include "golden_section_min.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using golden_min::ending;
using golden_min::options;
using golden_min::result;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The most evaluations of a global search for any options: 1,000 trials and the end game's
// bound, less the trial it begins from.
constexpr int most_evaluations = 1000 + 11185;

options global(double lipschitz = 0.0, int max_evaluations = 0)
{
    options o;
    o.method = golden_min::method::global;
    o.lipschitz = lipschitz;
    o.max_evaluations = max_evaluations;
    return o;
}

struct logged {
    result r;
    std::vector<double> points;
};

logged search_logged(double a, double b, const std::function<double(double)>& f, const options& o)
{
    logged out;
    out.r = golden_min::minimize(
        a, b,
        [&](double x) {
            out.points.push_back(x);
            return f(x);
        },
        o);
    return out;
}

// -- published problems ------------------------------------------------------------------------

struct multimodal_case {
    const char* name;  // cppcheck-suppress unusedStructMember ; read through name_of
    double a, b;
    double (*f)(double);
    std::vector<double> minimizers;  // the published global minimizers
    double least;                    // the published least value
    double lipschitz;                // at least the largest |f'| on [a, b]
};

double hjl2(double x) { return std::sin(x) + std::sin(10 * x / 3); }
double hjl3(double x)
{
    double sum = 0;
    for (int k = 1; k <= 5; ++k) {
        sum += k * std::sin((k + 1) * x + k);
    }
    return -sum;
}
double hjl9(double x) { return std::sin(x) + std::sin(2 * x / 3); }
double hjl15(double x) { return (x * x - 5 * x + 6) / (x * x + 1); }
// Multiplied out, with no libm: its points are pinned below.
double hjl17(double x)
{
    const double x2 = x * x;
    return x2 * x2 * x2 - 15 * x2 * x2 + 27 * x2 + 250;
}
double forrester(double x) { return (6 * x - 2) * (6 * x - 2) * std::sin(12 * x - 4); }
double gramacy_lee(double x) { return std::sin(10 * M_PI * x) / (2 * x) + std::pow(x - 1, 4); }

// Hansen, Jaumard and Lu (1992), problems 2, 3, 9, 15 and 17; Forrester et al. (2008); Gramacy
// and Lee (2012). The constants are the largest |f'| found on a fine grid, times 1.1.
const multimodal_case published[] = {
    {"HJL2", 2.7, 7.5, hjl2, {5.145735}, -1.899599, 4.8},
    {"HJL3", -10, 10, hjl3, {-6.7745761, -0.491391, 5.791785}, -12.03125, 76},
    {"HJL9", 3.1, 20.4, hjl9, {17.039199}, -1.905961, 1.9},
    {"HJL15", -5, 5, hjl15, {2.414214}, -0.035534, 7.1},
    {"HJL17", -4, 4, hjl17, {-3, 3}, 7, 2800},
    {"Forrester", 0, 1, forrester, {0.757249}, -6.020740, 156},
    {"GramacyLee", 0.5, 2.5, gramacy_lee, {0.548563}, -0.869011, 36},
};

double distance_to_nearest(const std::vector<double>& minimizers, double x)
{
    double nearest = inf;
    for (const double m : minimizers) {
        nearest = std::min(nearest, std::fabs(x - m));
    }
    return nearest;
}

// The least value on a grid of 2^20 + 1 points: at or above the least value of f.
double grid_least(const multimodal_case& c)
{
    constexpr int cells = 1 << 20;
    double least = inf;
    for (int i = 0; i <= cells; ++i) {
        least = std::min(least, c.f(c.a + (c.b - c.a) * i / cells));
    }
    return least;
}

class Published : public testing::TestWithParam<multimodal_case> {};

TEST_P(Published, GlobalMinimizerFoundWithAndWithoutLipschitz)
{
    const multimodal_case& c = GetParam();
    for (const double lipschitz : {0.0, c.lipschitz}) {
        SCOPED_TRACE(testing::Message() << "lipschitz " << lipschitz);
        const result r = golden_min::minimize(c.a, c.b, c.f, global(lipschitz));
        EXPECT_EQ(r.how, ending::tolerance_reached);
        EXPECT_LE(distance_to_nearest(c.minimizers, r.x), 1e-4 * (c.b - c.a));
        EXPECT_NEAR(r.best_value, c.least, 1e-5 * (1 + std::fabs(c.least)));
        // The end game's width test, as the other methods end.
        EXPECT_LT(r.upper - r.lower, 2e-8);
        EXPECT_TRUE(r.lower <= r.x && r.x <= r.upper);
        EXPECT_EQ(r.x_evaluated, 1);
        EXPECT_EQ(bits_of(r.value), bits_of(c.f(r.x)));
        EXPECT_EQ(r.iterations, r.evaluations - 1);
    }
}

TEST_P(Published, CertificateHoldsWithAValidConstant)
{
    const multimodal_case& c = GetParam();
    const result r = golden_min::minimize(c.a, c.b, c.f, global(c.lipschitz));
    ASSERT_EQ(r.certified, 1);
    EXPECT_GE(r.certified_gap, 0.0);
    // The bound lies at or below the least value, so at or below any grid's least value too.
    EXPECT_LE(r.best_value - r.certified_gap, grid_least(c));
    EXPECT_LE(r.best_value - r.certified_gap, c.least + 1e-5 * (1 + std::fabs(c.least)));

    const result estimated = golden_min::minimize(c.a, c.b, c.f, global());
    EXPECT_EQ(estimated.certified, 0);
    EXPECT_TRUE(std::isnan(estimated.certified_gap));
}

template <class Case> std::string name_of(const testing::TestParamInfo<Case>& param_info)
{
    return param_info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Multimodal, Published, testing::ValuesIn(published),
                         name_of<multimodal_case>);

// The example that the local methods get wrong: a local minimum reported as tolerance_reached.
TEST(GlobalMethod, FindsTheValleyTheInterpolatingMethodMisses)
{
    options local;
    local.method = golden_min::method::interpolating;
    const result near = golden_min::minimize(3.1, 20.4, hjl9, local);
    EXPECT_NEAR(near.x, 5.36, 0.01);
    const result found = golden_min::minimize(3.1, 20.4, hjl9, global());
    EXPECT_NEAR(found.x, 17.039199, 1e-5);
}

// A certificate as tight as it can be checked: min(|x - 0.3|, |x - 0.8| - 0.1) is 1-Lipschitz,
// with its least value -0.1 at 0.8.
TEST(GlobalMethod, CertificateBoundIsBelowAnExactLeastValue)
{
    const auto v = [](double x) { return std::min(std::fabs(x - 0.3), std::fabs(x - 0.8) - 0.1); };
    for (const double lipschitz : {1.0, 1.5, 10.0}) {
        const result r = golden_min::minimize(0.0, 1.0, v, global(lipschitz));
        ASSERT_EQ(r.certified, 1) << lipschitz;
        EXPECT_NEAR(r.x, 0.8, 1e-8) << lipschitz;
        EXPECT_LE(r.best_value - r.certified_gap, -0.1) << lipschitz;
        // And not far below it: the phase stops at cells of 2e-3, a minorant within L times one.
        EXPECT_LT(r.certified_gap, lipschitz * 4e-3) << lipschitz;
    }
}

// In the subnormals, where halving a value or an end loses its last bit, the certificate still
// holds: |x - c| is exactly 1-Lipschitz there, with its least value 0.
TEST(GlobalMethod, CertificateHoldsOnSubnormalIntervals)
{
    struct subnormal_case {
        int a, b, c;  // in units of the least subnormal
        int limit;
    };
    int certified = 0;
    for (const subnormal_case& t :
         {subnormal_case{140, 90405, 89966, 0}, subnormal_case{46, 5308, 5305, 113},
          subnormal_case{46, 5308, 5305, 3}, subnormal_case{46, 5308, 5305, 4},
          subnormal_case{1, 1 << 20, 777777, 0}, subnormal_case{3, 999, 998, 0}}) {
        const double c = t.c * DBL_TRUE_MIN;
        options o = global(1.0, t.limit);
        o.absolute_tolerance = 0;
        const result r = golden_min::minimize(
            t.a * DBL_TRUE_MIN, t.b * DBL_TRUE_MIN, [c](double x) { return std::fabs(x - c); }, o);
        if (r.certified == 1) {
            ++certified;
            EXPECT_LE(r.best_value - r.certified_gap, 0.0) << t.a << " " << t.b << " " << t.c;
        }
    }
    EXPECT_GT(certified, 0);
}

// A constant the values show to be too small ends the search at once, certifying nothing: every
// pair of neighbouring trials before the last one is within L, and the last one is steeper
// than L beside one of its neighbours (beside the right one alone, for the ramp).
struct steep_case {
    const char* name;  // cppcheck-suppress unusedStructMember ; read through name_of
    double a, b;
    double (*f)(double);
    double lipschitz;
};

class TooSmallAConstant : public testing::TestWithParam<steep_case> {};

TEST_P(TooSmallAConstant, EndsLipschitzExceededAtTheFirstSteepTrial)
{
    const steep_case& c = GetParam();
    const logged run = search_logged(c.a, c.b, c.f, global(c.lipschitz));
    const result& r = run.r;
    EXPECT_EQ(r.how, ending::lipschitz_exceeded);
    EXPECT_EQ(r.certified, 0);
    EXPECT_TRUE(std::isnan(r.certified_gap));
    EXPECT_EQ(r.lower, c.a);
    EXPECT_EQ(r.upper, c.b);
    EXPECT_EQ(r.evaluations, static_cast<int>(run.points.size()));
    const auto steep = [&c](double p, double q) {
        return std::fabs(c.f(q) - c.f(p)) > c.lipschitz * (q - p) * (1 + 1e-9);
    };
    const double last = run.points.back();
    std::vector<double> before(run.points.begin(), run.points.end() - 1);
    std::sort(before.begin(), before.end());
    for (std::size_t i = 1; i < before.size(); ++i) {
        EXPECT_FALSE(steep(before[i - 1], before[i])) << before[i - 1] << " " << before[i];
    }
    const auto right = std::upper_bound(before.begin(), before.end(), last);
    const bool steep_right = right != before.end() && steep(last, *right);
    const bool steep_left = right != before.begin() && steep(*(right - 1), last);
    EXPECT_TRUE(steep_left || steep_right);
    // x is the best point evaluated, with its value.
    EXPECT_EQ(r.x, r.best_x);
    EXPECT_EQ(bits_of(r.value), bits_of(r.best_value));
}

INSTANTIATE_TEST_SUITE_P(
    GlobalMethod, TooSmallAConstant,
    testing::Values(
        steep_case{"SineSum", 2.7, 7.5, hjl2, 0.1},
        steep_case{"Ramp", 0, 1, [](double x) { return x < 0.9 ? 0 : 5 * (x - 0.9); }, 1.0},
        steep_case{"Cliff", 0, 1, [](double x) { return x < 0.3 ? 1 : 0.0; }, 2.0},
        // Values so large that their units in the last place dwarf L times a
        // distance: the slope is told all the same.
        steep_case{"SteepOnAHugeOffset", 0, 1, [](double x) { return 1e20 + 1e8 * x; }, 1.0}),
    name_of<steep_case>);

// -- promises for any objective ----------------------------------------------------------------

std::uint64_t mixed(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Values that tell nothing: a hash of the point's bits, in [-1, 1].
double noise(double x) { return static_cast<double>(mixed(bits_of(x)) >> 11) * 0x1p-52 - 1; }

struct any_case {
    const char* name;  // cppcheck-suppress unusedStructMember ; read through name_of
    double a, b;
    double (*f)(double);
};

const any_case anything[] = {
    {"NaN", 0, 1, [](double) { return nan; }},
    {"PlusInfinity", 0, 1, [](double) { return inf; }},
    {"MinusInfinityBeyondAHalf", 0, 1, [](double x) { return x > 0.5 ? -inf : x; }},
    {"NaNBelowAThird", 0, 1, [](double x) { return x < 0.3 ? nan : std::sin(20 * x); }},
    {"Constant", -1, 1, [](double) { return 1.0; }},
    {"Noise", 0, 1, noise},
    {"Huge", -1, 1, [](double x) { return 1e308 * std::sin(30 * x); }},
    {"Sawtooth", 0, 100, [](double x) { return std::fabs(x - std::floor(x) - 0.5); }},
    {"WidestInterval", -DBL_MAX, DBL_MAX, [](double x) { return std::sin(x * 1e-300); }},
    {"Subnormal", DBL_TRUE_MIN, 64 * DBL_TRUE_MIN, [](double x) { return -x; }},
    {"FewDoubles", 1, 1 + 8 * DBL_EPSILON, [](double x) { return x; }},
    {"Point", 2, 2, [](double x) { return x; }},
    {"Reversed", 5, 1, [](double x) { return x; }},
    {"NaNEnd", nan, 1, [](double x) { return x; }},
    {"InfiniteEnd", 0, inf, [](double x) { return x; }},
};

class AnyObjective : public testing::TestWithParam<any_case> {};

TEST_P(AnyObjective, PointsInsideNoneTwiceWithinTheBound)
{
    const any_case& c = GetParam();
    for (const double lipschitz : {0.0, 1.0, 1e300}) {
        for (const int limit : {0, 2, 3, 17, 400}) {
            SCOPED_TRACE(testing::Message() << "lipschitz " << lipschitz << ", limit " << limit);
            const logged run = search_logged(c.a, c.b, c.f, global(lipschitz, limit));
            const int calls = static_cast<int>(run.points.size());
            EXPECT_EQ(run.r.evaluations, calls);
            EXPECT_LE(calls, limit == 0 ? most_evaluations : limit);
            std::set<std::uint64_t> seen;
            for (const double x : run.points) {
                EXPECT_TRUE(c.a <= x && x <= c.b) << x;
                EXPECT_TRUE(seen.insert(bits_of(x)).second) << "twice: " << x;
            }
            EXPECT_NE(run.r.how, ending::in_progress);
            if (run.r.how == ending::evaluation_limit) {
                EXPECT_EQ(calls, limit);
            }
            if (run.r.how == ending::lipschitz_exceeded || lipschitz == 0.0) {
                EXPECT_EQ(run.r.certified, 0);
            }
            if (calls > 0 && run.r.how != ending::nothing_found) {
                EXPECT_TRUE(run.r.lower <= run.r.x && run.r.x <= run.r.upper);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(GlobalMethod, AnyObjective, testing::ValuesIn(anything),
                         name_of<any_case>);

// Where the ends give no interval, the global method ends as the interpolating method does.
TEST(GlobalMethod, EndsThatAreNoIntervalEndAsTheInterpolatingMethod)
{
    options local;
    local.method = golden_min::method::interpolating;
    for (const auto& [a, b] :
         {std::pair{5.0, 1.0}, {2.0, 2.0}, {nan, 1.0}, {0.0, inf}, {1.0, 1.0 + 2 * DBL_EPSILON}}) {
        const result r = golden_min::minimize(
            a, b, [](double t) { return t * t; }, global());
        const result expected = golden_min::minimize(
            a, b, [](double t) { return t * t; }, local);
        EXPECT_EQ(bits_of_result(r), bits_of_result(expected)) << a << " " << b;
    }
}

// -- options and interfaces --------------------------------------------------------------------

TEST(GlobalMethod, OptionsOutOfRangeAreInvalid)
{
    struct option_case {
        golden_min::method method;
        double lipschitz, reliability;
        bool valid;
    };
    const auto global_method = golden_min::method::global;
    const auto interpolating = golden_min::method::interpolating;
    const auto golden = golden_min::method::golden_section;
    for (const option_case& c : {
             option_case{global_method, 0, 0, true},
             option_case{global_method, 2.5, 0, true},
             option_case{global_method, DBL_TRUE_MIN, 0, true},
             option_case{global_method, 0, 1.5, true},
             option_case{global_method, 0, std::nextafter(1.0, 2.0), true},
             option_case{global_method, -1, 0, false},
             option_case{global_method, nan, 0, false},
             option_case{global_method, inf, 0, false},
             option_case{global_method, 0, 1, false},
             option_case{global_method, 0, 0.5, false},
             option_case{global_method, 0, -2, false},
             option_case{global_method, 0, inf, false},
             option_case{global_method, 0, nan, false},
             option_case{global_method, 2, 2, false},
             option_case{interpolating, 2, 0, false},
             option_case{golden, 0, 2, false},
         }) {
        options o;
        o.method = c.method;
        o.lipschitz = c.lipschitz;
        o.reliability = c.reliability;
        EXPECT_EQ(golden_min::valid(o), c.valid) << c.lipschitz << " " << c.reliability;
        const result r = golden_min::minimize(2.7, 7.5, hjl2, o);
        EXPECT_EQ(r.how == ending::invalid_options, !c.valid);
    }
}

// A larger reliability factor looks wider: more trials, on the same problem.
TEST(GlobalMethod, ReliabilityFactorTradesTrialsForSafety)
{
    int before = 0;
    for (const double r : {2.0, 3.5, 6.0, 12.0}) {
        options o = global();
        o.reliability = r;
        const result found = golden_min::minimize(3.1, 20.4, hjl9, o);
        EXPECT_GT(found.evaluations, before) << r;
        before = found.evaluations;
    }
    // 0 is the default, 3.5.
    options default_factor = global();
    options factor = global();
    factor.reliability = 3.5;
    EXPECT_EQ(bits_of_result(golden_min::minimize(3.1, 20.4, hjl9, default_factor)),
              bits_of_result(golden_min::minimize(3.1, 20.4, hjl9, factor)));
}

// Without room for the trials, search and ask_tell end invalid_options.
TEST(GlobalMethod, SearchAndAskTellWithoutRoomEndInvalidOptions)
{
    const options o = global();
    golden_min::search steps(2.7, 7.5, hjl2, o);
    EXPECT_FALSE(steps.step());
    EXPECT_EQ(steps.outcome().how, ending::invalid_options);
    golden_min::ask_tell asking(2.7, 7.5, o);
    EXPECT_TRUE(std::isnan(asking.ask()));
    EXPECT_EQ(asking.outcome().how, ending::invalid_options);
    golden_min::ask_tell no_room(2.7, 7.5, o, nullptr);
    EXPECT_EQ(no_room.outcome().how, ending::invalid_options);
}

// With room, they ask for minimize's points, one a step, and end with its result; a step whose
// objective throws leaves the search as it was.
TEST(GlobalMethod, SearchAndAskTellWithRoomAsMinimize)
{
    for (const options& o : {global(), global(4.8), global(0.0, 25), global(0.1)}) {
        SCOPED_TRACE(testing::Message()
                     << "lipschitz " << o.lipschitz << ", limit " << o.max_evaluations);
        const logged alone = search_logged(2.7, 7.5, hjl2, o);

        std::vector<double> room(golden_min::global_room);
        golden_min::ask_tell asking(2.7, 7.5, o, room.data());
        std::vector<double> asked;
        while (!asking.ended()) {
            asked.push_back(asking.ask());
            EXPECT_TRUE(asking.tell(hjl2(asked.back())));
        }
        EXPECT_EQ(bits_of(asked), bits_of(alone.points));
        EXPECT_EQ(bits_of_result(asking.outcome()), bits_of_result(alone.r));
        EXPECT_EQ(bits_of(asking.outcome().certified_gap), bits_of(alone.r.certified_gap));

        std::vector<double> points;
        int calls = 0;
        const auto throwing_every_third = [&](double x) {
            if (++calls % 3 == 0) {
                throw std::runtime_error("third");
            }
            points.push_back(x);
            return hjl2(x);
        };
        std::vector<double> search_room(golden_min::global_room);
        golden_min::search steps(2.7, 7.5, throwing_every_third, o, search_room.data());
        // The global phase shows the interval, and its last trial as x2() (a, then b, ...).
        EXPECT_EQ(steps.lower(), 2.7);
        EXPECT_EQ(steps.upper(), 7.5);
        EXPECT_EQ(steps.x2(), 2.7);
        for (;;) {
            const int before = steps.evaluations();
            try {
                if (!steps.step()) {
                    break;
                }
            } catch (const std::runtime_error&) {
                EXPECT_EQ(steps.evaluations(), before);  // as it was
                continue;
            }
            // One evaluation a step, and x1(), f1() the best point so far.
            EXPECT_EQ(steps.evaluations(), before + 1);
            double least = inf;
            for (const double x : points) {
                least = std::min(least, hjl2(x));
            }
            EXPECT_EQ(steps.f1(), least);
            EXPECT_EQ(steps.f1(), hjl2(steps.x1()));
            if (steps.evaluations() <= 3) {
                EXPECT_EQ(steps.x2(), points.back());
                EXPECT_EQ(steps.f2(), hjl2(points.back()));
            }
        }
        // Once ended, a step evaluates nothing.
        const std::size_t evaluated = points.size();
        EXPECT_FALSE(steps.step());
        // cppcheck-suppress knownConditionTrueFalse ; step() evaluates through the objective
        EXPECT_EQ(points.size(), evaluated);
        EXPECT_EQ(bits_of(points), bits_of(alone.points));
        EXPECT_EQ(bits_of_result(steps.outcome()), bits_of_result(alone.r));
    }
}

// minimize_many gives each problem a slot with room for its trials: each result is minimize's
// on that problem, bit for bit, in blocks of any size, with and without L and a limit.
TEST(GlobalMethod, ManySearchesAsEachAlone)
{
    const std::vector<double> lower = {2.7, 3.1, -10, 0, 5, nan, 1, -DBL_MAX, 0.5};
    const std::vector<double> upper = {7.5, 20.4, 10, 1, 1, 1, 1 + 4 * DBL_EPSILON, DBL_MAX, 2.5};
    const std::size_t n = lower.size();
    // Problem i is sin(x + i) + sin(10 (x + i) / 3): a batch's objective knows its problems.
    const auto value = [](std::size_t i, double x) {
        const double t = x + static_cast<double>(i);
        return std::sin(t) + std::sin(10 * t / 3);
    };
    for (const options& o : {global(), global(5.0), global(0.0, 30), global(0.5)}) {
        for (const std::size_t block : {std::size_t{1}, std::size_t{4}, std::size_t{0}}) {
            SCOPED_TRACE(testing::Message() << "lipschitz " << o.lipschitz << ", limit "
                                            << o.max_evaluations << ", block " << block);
            std::vector<result> many(n);
            golden_min::minimize_many(
                n, lower.data(), upper.data(),
                [&](const std::size_t* indices, const double* points, double* values,
                    std::size_t count) {
                    for (std::size_t j = 0; j < count; ++j) {
                        values[j] = value(indices[j], points[j]);
                    }
                },
                many.data(), o, block);
            for (std::size_t i = 0; i < n; ++i) {
                const result alone = golden_min::minimize(
                    lower[i], upper[i], [&](double x) { return value(i, x); }, o);
                EXPECT_EQ(bits_of_result(many[i]), bits_of_result(alone)) << i;
                EXPECT_EQ(many[i].certified, alone.certified) << i;
                EXPECT_EQ(bits_of(many[i].certified_gap), bits_of(alone.certified_gap)) << i;
            }
        }
    }
}

// The same bits on every target: the points of a few searches whose objectives are arithmetic
// alone (no libm), without and with a constant, hashed, pinned.
double shekel5(double x)
{
    double sum = 0;
    for (int i = 0; i < 5; ++i) {
        const double d = (1.5 + 0.3 * i) * (x - (1.9 * i + 0.7));
        sum += 1 / (d * d + 0.1 + 0.05 * i);
    }
    return -sum;
}

TEST(GlobalMethod, PointsArePinned)
{
    struct pinned_case {
        double a, b;
        double (*f)(double);
        double lipschitz;
    };
    std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a over the points' bits
    int evaluations = 0;
    for (const pinned_case& c :
         {pinned_case{-5, 5, hjl15, 0}, pinned_case{-4, 4, hjl17, 0},
          pinned_case{0, 10, shekel5, 0}, pinned_case{-5, 5, hjl15, 7.1},
          pinned_case{-4, 4, hjl17, 2800}, pinned_case{0, 10, shekel5, 30}}) {
        const logged run = search_logged(c.a, c.b, c.f, global(c.lipschitz));
        hash = std::accumulate(
            run.points.begin(), run.points.end(), hash,
            [](std::uint64_t h, double x) { return (h ^ bits_of(x)) * 1099511628211ULL; });
        evaluations += run.r.evaluations;
    }
    EXPECT_EQ(evaluations, 637);
    EXPECT_EQ(hash, 7920357592542277732U);
}

// From C: the same result, and the certificate's gap.
TEST(GlobalMethod, FromCAsFromCxx)
{
    for (const double lipschitz : {0.0, 4.8, 0.1}) {
        const result r = golden_min::minimize(2.7, 7.5, c_sine_sum, global(lipschitz));
        double gap = 0;
        const golden_min_result from_c = c_global_sine_sum(lipschitz, &gap);
        EXPECT_EQ(bits_of(from_c.x), bits_of(r.x)) << lipschitz;
        EXPECT_EQ(from_c.evaluations, r.evaluations) << lipschitz;
        EXPECT_EQ(from_c.how, static_cast<int>(r.how)) << lipschitz;
        EXPECT_EQ(from_c.certified, r.certified) << lipschitz;
        EXPECT_EQ(bits_of(gap), bits_of(r.certified_gap)) << lipschitz;
        EXPECT_EQ(c_global_steps_as_minimize(lipschitz), 1) << lipschitz;
    }
}

}  // namespace
