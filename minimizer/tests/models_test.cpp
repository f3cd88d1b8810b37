// SPDX-License-Identifier: MIT
// The interpolating method's models on points and values chosen so that every operation is
// exact: each row's numbers are worked by hand, and compared bit for bit (a NaN matches any
// NaN; -0 differs from +0).
#include "engine/models.h"

#include "double_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <ios>
#include <limits>
#include <ostream>
#include <vector>

namespace {

namespace engine = golden_min::engine;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// What a model gives: for the parabola its slope and curvature at x, the step to its vertex and
// its misfit at a further point; for the two lines the step to their kink and its misfit.
using numbers = std::vector<double>;

struct model_case {
    const char* name;
    std::function<numbers()> model;
    numbers expected;
};

void PrintTo(const model_case& c, std::ostream* os) { *os << c.name; }

// The parabola through (x, fx), (w, fw), (v, fv), and its misfit at (point, value).
std::function<numbers()> parabola(double x, double fx, double w, double fw, double v, double fv,
                                  double point, double value)
{
    return [=] {
        const engine::parabola p = engine::parabola_through(x, fx, w, fw, v, fv);
        return numbers{p.slope, p.curvature, engine::parabola_step(p).step,
                       engine::parabola_misfit(p, x, fx, point, value)};
    };
}

// The two lines from (x, fx), its neighbours (a, fa) and (b, fb), and the points beyond them,
// (a2, fa2) and (b2, fb2).
std::function<numbers()> lines(double x, double fx, double a, double fa, double a2, double fa2,
                               double b, double fb, double b2, double fb2, double threshold)
{
    return [=] {
        const engine::model_step kink =
            engine::kink_step(x, fx, a, fa, a2, fa2, b, fb, b2, fb2, threshold);
        return numbers{kink.step, kink.misfit};
    };
}

bool same(double got, double expected)
{
    return std::isnan(expected) ? std::isnan(got) : bits_of(got) == bits_of(expected);
}

class Models : public testing::TestWithParam<model_case> {};

TEST_P(Models, GiveTheNumbersWorkedByHand)
{
    const model_case& c = GetParam();
    const numbers got = c.model();
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_TRUE(same(got[i], c.expected[i]))
            << "number " << i << ": " << std::hexfloat << got[i] << ", expected " << c.expected[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Models,
    testing::Values(
        // (t - 3)^2 through 2, 4 and 5: chord slopes 0 and 3 / 3 = 1, curvature (0 - 1) / (2 - 3)
        // = 1, slope 0 - 1 * 2 = -2, step 2 / 2 = 1 to the vertex at 3. At 1 it foretells
        // 1 + 2 + 1 = 4 for a value of 5.
        model_case{"vertex_right_of_x",
                   parabola(2.0, 1.0, 4.0, 1.0, 5.0, 4.0, 1.0, 5.0),
                   {-2.0, 1.0, 1.0, 1.0}},
        // 2 (t + 1)^2 through 0, 1 and -2: chord slopes 6 and 0 / -2 = -0, curvature 6 / 3 = 2,
        // slope 6 - 2 = 4, step -4 / 4 = -1. At the vertex it foretells 2 - 4 + 2 = 0 exactly.
        model_case{"vertex_left_of_x",
                   parabola(0.0, 2.0, 1.0, 8.0, -2.0, 2.0, -1.0, 0.0),
                   {4.0, 2.0, -1.0, 0.0}},
        // 4 (t - 0.375)^2 through 0.5, 0.25 and 1 (values 1/16, 1/16, 25/16): chord slopes -0
        // and 1.5 / 0.5 = 3, curvature -3 / -0.75 = 4, slope -0 + 4 * 0.25 = 1, step -1 / 8.
        // At 0 it foretells 1/16 - 1/2 + 1 = 9/16 for a value of 1.
        model_case{"vertex_at_a_binary_fraction",
                   parabola(0.5, 0.0625, 0.25, 0.0625, 1.0, 1.5625, 0.0, 1.0),
                   {1.0, 4.0, -0.125, 0.4375}},
        // On the line 1 + t: curvature 0 / -1 = -0, slope 1 - (-0) = 1; no vertex. At 0 the
        // line foretells 1, its own value.
        model_case{
            "collinear", parabola(1.0, 2.0, 2.0, 3.0, 3.0, 4.0, 0.0, 1.0), {1.0, -0.0, nan, 0.0}},
        // -t^2 through 1, 2 and 0: chord slopes -3 and 1 / -1 = -1, curvature -2 / 2 = -1,
        // slope -3 + 1 = -2; a maximum, no step. At 3 it foretells -1 - 4 - 4 = -9.
        model_case{
            "concave", parabola(1.0, -1.0, 2.0, -4.0, 0.0, 0.0, 3.0, -9.0), {-2.0, -1.0, nan, 0.0}},
        // w on x: the chord slope 0 / 0 is NaN, and so is everything from it.
        model_case{
            "w_on_x", parabola(1.0, 1.0, 1.0, 1.0, 2.0, 4.0, 0.0, 1.0), {nan, nan, nan, nan}},
        // w and v one point with two values: chord slopes 2 and 1, curvature 1 / 0 = inf, slope
        // 2 - inf = -inf; no step, and -2 inf + 4 inf at 2 is NaN.
        model_case{
            "w_on_v", parabola(0.0, 0.0, 1.0, 2.0, 1.0, 1.0, 2.0, 4.0), {-inf, inf, nan, nan}},
        model_case{
            "nan_value", parabola(0.0, 1.0, 1.0, 2.0, -1.0, nan, 2.0, 5.0), {nan, nan, nan, nan}},
        // An infinite value: chord slopes inf and -1, curvature inf / 2 = inf, slope
        // inf - inf = NaN.
        model_case{"infinite_value",
                   parabola(0.0, 0.0, 1.0, inf, -1.0, 1.0, 2.0, 4.0),
                   {nan, inf, nan, nan}},
        // -2^50 t + 2^-975 t^2 through 0 and +-2^973 (values -2^1023 + 2^971 and 2^1023 +
        // 2^971, both exact): chord slopes -2^50 + 1/4 and -2^50 - 1/4, curvature
        // (1/2) / 2^974, slope -2^50 + 1/4 - 1/4. The vertex, 2^50 / 2^-974 = 2^1024 away,
        // overflows: no step. At 2^973 it foretells its value exactly.
        model_case{"vertex_beyond_the_largest_double",
                   parabola(0.0, 0.0, 0x1p973, -0x1p1023 + 0x1p971, -0x1p973, 0x1p1023 + 0x1p971,
                            0x1p973, -0x1p1023 + 0x1p971),
                   {-0x1p50, 0x1p-975, nan, 0.0}},

        // 1 - t through -1, 0 and x = 0.5, and 2t - 1.25 through 1 and 2: the line through x
        // and 0 foretells 2 at -1 (misfit 0); the kink is (0.25 - 1) / (-1 - 2) = 0.25 from x,
        // at 0.75. The other way round (misfit |0.5 + 0.75 - 2.75| = 1.5) is worse.
        model_case{"kink_right_of_x",
                   lines(0.5, 0.5, 0.0, 1.0, -1.0, 2.0, 1.0, 0.75, 2.0, 2.75, inf),
                   {0.25, 0.0}},
        // The same lines held to a misfit below 0: neither way round is.
        model_case{"misfit_not_below_the_threshold",
                   lines(0.5, 0.5, 0.0, 1.0, -1.0, 2.0, 1.0, 0.75, 2.0, 2.75, 0.0),
                   {nan, inf}},
        // Its mirror image: -2t - 1.25 through -2 and -1, t + 1 through x = -0.5, 0 and 1. The
        // line through x and -1 misses 2.75 at -2 by 1.5 (its kink, at x, is 0 / -1.5 = -0);
        // the line through x and 0 foretells 2 at 1 (misfit 0), and wins: (0.25 - 1) / 3 =
        // -0.25 from x, at -0.75.
        model_case{"kink_left_of_x",
                   lines(-0.5, 0.5, -1.0, 0.75, -2.0, 2.75, 0.0, 1.0, 1.0, 2.0, inf),
                   {-0.25, 0.0}},
        // The lines meet at b itself: (-0.5 - 0.5) / -2 = 0.5 from x, still taken.
        model_case{"kink_at_the_neighbour",
                   lines(0.5, 0.5, 0.0, 1.0, -1.0, 2.0, 1.0, 0.0, 2.0, 1.0, inf),
                   {0.5, 0.0}},
        // x on the lower end: the line through x and a is 0 / 0, but the lines from the other
        // side meet at x, (0 + -0) / 1.5 = +0 from it.
        model_case{"x_on_the_lower_end",
                   lines(0.0, 0.5, 0.0, 0.5, -1.0, 1.5, 1.0, 1.0, 2.0, 1.5, inf),
                   {0.0, 0.0}},
        // x on the upper end: the line through x and b is 0 / 0, and the others meet at x,
        // (0 + 0) / -1.5 = -0 from it.
        model_case{"x_on_the_upper_end",
                   lines(1.0, 0.5, 0.0, 1.0, -1.0, 1.5, 1.0, 0.5, 2.0, 1.5, inf),
                   {-0.0, 0.0}},
        // The line through 1 and 2 meets 1 - t at 1.5, (-1.25 - 0.25) / -1.5 = 1 from x,
        // beyond b; the line through x and b falls.
        model_case{"lines_meet_beyond_the_upper_neighbour",
                   lines(0.5, 0.5, 0.0, 1.0, -1.0, 2.0, 1.0, -0.75, 2.0, -0.25, inf),
                   {nan, inf}},
        // Its mirror image: the line through -2 and -1 meets t + 1 at -1.5, (-1.25 - 0.25) / 1.5
        // = -1 from x, beyond a; the line through x and a rises.
        model_case{"lines_meet_beyond_the_lower_neighbour",
                   lines(-0.5, 0.5, -1.0, -0.75, -2.0, -0.25, 0.0, 1.0, 1.0, 2.0, inf),
                   {nan, inf}},
        // Values rising throughout: t through -1, 0 and x = 0.5 meets 3t - 1.75 through 1 and 2
        // at (0.75 - 1.5) / -2 = 0.375 from x, but no line falls.
        model_case{"values_rising_throughout",
                   lines(0.5, 0.5, 0.0, 0.0, -1.0, -1.0, 1.0, 1.25, 2.0, 4.25, inf),
                   {nan, inf}},
        // Values falling throughout: 1 - t through -1, 0 and x = 0.5 meets 0.625 - 0.5 t through
        // 1 and 2 at (-0.375 + 0.25) / -0.5 = 0.25 from x, but no line rises.
        model_case{"values_falling_throughout",
                   lines(0.5, 0.5, 0.0, 1.0, -1.0, 2.0, 1.0, 0.125, 2.0, -0.375, inf),
                   {nan, inf}},
        // A cusp, 1 at x = 0.5, 1.75 at 0 and 1, 2 at -1 and 2: each pair of outer points lies
        // on a line above x's value at x, which meets the line through x on x's far side.
        model_case{"lines_meet_on_the_far_side_of_x",
                   lines(0.5, 1.0, 0.0, 1.75, -1.0, 2.0, 1.0, 1.75, 2.0, 2.0, inf),
                   {nan, inf}},
        // All five on the line -t: parallel lines meet nowhere (0 / 0), and neither rises.
        model_case{"parallel_lines",
                   lines(0.5, -0.5, 0.0, 0.0, -1.0, 1.0, 1.0, -1.0, 2.0, -2.0, inf),
                   {nan, inf}},
        model_case{"kink_nan_value",
                   lines(0.5, 0.5, 0.0, 1.0, -1.0, 2.0, 1.0, 0.75, 2.0, nan, inf),
                   {nan, inf}},
        // An infinite value beyond a: that way round misses it infinitely, and the other's
        // kink, -inf / inf, is NaN.
        model_case{"kink_infinite_value",
                   lines(0.5, 0.5, 0.0, 1.0, -1.0, inf, 1.0, 0.75, 2.0, 2.75, inf),
                   {nan, inf}}));

}  // namespace
