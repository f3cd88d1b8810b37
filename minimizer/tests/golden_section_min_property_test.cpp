// SPDX-License-Identifier: MIT
// Randomized properties of golden_section_min over intervals of every kind, from a fixed seed:
// every magnitude, sign and width, in either order, equal, infinite and NaN ends, over six
// objectives. check_search_properties says what each call must show.
#include "golden_section_min.h"

#include "double_bits.h"
#include "evaluation_log.h"
#include "plain_golden_loop.h"
#include "search_properties.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ios>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// splitmix64: the same sequence on every platform, unlike the standard distributions.
class random_bits {
public:
    explicit random_bits(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30U)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27U)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31U);
    }

    std::uint64_t below(std::uint64_t n) { return next() % n; }

private:
    std::uint64_t state_;
};

// A finite double of any magnitude, subnormals included, either sign.
double any_finite(random_bits& rng)
{
    const std::uint64_t exponent = rng.below(2047);  // 2047 would be infinity or NaN
    const std::uint64_t mantissa = rng.next() >> 12U;
    const std::uint64_t sign = rng.next() >> 63U;
    return from_bits(sign << 63U | exponent << 52U | mantissa);
}

double special(random_bits& rng)
{
    const double specials[] = {0.0,      -0.0,    inf,          -inf,   nan, DBL_MAX,
                               -DBL_MAX, DBL_MIN, DBL_TRUE_MIN, 0x1p27, 1e9, -1e9};
    return specials[rng.below(sizeof specials / sizeof specials[0])];
}

// The other end: from the same end to the whole range away, in either order.
double partner(random_bits& rng, double a)
{
    switch (rng.below(6)) {
    case 0: return any_finite(rng);
    case 1: return a;
    case 2: {  // a few units in the last place away
        double b = a;
        for (std::uint64_t steps = rng.below(12); steps > 0; --steps) {
            b = std::nextafter(b, inf);
        }
        return b;
    }
    case 3: return a + std::ldexp(1.0, static_cast<int>(rng.below(80)) - 40);  // width 2^-40..2^39
    case 4: return -a;
    default: return special(rng);
    }
}

double cosine(double x) { return std::cos(x); }
double parabola(double x) { return (x - 1e3) * (x - 1e3); }
double constant(double /*x*/) { return 1.0; }
double nan_everywhere(double /*x*/) { return nan; }
double step(double x) { return x < 12345.678 ? 1.0 : 0.0; }
double bits_hash(double x)  // pseudo-random, but a function of x
{
    std::uint64_t u = bits_of(x) * 0x9e3779b97f4a7c15ULL;
    u ^= u >> 29U;
    return static_cast<double>(u >> 11U);
}

struct objective {
    const char* name;
    objective_fn f;
};

const objective objectives[] = {
    {"cosine", recorded<cosine>},     {"parabola", recorded<parabola>},
    {"constant", recorded<constant>}, {"nan_everywhere", recorded<nan_everywhere>},
    {"step", recorded<step>},         {"bits_hash", recorded<bits_hash>},
};

// The objectives whose values need no libm, so that they are the same on every target.
const objective exact_objectives[] = {
    {"parabola", recorded<parabola>},
    {"constant", recorded<constant>},
    {"nan_everywhere", recorded<nan_everywhere>},
    {"step", recorded<step>},
    {"bits_hash", recorded<bits_hash>},
};

struct interval {
    double lower;
    double upper;
};

interval random_interval(random_bits& rng)
{
    const double a = rng.below(8) == 0 ? special(rng) : any_finite(rng);
    const double b = partner(rng, a);
    return rng.below(2) == 0 ? interval{b, a} : interval{a, b};
}

template <std::size_t n> const objective& pick(random_bits& rng, const objective (&from)[n])
{
    return from[rng.below(n)];
}

// Folds the bits of x into a digest; every NaN counts as one pattern, since the sign of a NaN
// that the arithmetic makes is the processor's.
std::uint64_t folded(std::uint64_t digest, double x)
{
    const std::uint64_t bits = std::isnan(x) ? 0x7ff8000000000000ULL : bits_of(x);
    return (digest ^ bits) * 0x100000001b3ULL;
}

std::string describe(double a, double b, const objective& o)
{
    char text[160];
    std::snprintf(text, sizeof text, "golden_section_min(%a, %a, %s): ", a, b, o.name);
    return text;
}

TEST(RandomIntervals, HoldEveryProperty)
{
    random_bits rng(20261222);
    int failures = 0;
    for (int i = 0; i < 40000 && failures < 10; ++i) {
        const interval ends = random_interval(rng);
        const objective& o = pick(rng, objectives);
        const std::string broken = check_search_properties(ends.lower, ends.upper, o.f);
        if (!broken.empty()) {
            ADD_FAILURE() << describe(ends.lower, ends.upper, o) << broken;
            ++failures;
        }
    }
}

// A magnitude 2^e with e from low to high - 1, times a mantissa in [1, 2).
double magnitude(random_bits& rng, int low, int high)
{
    const double mantissa = 1.0 + static_cast<double>(rng.next() >> 11U) * 0x1p-53;
    const int exponent = low + static_cast<int>(rng.below(static_cast<std::uint64_t>(high - low)));
    return std::ldexp(mantissa, exponent) * (exponent == 1023 ? 0.5 : 1.0);
}

double random_sign(random_bits& rng) { return rng.below(2) == 0 ? 1.0 : -1.0; }

struct v_case {
    interval ends;
    v_shape v;
};

// An interval of any magnitude with its minimizer p inside: straddling zero with |p| from 2^-20
// to 2^20; on one side of zero; or with p as large as the ends.
v_case random_v_case(random_bits& rng)
{
    const v_shape slopes{0.0, magnitude(rng, -20, 21), magnitude(rng, -20, 21)};
    const double p = random_sign(rng) * magnitude(rng, -20, 21);
    switch (rng.below(3)) {
    case 0: {  // straddling zero
        const double reach = magnitude(rng, 21, 1024);
        const double other = magnitude(rng, 21, 1024);
        return {{-reach, other}, {p, slopes.falling_slope, slopes.rising_slope}};
    }
    case 1: {  // one side of zero, ends of any magnitude around p
        const double low =
            std::fabs(p) * (1.0 - std::ldexp(1.0, -1 - static_cast<int>(rng.below(50))));
        const double high = std::fabs(p) + magnitude(rng, -40, 1023);
        const interval ends = p > 0 ? interval{low, high} : interval{-high, -low};
        return {ends, {p, slopes.falling_slope, slopes.rising_slope}};
    }
    default: {  // p as large as the ends
        const double end = magnitude(rng, -30, 1023);
        const double inside = end * (0.25 + 0.5 * static_cast<double>(rng.below(1000)) / 1000.0);
        const double sign = random_sign(rng);
        const interval ends = sign > 0 ? interval{-end * 0.5, end} : interval{-end, end * 0.5};
        return {ends, {sign * inside * 0.5, slopes.falling_slope, slopes.rising_slope}};
    }
    }
}

TEST(KnownMinimizer, IsFoundOnIntervalsOfEveryMagnitude)
{
    random_bits rng(20261224);
    int failures = 0;
    for (int i = 0; i < 20000 && failures < 10; ++i) {
        const v_case c = random_v_case(rng);
        const std::string broken = check_finds_minimizer(c.ends.lower, c.ends.upper, c.v);
        if (!broken.empty()) {
            ADD_FAILURE() << "golden_section_min(" << std::hexfloat << c.ends.lower << ", "
                          << c.ends.upper << ") for p " << c.v.p << ", slopes " << c.v.falling_slope
                          << " and " << c.v.rising_slope << ": " << broken;
            ++failures;
        }
    }
}

// Options from a seed: tolerances from 0 up, absolute or relative, and evaluation limits.
golden_min::options random_options(random_bits& rng)
{
    golden_min::options o;
    switch (rng.below(4)) {
    case 0: break;  // the defaults
    case 1: o.absolute_tolerance = rng.below(4) == 0 ? 0.0 : magnitude(rng, -1074, 30); break;
    case 2:
        o.absolute_tolerance = rng.below(2) == 0 ? 0.0 : magnitude(rng, -60, 0);
        o.relative_tolerance = magnitude(rng, -60, 0);
        break;
    default: o.absolute_tolerance = 0.0; break;
    }
    if (rng.below(3) == 0) {
        o.max_evaluations = 2 + static_cast<int>(rng.below(200));
    }
    if (rng.below(2) == 0) {
        o.method = golden_min::method::interpolating;
    }
    return o;
}

// The interpolating method on the known-minimizer cases, with the default tolerance: the
// minimizer always inside the bracket, every point inside the interval, within its bound.
TEST(KnownMinimizer, IsKeptInsideTheBracketByTheInterpolatingMethod)
{
    random_bits rng(20261224);
    golden_min::options o;
    o.method = golden_min::method::interpolating;
    int failures = 0;
    for (int i = 0; i < 20000 && failures < 10; ++i) {
        const v_case c = random_v_case(rng);
        const std::string broken = check_search_with_options(c.ends.lower, c.ends.upper, c.v, o);
        if (!broken.empty()) {
            ADD_FAILURE() << "interpolating(" << std::hexfloat << c.ends.lower << ", "
                          << c.ends.upper << ") for p " << c.v.p << ", slopes " << c.v.falling_slope
                          << " and " << c.v.rising_slope << ": " << broken;
            ++failures;
        }
    }
}

TEST(RandomOptions, KeepTheMinimizerInsideAndThePointsInOrder)
{
    random_bits rng(20261225);
    int failures = 0;
    for (int i = 0; i < 10000 && failures < 10; ++i) {
        const v_case c = random_v_case(rng);
        const golden_min::options o = random_options(rng);
        const std::string broken = check_search_with_options(c.ends.lower, c.ends.upper, c.v, o);
        if (!broken.empty()) {
            ADD_FAILURE() << "search(" << std::hexfloat << c.ends.lower << ", " << c.ends.upper
                          << ") for p " << c.v.p << " with tolerances " << o.absolute_tolerance
                          << ", " << o.relative_tolerance << " and limit " << std::dec
                          << o.max_evaluations << ": " << broken;
            ++failures;
        }
    }
}

// Every evaluation point and result of 100,000 searches, folded into one digest worked out on
// x86-64 (1,988 of them place their inner points afresh where the plain loop lost their order): the
// same on every target and under any flags. A compiler that keeps intermediates in wider registers
// (the x87 unit of 32-bit x86) or contracts a multiply-add changes it.
TEST(RandomIntervals, GiveTheSameBitsOnEveryTarget)
{
    random_bits rng(20261223);
    std::uint64_t digest = 0xcbf29ce484222325ULL;
    for (int i = 0; i < 100000; ++i) {
        const interval ends = random_interval(rng);
        const recorded_call call =
            record_call(ends.lower, ends.upper, pick(rng, exact_objectives).f);
        digest = std::accumulate(call.points.begin(), call.points.end(), digest, folded);
        digest = folded(digest, call.result);
    }
    EXPECT_EQ(digest, 0x9f81a67c8e648e72ULL);
}

// The global method on the known-minimizer cases with random options, without and with a
// Lipschitz constant of both slopes: every point inside and none twice, within its bound, the
// same bits through minimize, search and ask_tell, and every certificate true.
TEST(RandomOptions, KeepTheGlobalMethodsPromises)
{
    random_bits rng(20261226);
    int failures = 0;
    for (int i = 0; i < 3000 && failures < 10; ++i) {
        const v_case c = random_v_case(rng);
        golden_min::options o = random_options(rng);
        o.method = golden_min::method::global;
        o.lipschitz = rng.below(2) == 0 ? 0.0 : std::fmax(c.v.falling_slope, c.v.rising_slope);
        const std::string broken = check_global_search(c.ends.lower, c.ends.upper, c.v, o);
        if (!broken.empty()) {
            ADD_FAILURE() << "global(" << std::hexfloat << c.ends.lower << ", " << c.ends.upper
                          << ") for p " << c.v.p << ", slopes " << c.v.falling_slope << " and "
                          << c.v.rising_slope << ", L " << o.lipschitz << ": " << broken;
            ++failures;
        }
    }
}

}  // namespace
