// SPDX-License-Identifier: MIT
// The three ways to hand golden_section_min an objective (a plain function, a function with a
// context pointer, any callable), calls made from inside an objective, and calls on several
// threads at once. For the same values of the objective, all must give the same bits.
#include "golden_section_min.h"

#include "double_bits.h"
#include "evaluation_log.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <thread>
#include <vector>

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

double cosine(double x) { return std::cos(x); }
double parabola(double x) { return (x - 0.3) * (x - 0.3); }

double logged_cosine(double x, void* context)
{
    static_cast<std::vector<double>*>(context)->push_back(x);
    return std::cos(x);
}

struct interval {
    const char* name;
    double a;
    double b;
};

void PrintTo(const interval& c, std::ostream* os) { *os << c.name; }

class EveryForm : public testing::TestWithParam<interval> {};

TEST_P(EveryForm, EvaluatesTheSamePointsAndReturnsTheSameBits)
{
    const interval& c = GetParam();
    const recorded_call plain = record_call(c.a, c.b, recorded<cosine>);

    std::vector<double> context_points;
    const double context_result = golden_section_min(c.a, c.b, logged_cosine, &context_points);

    std::vector<double> lambda_points;
    const double lambda_result = golden_section_min(c.a, c.b, [&lambda_points](double x) {
        lambda_points.push_back(x);
        return std::cos(x);
    });

    EXPECT_EQ(bits_of(context_points), bits_of(plain.points));
    EXPECT_EQ(bits_of(lambda_points), bits_of(plain.points));
    EXPECT_EQ(bits_of(context_result), bits_of(plain.result));
    EXPECT_EQ(bits_of(lambda_result), bits_of(plain.result));
}

INSTANTIATE_TEST_SUITE_P(
    Table, EveryForm,
    testing::Values(interval{"ordinary", 0.0, 6.28}, interval{"reversed", 5.0, 1.0},
                    interval{"equal_ends", 2.5, 2.5}, interval{"stuck_bracket", 1e9, 1000000010.0},
                    interval{"infinite_end", 0.0, inf},
                    interval{"overflowing_width", -DBL_MAX, DBL_MAX}),
    [](const testing::TestParamInfo<interval>& param_info) { return param_info.param.name; });

// Called by reference: a function object that can be neither copied nor moved still works, and
// what it does to itself is seen afterwards. A const one works too.
struct counting_parabola {
    counting_parabola() = default;
    counting_parabola(const counting_parabola&) = delete;
    counting_parabola(counting_parabola&&) = delete;
    counting_parabola& operator=(const counting_parabola&) = delete;
    counting_parabola& operator=(counting_parabola&&) = delete;
    ~counting_parabola() = default;

    int evaluations = 0;
    double operator()(double x)
    {
        ++evaluations;
        return parabola(x);
    }
};

TEST(CallableForm, CallsTheObjectItselfNeverACopy)
{
    counting_parabola f;
    const double result = golden_section_min(0.0, 6.28, f);
    EXPECT_EQ(f.evaluations, 43);
    EXPECT_EQ(bits_of(result), bits_of(golden_section_min(0.0, 6.28, parabola)));

    const auto const_lambda = [](double x) { return parabola(x); };
    EXPECT_EQ(bits_of(golden_section_min(0.0, 6.28, const_lambda)), bits_of(result));
}

// A callable whose unary & is its own business: it hands out another object, a decoy with its
// minimum elsewhere. The search must call the very object it was given.
struct misleading_address {
    double vertex;
    const misleading_address* decoy;
    const misleading_address* operator&() const { return decoy; }
    double operator()(double x) const { return std::fabs(x - vertex); }
};

TEST(CallableForm, CallsTheObjectWhateverItsUnaryAmpersandSays)
{
    const misleading_address decoy{3.0, nullptr};
    const misleading_address honest{-2.0, &decoy};
    EXPECT_NEAR(golden_section_min(-5.0, 5.0, honest), -2.0, 2e-8);
}

TEST(CallableForm, ParametersComeWithTheCallable)
{
    for (const double vertex : {-2.0, 0.5, 3.0}) {
        const double found =
            golden_section_min(-5.0, 5.0, [vertex](double x) { return std::fabs(x - vertex); });
        EXPECT_NEAR(found, vertex, 2e-8);
    }
}

// An objective that itself runs a search: the inner searches must not disturb the outer one.
TEST(NestedCalls, InnerSearchesLeaveTheOuterOneUntouched)
{
    const double inner_alone = golden_section_min(0.0, 6.28, cosine);
    const recorded_call outer_alone = record_call(-1.0, 4.0, recorded<parabola>);

    std::vector<double> inner_results;
    std::vector<double> outer_points;
    const double outer = golden_section_min(-1.0, 4.0, [&](double x) {
        outer_points.push_back(x);
        std::vector<double> unused;
        inner_results.push_back(golden_section_min(0.0, 6.28, logged_cosine, &unused));
        return parabola(x);
    });

    EXPECT_EQ(bits_of(outer), bits_of(outer_alone.result));
    EXPECT_EQ(bits_of(outer_points), bits_of(outer_alone.points));
    ASSERT_EQ(inner_results.size(), outer_alone.points.size());
    for (const double inner : inner_results) {
        EXPECT_EQ(bits_of(inner), bits_of(inner_alone));
    }
}

// Searches on two threads at once give what the same searches give one after another.
TEST(Threads, SearchesAtOnceGiveWhatTheyGiveAlone)
{
    const auto searches = [](double shift, std::vector<double>& results) {
        for (int i = 0; i < 300; ++i) {
            const double vertex = shift + i * 0.01;
            results.push_back(golden_section_min(
                -10.0, 10.0, [vertex](double x) { return (x - vertex) * (x - vertex); }));
        }
    };
    std::vector<double> alone_first;
    std::vector<double> alone_second;
    searches(-1.0, alone_first);
    searches(1.0, alone_second);

    std::vector<double> first;
    std::vector<double> second;
    std::thread one(searches, -1.0, std::ref(first));
    std::thread two(searches, 1.0, std::ref(second));
    one.join();
    two.join();
    EXPECT_EQ(bits_of(first), bits_of(alone_first));
    EXPECT_EQ(bits_of(second), bits_of(alone_second));
}

}  // namespace
