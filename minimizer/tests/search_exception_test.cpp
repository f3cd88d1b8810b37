// SPDX-License-Identifier: MIT
// An objective that throws inside golden_min::search::step(): the search must be exactly as it
// was before that step, and stepping on must give the points and the result of
// golden_min::minimize, bit for bit. Thrown at every call of a table of searches.
#include "golden_section_min.h"

#include "double_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct throwing_case {
    const char* name;
    double a;
    double b;
    double (*f)(double);
    golden_min::options options;
};

void PrintTo(const throwing_case& c, std::ostream* os) { *os << c.name; }

double cosine(double x) { return std::cos(x); }
double to_three_tenths(double x) { return std::fabs(x - 0.3); }
double to_1e9_and_next(double x) { return std::fabs(x - std::nextafter(1e9, inf)); }
double constant(double /*x*/) { return 1.0; }
double nan_right_of_half(double x) { return x > 0.5 ? nan : (x - 0.25) * (x - 0.25); }
double to_binade_edge(double x) { return std::fabs(x - -0x1.ffffffffffffep+25); }

// The objective of one test: f, recording each value it returns, and throwing once, at the
// call numbered throw_at (from 1), instead of returning.
struct throwing_objective {
    double (*f)(double);
    int throw_at;
    int calls = 0;
    std::vector<double> returned_points;
    double operator()(double x)
    {
        if (++calls == throw_at) {
            throw std::runtime_error("thrown at call " + std::to_string(calls));
        }
        returned_points.push_back(x);
        return f(x);
    }
};

// Everything a search tells, as bits.
std::vector<std::uint64_t> snapshot(const golden_min::search& s)
{
    const golden_min::result r = s.outcome();
    return {bits_of(s.lower()),
            bits_of(s.upper()),
            bits_of(s.x1()),
            bits_of(s.x2()),
            bits_of(s.f1()),
            bits_of(s.f2()),
            static_cast<std::uint64_t>(s.evaluations()),
            static_cast<std::uint64_t>(s.iterations()),
            static_cast<std::uint64_t>(s.ended()),
            bits_of(r.x),
            bits_of(r.lower),
            bits_of(r.upper),
            bits_of(r.best_x),
            bits_of(r.best_value),
            static_cast<std::uint64_t>(r.evaluations),
            static_cast<std::uint64_t>(r.iterations),
            static_cast<std::uint64_t>(r.how)};
}

class ThrowingObjective : public testing::TestWithParam<throwing_case> {};

TEST_P(ThrowingObjective, LeavesTheSearchAsBeforeTheStepAndStepsOnToMinimizesResult)
{
    const throwing_case& c = GetParam();
    throwing_objective reference{c.f, 0, 0, {}};
    const golden_min::result expected = golden_min::minimize(c.a, c.b, reference, c.options);
    ASSERT_GT(expected.evaluations, 2);

    for (int throw_at = 1; throw_at <= expected.evaluations; ++throw_at) {
        SCOPED_TRACE("thrown at call " + std::to_string(throw_at));
        throwing_objective f{c.f, throw_at, 0, {}};
        if (throw_at <= 2) {
            // The two first evaluations belong to the construction, which passes the exception on.
            EXPECT_THROW(golden_min::search(c.a, c.b, f, c.options), std::runtime_error);
            continue;
        }
        golden_min::search s(c.a, c.b, f, c.options);
        bool threw = false;
        bool goes_on = !s.ended();
        while (goes_on) {
            const std::vector<std::uint64_t> before = snapshot(s);
            const int iterations_before = s.iterations();
            try {
                goes_on = s.step();
            } catch (const std::runtime_error&) {
                threw = true;
                // The ends of a stuck bracket, the last two evaluations, follow the iteration
                // that left it stuck within one step(): a throw there leaves that iteration made.
                const bool at_stuck_end = expected.how == golden_min::ending::resolution_limit &&
                                          throw_at > expected.evaluations - 2;
                if (at_stuck_end) {
                    EXPECT_EQ(s.iterations(), iterations_before + 1);
                    EXPECT_FALSE(s.ended());
                } else {
                    ASSERT_EQ(snapshot(s), before);
                }
                // A step of two evaluations (points placed afresh, the ends of a stuck bracket)
                // may have made its first: the search keeps that value, and stepping on
                // evaluates only the point that threw, so that the points are minimize's.
            }
        }
        EXPECT_TRUE(threw);
        EXPECT_EQ(bits_of(f.returned_points), bits_of(reference.returned_points));
        EXPECT_EQ(bits_of_result(s.outcome()), bits_of_result(expected));
        EXPECT_FALSE(s.step());
    }
}

constexpr golden_min::options defaults{};

INSTANTIATE_TEST_SUITE_P(
    Table, ThrowingObjective,
    testing::Values(
        throwing_case{"cos_0_to_6_28", 0.0, 6.28, cosine, defaults},
        // Fresh placements: the carried point drifts on this wide interval.
        throwing_case{"wide_around_zero", -1e20, 1e20, to_three_tenths, defaults},
        // A stuck bracket, ended by evaluating both ends.
        throwing_case{"stuck_at_1e9", 1e9, std::nextafter(1e9, inf), to_1e9_and_next, defaults},
        throwing_case{"cos_1e9_to_1000000010", 1e9, 1000000010.0, cosine, defaults},
        throwing_case{"ties_everywhere", 0.0, 1.0, constant, defaults},
        throwing_case{"nan_on_the_right", 0.0, 1.0, nan_right_of_half, defaults},
        throwing_case{"binade_edge", -0x1.0000000000009p+26, -0x1.ffffffffffffep+25, to_binade_edge,
                      golden_min::options{0.0, 0.0, 0}},
        throwing_case{"evaluation_limit", 0.0, 6.28, cosine, golden_min::options{2e-8, 0.0, 20}},
        throwing_case{"relative_tolerance", 1.0, 1e6, to_three_tenths,
                      golden_min::options{0.0, 1e-9, 0}}),
    [](const testing::TestParamInfo<throwing_case>& param) {
        return std::string(param.param.name);
    });

}  // namespace
