// SPDX-License-Identifier: MIT
// The figures README gives for both methods on the problem set and on its accuracy table, as
// the code produces them: for each method and tolerance the median and total evaluations on the
// smooth and the non-smooth problems and the misses (answers farther than the tolerance from
// the known minimizer); the interpolating method at most one evaluation over golden section on
// every problem; and the evaluations, error and ending of each row of the accuracy table.
#include "golden_section_min.h"
#include "test_problems.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace {

using golden_min::ending;
using golden_min::method;
using golden_min_bench::test_problem;

golden_min::result search(const test_problem& p, method m, double tolerance)
{
    golden_min::options o;
    o.absolute_tolerance = tolerance;
    o.method = m;
    return golden_min::minimize(p.lower, p.upper, p.f, o);
}

using golden_min_bench::median;

long total(const std::vector<long>& counts)
{
    return std::accumulate(counts.begin(), counts.end(), 0L);
}

struct summary_case {
    const char* name;
    method m;
    double tolerance;
    double smooth_median;
    long smooth_total;
    double non_smooth_median;
    long non_smooth_total;
    int misses;
};

void PrintTo(const summary_case& c, std::ostream* os) { *os << c.name; }

class ProblemSetSummary : public testing::TestWithParam<summary_case> {};

// The figures are those of the objectives' values on x86-64 with glibc's libm. Another libm
// (32-bit x86's, 64-bit ARM's) gives some values a unit in the last place apart, and the
// searches, whose bits are the same on every target for the same values, then differ. A
// digest of the objectives' values over each interval and around each minimizer tells which.
std::uint64_t objective_values_digest()
{
    std::uint64_t digest = 0xcbf29ce484222325ULL;  // FNV-1a
    const auto fold = [&digest](double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int byte = 0; byte < 8; ++byte) {
            digest = (digest ^ ((bits >> (8 * byte)) & 0xff)) * 0x100000001b3ULL;
        }
    };
    for (std::size_t i = 0; i < golden_min_bench::test_problem_count; ++i) {
        const test_problem& p = golden_min_bench::test_problems[i];
        for (int j = 0; j <= 256; ++j) {
            fold(p.f(p.lower + (p.upper - p.lower) * j / 256.0));
        }
        for (int j = -16; j <= 16; ++j) {
            fold(p.f(p.minimizer + std::ldexp(std::fabs(p.minimizer) + 1.0, -26) * j));
        }
    }
    return digest;
}

constexpr std::uint64_t x86_64_glibc_values = 0x6b3658a4608d3e0eULL;

TEST_P(ProblemSetSummary, IsReadmesTable)
{
    const std::uint64_t values = objective_values_digest();
#if defined(__x86_64__) && defined(__GLIBC__)
    ASSERT_EQ(values, x86_64_glibc_values) << std::hex << values;
#else
    if (values != x86_64_glibc_values) {
        GTEST_SKIP() << "this target's libm gives other values for the objectives";
    }
#endif
    const summary_case& c = GetParam();
    std::vector<long> smooth;
    std::vector<long> non_smooth;
    int misses = 0;
    for (std::size_t i = 0; i < golden_min_bench::test_problem_count; ++i) {
        const test_problem& p = golden_min_bench::test_problems[i];
        const golden_min::result r = search(p, c.m, c.tolerance);
        (p.smooth ? smooth : non_smooth).push_back(r.evaluations);
        misses += golden_min_bench::distance_to_minimizer(p, r.x) > c.tolerance ? 1 : 0;
    }
    EXPECT_EQ(smooth.size(), 39U);
    EXPECT_EQ(non_smooth.size(), 16U);
    EXPECT_EQ(median(smooth), c.smooth_median);
    EXPECT_EQ(total(smooth), c.smooth_total);
    EXPECT_EQ(median(non_smooth), c.non_smooth_median);
    EXPECT_EQ(total(non_smooth), c.non_smooth_total);
    EXPECT_EQ(misses, c.misses);
}

INSTANTIATE_TEST_SUITE_P(
    Readme, ProblemSetSummary,
    testing::Values(
        summary_case{"golden_1e_8", method::golden_section, 1e-8, 43, 1681, 41, 662, 14},
        summary_case{"interpolating_1e_8", method::interpolating, 1e-8, 11, 455, 13.5, 297, 2},
        summary_case{"golden_1e_12", method::golden_section, 1e-12, 62, 2425, 60, 966, 38},
        summary_case{"interpolating_1e_12", method::interpolating, 1e-12, 13, 529, 15, 380, 34}),
    [](const testing::TestParamInfo<summary_case>& row) { return std::string(row.param.name); });

TEST(ProblemSet, InterpolatingTakesAtMostOneEvaluationMoreThanGoldenSection)
{
    for (double tolerance : {1e-8, 1e-12}) {
        for (std::size_t i = 0; i < golden_min_bench::test_problem_count; ++i) {
            const test_problem& p = golden_min_bench::test_problems[i];
            EXPECT_LE(search(p, method::interpolating, tolerance).evaluations,
                      search(p, method::golden_section, tolerance).evaluations + 1)
                << p.name << " at " << tolerance;
        }
    }
}

// README's accuracy table: for each objective and tolerance, each method's evaluations and its
// error as README prints it (two digits), and the interpolating method's ending.
double cosine(double x) { return std::cos(x); }
double slow_cosine(double x) { return std::cos(x / 100.0); }
double parabola(double x) { return (x - 0.3) * (x - 0.3); }

struct accuracy_case {
    const char* name;
    double (*f)(double);
    double a, b, minimizer, tolerance;
    int golden_evaluations;
    const char* golden_error;
    int interpolating_evaluations;
    const char* interpolating_error;
    ending interpolating_ending;
};

void PrintTo(const accuracy_case& c, std::ostream* os) { *os << c.name; }

std::string as_printed(double error)
{
    if (error == 0.0) {
        return "0";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1e", error);
    return text;
}

class AccuracyTable : public testing::TestWithParam<accuracy_case> {};

TEST_P(AccuracyTable, IsReadmesRow)
{
    const accuracy_case& c = GetParam();
    golden_min::options o;
    o.absolute_tolerance = c.tolerance;
    const golden_min::result golden = golden_min::minimize(c.a, c.b, c.f, o);
    o.method = method::interpolating;
    const golden_min::result interpolating = golden_min::minimize(c.a, c.b, c.f, o);
    EXPECT_EQ(golden.evaluations, c.golden_evaluations);
    EXPECT_EQ(as_printed(std::fabs(golden.x - c.minimizer)), c.golden_error);
    EXPECT_EQ(interpolating.evaluations, c.interpolating_evaluations);
    EXPECT_EQ(as_printed(std::fabs(interpolating.x - c.minimizer)), c.interpolating_error);
    EXPECT_EQ(interpolating.how, c.interpolating_ending);
}

constexpr double pi = 3.141592653589793;

INSTANTIATE_TEST_SUITE_P(
    Readme, AccuracyTable,
    testing::Values(accuracy_case{"cos_1e_8", cosine, 0.0, 6.28, pi, 1e-8, 45, "8.1e-09", 8,
                                  "4.0e-13", ending::tolerance_reached},
                    accuracy_case{"cos_1e_12", cosine, 0.0, 6.28, pi, 1e-12, 64, "1.1e-08", 10,
                                  "4.0e-13", ending::flat_values},
                    accuracy_case{"cos_0", cosine, 0.0, 6.28, pi, 0.0, 87, "1.1e-08", 10, "4.0e-13",
                                  ending::flat_values},
                    accuracy_case{"slow_cos_1e_8", slow_cosine, 0.0, 628.0, 100 * pi, 1e-8, 54,
                                  "1.1e-06", 8, "4.0e-11", ending::tolerance_reached},
                    accuracy_case{"slow_cos_0", slow_cosine, 0.0, 628.0, 100 * pi, 0.0, 86,
                                  "1.1e-06", 10, "4.0e-11", ending::flat_values},
                    accuracy_case{"parabola_1e_12", parabola, 0.0, 1.0, 0.3, 1e-12, 60, "1.8e-13",
                                  6, "0", ending::tolerance_reached},
                    accuracy_case{"parabola_0", parabola, 0.0, 1.0, 0.3, 0.0, 87, "5.6e-17", 6, "0",
                                  ending::resolution_limit}),
    [](const testing::TestParamInfo<accuracy_case>& row) { return std::string(row.param.name); });

}  // namespace
