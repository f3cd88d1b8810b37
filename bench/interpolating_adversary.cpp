// SPDX-License-Identifier: MIT
// The interpolating method's steps against adversaries: objectives that choose their values to
// keep the bracket wide (by looking ahead at both outcomes of each step), scripted runs of lower,
// higher, equal and NaN values, values drawn at random on every call, the problem set's own
// objectives, and a beam search through the values an objective could give, over copies of
// golden_min::ask_tell (the strongest of them: see "The beam adversary" below). For each run it
// checks what the method promises, whatever the values:
//   - the evaluations never pass evaluation_bound (the proven bound);
//   - every point evaluated lies in the first interval, and no point is evaluated twice;
//   - the bracket only narrows, and holds x;
//   - for the problem set's objectives (each with a single minimum), the bracket holds the
//     minimizer after every step.
// The beam search checks the bound and the interval for every copy it makes, and replays its
// longest search through golden_min::minimize (the same count, no point twice). It prints the
// most evaluations any adversary reached beside the bound, and fails (status 1) on any breach,
// and where a beam search reaches another count than the one pinned here (the method's steps
// have changed: if that is meant, pin the new count). All but the beam search drive the
// engine's steps (minimizer/engine/interpolating_steps.h) themselves, so that an adversary can
// look ahead at both outcomes of a step.
//
// Usage: interpolating_adversary [--long | --width N]
//   (none)     the test: each beam search with the width that keeps it to about a second
//   --long     the wider beam searches whose figures README.md gives (a minute or two):
//              interpolating_adversary --long
//   --width N  every beam search with N searches kept at each step
// Only the test's widths are checked against the pinned counts.
#include "engine/protocol.h"
#include "golden_section_min.h"
#include "test_problems.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <unordered_set>
#include <vector>

namespace {

namespace engine = golden_min::engine;
using state = engine::interpolating_state;

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

int breaches = 0;

void breach(const char* what, const char* adversary, double a, double b, double tolerance)
{
    ++breaches;
    std::printf("BREACH: %s (%s on [%g, %g], tolerance %g)\n", what, adversary, a, b, tolerance);
}

// The bound the proof gives for [a, b] and these options, worked out as the proof states it.
double evaluation_bound(double a, double b, const golden_min::options& o)
{
    if (!(a <= b) || !std::isfinite(a) || !std::isfinite(b)) {
        return 0.0;
    }
    // P counts the checkpoints; a checkpoint's width is at most checkpoint_factor of the one
    // before (the proof at the end of minimizer/engine/interpolating_steps.h).
    const double m = std::fmax(std::fabs(a), std::fabs(b));
    const double e = 8.0 * 0x1p-53 * m + 0x1p-1073;
    const double shrink = engine::checkpoint_factor;
    const double t = o.absolute_tolerance;
    const double w_a = 2.0 * (engine::golden_steps + 1) * 512.0 * e / engine::power_of_g_steps;
    const double w_c = 128.0 * e;
    // From logarithms: the width of finite ends more than the largest double apart is twice
    // that of their halves.
    const auto periods = [shrink](double log_high, double log_low) {
        return log_high < log_low ? 0.0
                                  : std::floor((log_high - log_low) / -std::log(shrink)) + 1.0;
    };
    const double lowest_c = 0x1p-1066;
    const double log_w0 =
        std::isfinite(b - a) ? std::log(b - a) : std::log(b * 0.5 - a * 0.5) + std::log(2.0);
    const double p_a = periods(log_w0, std::log(t > w_a ? t : w_a));
    const double p_b =
        t >= w_a ? 0.0
                 : periods(std::fmin(std::log(w_a), log_w0), std::log(t > lowest_c ? t : lowest_c));
    const double last = t < w_c ? 1280.0 : 0.0;
    return 1.0 + (engine::free_steps + engine::golden_steps + 1) * p_a +
           (engine::free_steps + 24) * p_b + last + 4.0;
}

// What an adversary answers at u, knowing the state.
struct adversary {
    const char* name;
    double (*value)(const state& k, double u, std::mt19937_64& random);
};

// The width the bracket would have after the value fu at u.
double width_after(const state& k, double u, double fu)
{
    state trial = k;
    engine::take_value(trial, u, fu);
    return trial.b - trial.a;
}

// Of a lower and a higher value, the one that leaves the wider bracket.
double widest(const state& k, double u, std::mt19937_64& /*random*/)
{
    const double lower = k.fx - 1.0;
    const double higher = k.fx + 1.0;
    return width_after(k, u, lower) >= width_after(k, u, higher) ? lower : higher;
}

// The same, but the outcome that leaves x nearer an end, which starves the golden steps.
double lopsided(const state& k, double u, std::mt19937_64& /*random*/)
{
    const auto off_centre = [&](double fu) {
        state trial = k;
        engine::take_value(trial, u, fu);
        const double left = trial.x - trial.a;
        const double right = trial.b - trial.x;
        return (left > right ? left : right) / (trial.b - trial.a);
    };
    const double lower = k.fx - 1.0;
    const double higher = k.fx + 1.0;
    return off_centre(lower) >= off_centre(higher) ? lower : higher;
}

double always_higher(const state& k, double /*u*/, std::mt19937_64& /*random*/)
{
    return k.evaluations + 1.0;
}

double always_lower(const state& k, double /*u*/, std::mt19937_64& /*random*/)
{
    return -(k.evaluations + 1.0);
}

double always_equal(const state& /*k*/, double /*u*/, std::mt19937_64& /*random*/) { return 1.0; }

double always_nan(const state& /*k*/, double /*u*/, std::mt19937_64& /*random*/)
{
    return not_a_number;
}

double random_values(const state& /*k*/, double /*u*/, std::mt19937_64& random)
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(random);
}

// Random values, with NaN and infinities among them.
double random_specials(const state& /*k*/, double /*u*/, std::mt19937_64& random)
{
    switch (std::uniform_int_distribution<int>(0, 9)(random)) {
    case 0: return not_a_number;
    case 1: return std::numeric_limits<double>::infinity();
    case 2: return -std::numeric_limits<double>::infinity();
    default: return std::uniform_real_distribution<double>(-1.0, 1.0)(random);
    }
}

// A parabola whose minimum moves on every call: the models chase it.
double moving_parabola(const state& k, double u, std::mt19937_64& random)
{
    const double centre =
        k.a + std::uniform_real_distribution<double>(0.0, 1.0)(random) * (k.b - k.a);
    return (u - centre) * (u - centre);
}

// A V that flips its slopes: the two-line model chases it.
double flipping_vee(const state& k, double u, std::mt19937_64& random)
{
    const double slope = std::uniform_int_distribution<int>(0, 1)(random) == 0 ? 1.0 : 100.0;
    return u < k.x ? slope * (k.x - u) + 1.0 : (u - k.x) / slope + 1.0;
}

// Values that tie with the best within noise most of the time, which the noise test reads.
double near_ties(const state& k, double u, std::mt19937_64& random)
{
    const double best = std::isfinite(k.fx) ? k.fx : 1.0;
    const int pick = std::uniform_int_distribution<int>(0, 3)(random);
    return pick == 0 ? best + std::fabs(u - k.x) : best;
}

// Values from a parabola whose minimum sits just inside the smaller part beside x, so that
// the parabola through the best points asks for small steps that hardly narrow the bracket;
// the outcome is then the one that leaves the wider bracket.
double small_step_bait(const state& k, double u, std::mt19937_64& random)
{
    const double left = k.x - k.a;
    const double right = k.b - k.x;
    const double toward_smaller = left < right ? -1.0 : 1.0;
    const double reach = 1e-3 * (left < right ? left : right);
    const double centre = k.x + toward_smaller * reach;
    const double bait = (u - centre) * (u - centre);
    return std::uniform_int_distribution<int>(0, 3)(random) == 0 ? widest(k, u, random) : bait;
}

const adversary adversaries[] = {
    {"small-step bait", small_step_bait},
    {"widest outcome", widest},
    {"lopsided outcome", lopsided},
    {"always higher", always_higher},
    {"always lower", always_lower},
    {"always equal", always_equal},
    {"always NaN", always_nan},
    {"random values", random_values},
    {"random with NaN and inf", random_specials},
    {"moving parabola", moving_parabola},
    {"flipping V", flipping_vee},
    {"near ties", near_ties},
};

struct interval {
    double a, b;
};

const interval intervals[] = {{0.0, 1.0},      {1.0, 2.0},       {-3.0, 1e6},   {1e6, 1e6 + 1},
                              {-1e300, 1e300}, {1e-300, 3e-300}, {0.0, 1e-310}, {-5e-324, 5e-324}};
const double tolerances[] = {1e-3, 2e-8, 1e-12, 0.0};

struct record {
    int most = 0;
    double most_bound = 0.0;
    double highest_share = 0.0;  // evaluations / bound
};

// Runs one search against a value rule, checking the promises step by step.
int run(const char* name, double a, double b, const golden_min::options& o,
        double (*value)(const state&, double, std::mt19937_64&), std::mt19937_64& random,
        double minimizer, double bound)
{
    std::vector<double> points;
    state k{};
    {
        // The first point, as start() places it, and its value from the rule.
        const auto first = [&](double x) {
            state blank{};
            blank.a = a;
            blank.b = b;
            blank.x = x;
            return value(blank, x, random);
        };
        engine::start_interpolating(k, a, b, first);
        points.push_back(k.x);
    }
    while (!engine::interpolating_ends(k, o)) {
        const double lower = k.a;
        const double upper = k.b;
        const double u = engine::next_point(k);
        if (!(u >= a && u <= b)) {
            breach("a point outside the interval", name, a, b, o.absolute_tolerance);
        }
        if (std::find(points.begin(), points.end(), u) != points.end()) {
            breach("a point evaluated twice", name, a, b, o.absolute_tolerance);
        }
        points.push_back(u);
        engine::take_value(k, u, value(k, u, random));
        if (k.a < lower || k.b > upper || !(k.a <= k.x && k.x <= k.b)) {
            breach("the bracket widened or lost x", name, a, b, o.absolute_tolerance);
        }
        if (!std::isnan(minimizer) && !(k.a <= minimizer && minimizer <= k.b)) {
            breach("the bracket lost the minimizer", name, a, b, o.absolute_tolerance);
        }
        if (k.evaluations > bound) {
            breach("more evaluations than the bound", name, a, b, o.absolute_tolerance);
            break;
        }
    }
    return k.evaluations;
}

// The problem set's objectives, through the same checks.
const golden_min_bench::test_problem* current_problem = nullptr;
double problem_value(const state& /*k*/, double u, std::mt19937_64& /*random*/)
{
    return current_problem->f(u);
}

// -- The beam adversary ------------------------------------------------------------------------
//
// A search through the values an objective could give, over copies of golden_min::ask_tell: at
// each step every search kept is told each of a few dozen values, each in a copy of its own,
// and of all the copies the `width` most promising go on. The adversary knows only what it
// told and what it was asked (and the safeguard's rule, which the engine documents): it keeps
// the three best points and their values as the method ranks them, and the checkpoint's width
// and the steps since it, from the bracket that ask_tell reports after each value.
//
// The values tried at a point: lower and higher than the best (by a little, by a factor, by the
// scale below), equal to it, within the noise allowance of 2^-50 either way, NaN and +infinity;
// and, for each way the point can rank (lowest, second, third), the value that puts the minimum
// of the parabola through the three best points at a chosen place: just beside x, a few delta
// from it, a fraction 2^-5 to 2^-20 of the larger part away, as far into the smaller part as the
// larger, near either end, at the golden point, in the middle. Values are positive, and their
// differences are kept near a scale of about the width (the square of the width where that is
// too small for the parabola's curvature to stay finite), so that the models stay usable from
// 2^1024 down to the subnormals.
//
// The score of a search is what it could still cost, given the bracket after the better of the
// two outcomes at the point it asks next: the free steps left in this period (taken to cut
// nothing), the golden steps to the checkpoint's target, played out, and 19 evaluations for
// each factor g^10 of the width below that, down to where the search must end (the tolerance,
// or, with both tolerances 0, a few subnormals while the bracket holds 0, and 2^-48 of the
// smaller end once it does not). With both tolerances 0 the golden steps are played out
// keeping 0 in the bracket, and 0 in the smaller part at the next checkpoint costs a step.
// Two small terms settle near ties: a wider larger part beside x, then a best value nearer the
// scale. Children with the same bracket, x and point asked next count once.
namespace beam {

constexpr double golden_c = engine::golden_c;
constexpr double golden_g = engine::golden_g;

double few_units(double magnitude)
{
    const double units = magnitude * 0x1p-50;
    return units > DBL_TRUE_MIN ? units : DBL_TRUE_MIN;
}

bool ranks_below(double p, double q) { return p < q || (std::isnan(q) && !std::isnan(p)); }

bool ranks_at_or_below(double p, double q) { return p <= q || std::isnan(q); }

// The larger of two numbers (neither NaN), without a call to the library.
double larger(double p, double q) { return p > q ? p : q; }

// log2(y) for y > 0 from the four operations alone, each rounded the same on every target, so
// that the scores, and with them the searches kept, are the same everywhere (a library's log
// may differ in its last bit from one target to another).
double log2_of(double y)
{
    if (!(y > 0.0)) {
        return -2000.0;
    }
    if (std::isinf(y)) {
        return 2000.0;
    }
    int exponent = 0;
    const double m = std::frexp(y, &exponent) * 2.0;  // in [1, 2)
    const double z = (m - 1.0) / (m + 1.0);
    const double z2 = z * z;
    const double ln_m = 2.0 * z * (1.0 + z2 * (1.0 / 3 + z2 * (1.0 / 5 + z2 * (1.0 / 7 + z2 / 9))));
    return (exponent - 1) + ln_m * 1.4426950408889634;
}

// log2(hi - lo), from the halves where the difference overflows.
double log2_span(double lo, double hi)
{
    const double d = hi - lo;
    return std::isfinite(d) ? log2_of(d) : log2_of(hi * 0.5 - lo * 0.5) + 1.0;
}

bool holds_zero(double a, double b) { return a <= 0.0 && 0.0 <= b; }

// What the adversary knows of a search: the bracket, the three best points as the method ranks
// them, and the safeguard's checkpoint (its target in the checkpoint's own measure: the width,
// or half of it where the width overflows).
struct observer {
    double a, b;
    double x, fx, w, fw, v, fv;
    double target;
    bool halved;
    int since;
    int evaluations;
};

double safeguard_width(double a, double b, bool& halved)
{
    const double width = b - a;
    halved = !std::isfinite(width);
    return halved ? b * 0.5 - a * 0.5 : width;
}

void set_checkpoint(observer& o)
{
    o.target = safeguard_width(o.a, o.b, o.halved) * engine::checkpoint_factor;
    o.since = 0;
}

bool reached_target(const observer& o)
{
    if (!o.halved) {
        return o.b - o.a <= o.target;
    }
    bool halved = false;
    const double width = safeguard_width(o.a, o.b, halved);
    return halved ? width <= o.target : width * 0.5 <= o.target;
}

// Takes in the value fu told at u, and the bracket the search reports after it.
void observe(observer& o, double u, double fu, const golden_min::result& r)
{
    o.a = r.lower;
    o.b = r.upper;
    if (o.evaluations == 0) {
        o.x = o.w = o.v = u;
        o.fx = o.fw = o.fv = fu;
        o.evaluations = 1;
        set_checkpoint(o);
        return;
    }
    ++o.evaluations;
    if (ranks_below(fu, o.fx)) {
        o.v = o.w;
        o.fv = o.fw;
        o.w = o.x;
        o.fw = o.fx;
        o.x = u;
        o.fx = fu;
    } else if (ranks_at_or_below(fu, o.fw) || o.w == o.x) {
        o.v = o.w;
        o.fv = o.fw;
        o.w = u;
        o.fw = fu;
    } else if (ranks_at_or_below(fu, o.fv) || o.v == o.x || o.v == o.w) {
        o.v = u;
        o.fv = fu;
    }
    if (reached_target(o)) {
        set_checkpoint(o);
    } else {
        ++o.since;
    }
}

// The least distance of a point from x and the ends, for an absolute tolerance alone.
double least_distance(double a, double b, double tolerance)
{
    return larger(0.25 * tolerance, few_units(larger(std::fabs(a), std::fabs(b))));
}

// The scale of the values' differences for a bracket: about its width, and about 2^1020 times
// the square of the width where that is smaller (below 2^-1020), so that both the slopes and
// the curvature of the parabola through three points stay finite.
double value_scale(double a, double b)
{
    const double lw = log2_span(a, b);
    const double e = std::fmin(lw, 2.0 * lw + 1020.0);
    return std::ldexp(1.0, static_cast<int>(std::fmax(-1072.0, std::fmin(1010.0, e))));
}

// The value at the one point of three whose value is open (which: 0 for x0, 1 for p1, 2 for p2)
// that puts the minimum of the parabola through them at x0 + t. The minimum lies there where
// (f1 - f0) / dw (t - dv / 2) = (f2 - f0) / dv (t - dw / 2); formed in an order that neither
// overflows nor underflows where the points and the values are of very different magnitudes.
double placing_value(int which, double x0, double f0, double p1, double f1, double p2, double f2,
                     double t)
{
    const double dw = p1 - x0;
    const double dv = p2 - x0;
    const double tw = t - 0.5 * dw;
    const double tv = t - 0.5 * dv;
    if (which == 1) {
        return f0 + (f2 - f0) * (dw / dv) * (tw / tv);
    }
    if (which == 2) {
        return f0 + (f1 - f0) * (dv / dw) * (tv / tw);
    }
    const double alpha = tv / dw;
    const double beta = tw / dv;
    return (f2 * beta - f1 * alpha) / (beta - alpha);
}

bool convex(double x0, double f0, double p1, double f1, double p2, double f2)
{
    const double dw = p1 - x0;
    const double dv = p2 - x0;
    const double curvature = ((f1 - f0) / dw - (f2 - f0) / dv) / (dw - dv);
    return curvature > 0.0 && std::isfinite(curvature);
}

// The places, as steps from x in [a, b], where the next point is asked for.
void add_places(double a, double b, double x, double delta, std::vector<double>& steps)
{
    const double right = b - x;
    const double left = x - a;
    const double wider = right > left ? right : left;
    const double just_over = 1.0 + 0x1p-20;
    // A few delta where delta is not too small a part of the bracket: the values that ask for a
    // step s differ by about (s / width)^2 of the values' scale.
    if (delta >= 0x1p-20 * wider) {
        for (const double k : {0.5, just_over, 1.5, 3.0}) {
            steps.push_back(k * delta);
            steps.push_back(-k * delta);
        }
    }
    for (const double k : {0x1p-5, 0x1.8p-6, 0x1p-6, 0x1.8p-7, 0x1p-7, 0x1p-8, 0x1p-9, 0x1p-10,
                           0x1p-12, 0x1p-16, 0x1p-20}) {
        if (k * wider > delta) {
            steps.push_back(k * wider);
            steps.push_back(-k * wider);
        }
    }
    // As far into one part as the other part is wide, a little short of it and a little past.
    for (const double k : {1.0 - 0x1p-10, 1.0 + 0x1p-10}) {
        if (k * left < right - delta) {
            steps.push_back(k * left);
        }
        if (k * right < left - delta) {
            steps.push_back(-k * right);
        }
    }
    steps.push_back(right - delta * just_over);
    steps.push_back(-(left - delta * just_over));
    steps.push_back(right - 2.0 * delta);
    steps.push_back(-(left - 2.0 * delta));
    steps.push_back(golden_c * right);
    steps.push_back(-golden_c * left);
    steps.push_back(0.5 * right);
    steps.push_back(-0.5 * left);
}

// The values to try at u, the point asked (the first value of a search is the scale's).
void values_to_try(const observer& o, double u, double tolerance, std::vector<double>& values,
                   std::vector<double>& steps)
{
    values.clear();
    if (o.evaluations == 0) {
        values.push_back(value_scale(o.a, o.b));
        return;
    }
    const double fx = o.fx;
    const double noise = few_units(std::fabs(fx));
    const double scale = value_scale(o.a, o.b);
    const double step_down = std::fmax(fx * 0x1p-8, 4.0 * noise);
    values.push_back(fx - step_down);
    values.push_back(fx * golden_g);
    values.push_back(fx * golden_c);
    if (scale < fx - step_down) {
        values.push_back(scale);
    }
    values.push_back(fx + std::fmax(step_down, scale * 0x1p-8));
    values.push_back(fx + scale);
    values.push_back(fx * 2.0 + scale * 0x1p20);
    values.push_back(fx);
    values.push_back(fx - 0.5 * noise);
    values.push_back(fx + 0.5 * noise);
    values.push_back(not_a_number);
    values.push_back(std::numeric_limits<double>::infinity());
    // A value that places the parabola's minimum falls to no less than 3/4 of x's (or 2^-40 of
    // the scale) and rises by no more than 2^60 of the scale: over thousands of steps the values
    // stay inside the range of doubles.
    const double lowest = std::fmin(fx * 0.75, scale * 0x1p-40);
    const double highest = std::fmin(fx + scale * 0x1p60, DBL_MAX);
    {
        // Lower: u becomes x, and the end beyond x moves to x.
        const double a = u > o.x ? o.x : o.a;
        const double b = u > o.x ? o.b : o.x;
        steps.clear();
        add_places(a, b, u, least_distance(a, b, tolerance), steps);
        for (const double t : steps) {
            const double f = placing_value(0, u, 0.0, o.x, o.fx, o.w, o.fw, t);
            if (f >= lowest && f < fx - noise && convex(u, f, o.x, o.fx, o.w, o.fw)) {
                values.push_back(f);
            }
        }
    }
    {
        // Higher: u becomes an end, and the second best point (or the third).
        const double a = u > o.x ? o.a : u;
        const double b = u > o.x ? u : o.b;
        steps.clear();
        add_places(a, b, o.x, least_distance(a, b, tolerance), steps);
        const bool second_always = o.w == o.x;
        const bool third_always = o.v == o.x || o.v == o.w;
        for (const double t : steps) {
            const double f = placing_value(1, o.x, o.fx, u, 0.0, o.w, o.fw, t);
            if (f <= highest && f > fx + noise && (f <= o.fw || second_always) &&
                convex(o.x, o.fx, u, f, o.w, o.fw)) {
                values.push_back(f);
            }
            const double f3 = placing_value(2, o.x, o.fx, o.w, o.fw, u, 0.0, t);
            if (f3 <= highest && f3 > fx + noise && !(f3 <= o.fw || second_always) &&
                (f3 <= o.fv || third_always) && convex(o.x, o.fx, o.w, o.fw, u, f3)) {
                values.push_back(f3);
            }
        }
    }
    // The same value twice makes the same child: keep the first.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        bool seen = false;
        for (std::size_t j = 0; j < kept && !seen; ++j) {
            seen = values[j] == values[i] || (std::isnan(values[j]) && std::isnan(values[i]));
        }
        if (!seen) {
            values[kept++] = values[i];
        }
    }
    values.resize(kept);
}

// from + fraction (to - from), from the halves where the difference overflows, as the method
// forms it.
double toward(double from, double to, double fraction)
{
    const double difference = to - from;
    if (std::isfinite(difference)) {
        return from + fraction * difference;
    }
    return (from * 0.5 + fraction * (to * 0.5 - from * 0.5)) * 2.0;
}

// The golden point of the larger part beside x, at least delta from x, as the method places it.
double golden_point(double a, double x, double b, double delta)
{
    const double right = b - x;
    const double left = x - a;
    if (right >= left) {
        return golden_c * right > delta ? toward(x, b, golden_c) : x + delta;
    }
    return golden_c * left > delta ? toward(x, a, golden_c) : x - delta;
}

// What a search could still cost, in evaluations, as far as its bracket shows (see above).
double potential(const observer& o, double tolerance)
{
    static const double lg_g = log2_of(golden_g);  // negative
    const bool zero = holds_zero(o.a, o.b);
    double lowest_width =
        zero ? -1072.0 : log2_of(std::fmin(std::fabs(o.a), std::fabs(o.b))) - 48.0;
    if (tolerance > 0.0) {
        lowest_width = larger(lowest_width, log2_of(tolerance));
    }
    // 0 is worth keeping while the tolerance is below 2^-52 of the width.
    const bool keep_zero = zero && o.b * 0.5 - o.a * 0.5 > tolerance * 0x1p51;
    const int not_yet = std::max(0, 3 - o.evaluations);  // the first two steps are golden
    const double free_left = std::max(0, engine::free_steps - o.since - not_yet);
    // The golden steps to the checkpoint's target, played out.
    observer k = o;
    double steps = 0.0;
    bool ends = false;
    while (steps < 60.0) {
        if (!(k.b - k.a >= tolerance) && std::isfinite(k.b - k.a)) {
            ends = true;
            break;
        }
        const double delta = least_distance(k.a, k.b, tolerance);
        if (larger(k.b - k.x, k.x - k.a) < 2.0 * delta) {
            ends = true;
            break;
        }
        const double u = golden_point(k.a, k.x, k.b, delta);
        const double lower_a = u > k.x ? k.x : k.a;
        const double lower_b = u > k.x ? k.b : k.x;
        const double higher_a = u > k.x ? k.a : u;
        const double higher_b = u > k.x ? u : k.b;
        // Without 0 to keep, the outcome that leaves the wider bracket (from the halves, which
        // cannot overflow).
        const bool lower = keep_zero
                               ? holds_zero(lower_a, lower_b)
                               : !(higher_b * 0.5 - higher_a * 0.5 > lower_b * 0.5 - lower_a * 0.5);
        if (lower) {
            k.a = lower_a;
            k.b = lower_b;
            k.x = u;
        } else {
            k.a = higher_a;
            k.b = higher_b;
        }
        steps += 1.0;
        if (reached_target(k)) {
            break;
        }
    }
    double rest = 0.0;
    double turned = 0.0;
    if (!ends) {
        rest = std::fmax(0.0, (log2_span(k.a, k.b) - lowest_width) / -lg_g);
        if (keep_zero && rest > 0.0) {
            const bool zero_in_smaller = k.b - k.x > k.x - k.a ? 0.0 <= k.x : 0.0 >= k.x;
            turned = zero_in_smaller ? 1.0 : 0.0;
        }
    }
    const double room =
        1e-3 *
        (o.b * 0.5 - o.x * 0.5 > o.x * 0.5 - o.a * 0.5 ? log2_span(o.x, o.b) : log2_span(o.a, o.x));
    return free_left + steps + rest + 9.0 * std::ceil(rest / 10.0) - turned + room;
}

// The bracket after a value at u lower than x's (lower) or higher.
observer after(const observer& o, double u, bool lower)
{
    observer n = o;
    ++n.evaluations;
    if (lower) {
        (u > o.x ? n.a : n.b) = o.x;
        n.x = u;
    } else {
        (u > o.x ? n.b : n.a) = u;
    }
    if (reached_target(n)) {
        set_checkpoint(n);
    } else {
        ++n.since;
    }
    return n;
}

double score(const observer& o, double u, double tolerance)
{
    const double better = std::fmax(potential(after(o, u, true), tolerance),
                                    potential(after(o, u, false), tolerance));
    const double off_scale = std::fabs(log2_of(o.fx) - log2_of(value_scale(o.a, o.b)));
    return better - 1e-6 * off_scale;
}

struct node {
    golden_min::ask_tell search;
    observer o;
    double u;  // the point it asks for
    double score;
    std::size_t parent;  // in the searches kept at the step before
    double told;         // the value told to its parent
};

// How each search kept came about, step by step, to give back the values of the longest.
struct origin {
    std::size_t parent;
    double told;
};

struct outcome {
    int most = 0;                // evaluations of the longest search
    long searches = 0;           // copies told a value
    std::vector<double> values;  // the values the longest was told, in order
};

std::uint64_t key_of(const node& n)
{
    std::uint64_t key = 1469598103934665603ULL;
    for (const double d : {n.o.a, n.o.b, n.o.x, n.u}) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        key = (key ^ bits) * 1099511628211ULL;
    }
    return key;
}

// The beam search on [a, b] with an absolute tolerance, `width` searches kept at each step.
// Every point any copy asks for must lie in [a, b], and no copy may make more evaluations than
// the bound.
outcome run(const char* name, double a, double b, double tolerance, std::size_t width, double bound)
{
    golden_min::options o;
    o.method = golden_min::method::interpolating;
    o.absolute_tolerance = tolerance;
    outcome found;
    std::vector<node> kept;
    std::vector<std::vector<origin>> history;
    {
        node first{golden_min::ask_tell(a, b, o), observer{}, 0.0, 0.0, 0, 0.0};
        first.o.a = a;
        first.o.b = b;
        first.u = first.search.ask();
        if (!(first.u >= a && first.u <= b)) {
            breach("a point outside the interval", name, a, b, tolerance);
        }
        kept.push_back(first);
        history.push_back({{0, 0.0}});
    }
    std::vector<node> children;
    std::vector<double> values;
    std::vector<double> steps;
    std::vector<std::size_t> order;
    std::unordered_set<std::uint64_t> seen;
    while (!kept.empty()) {
        children.clear();
        children.reserve(kept.size() * 64);
        for (std::size_t index = 0; index < kept.size(); ++index) {
            const node& n = kept[index];
            values_to_try(n.o, n.u, tolerance, values, steps);
            for (const double value : values) {
                node child = n;
                ++found.searches;
                if (!child.search.tell(value)) {
                    breach("a value not taken", name, a, b, tolerance);
                    continue;
                }
                const golden_min::result r = child.search.outcome();
                if (r.evaluations > bound) {
                    breach("more evaluations than the bound", name, a, b, tolerance);
                }
                if (child.search.ended()) {
                    if (r.evaluations > found.most) {
                        found.most = r.evaluations;
                        found.values.assign(1, value);
                        std::size_t at = index;
                        for (std::size_t step = history.size() - 1; step > 0; --step) {
                            found.values.push_back(history[step][at].told);
                            at = history[step][at].parent;
                        }
                        std::reverse(found.values.begin(), found.values.end());
                    }
                    continue;
                }
                observe(child.o, n.u, value, r);
                child.u = child.search.ask();
                if (!(child.u >= a && child.u <= b)) {
                    breach("a point outside the interval", name, a, b, tolerance);
                }
                child.score = score(child.o, child.u, tolerance);
                child.parent = index;
                child.told = value;
                children.push_back(child);
            }
        }
        order.resize(children.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        std::stable_sort(order.begin(), order.end(), [&children](std::size_t p, std::size_t q) {
            return children[p].score > children[q].score;
        });
        kept.clear();
        seen.clear();
        history.emplace_back();
        for (const std::size_t i : order) {
            if (kept.size() >= width) {
                break;
            }
            if (seen.insert(key_of(children[i])).second) {
                kept.push_back(children[i]);
                history.back().push_back({children[i].parent, children[i].told});
            }
        }
    }
    return found;
}

// The longest search again, through golden_min::minimize with an objective that gives the same
// values in turn: the same number of evaluations, at points all inside [a, b] and all distinct.
void replay(const char* name, double a, double b, double tolerance, const outcome& found)
{
    golden_min::options o;
    o.method = golden_min::method::interpolating;
    o.absolute_tolerance = tolerance;
    std::vector<double> points;
    std::size_t next = 0;
    const auto objective = [&](double x) {
        points.push_back(x);
        return next < found.values.size() ? found.values[next++] : not_a_number;
    };
    const golden_min::result r = golden_min::minimize(a, b, objective, o);
    if (r.evaluations != found.most || points.size() != found.values.size()) {
        breach("minimize made another number of evaluations", name, a, b, tolerance);
    }
    std::sort(points.begin(), points.end());
    if (std::adjacent_find(points.begin(), points.end()) != points.end() ||
        !(points.front() >= a && points.back() <= b)) {
        breach("a point evaluated twice, or outside the interval", name, a, b, tolerance);
    }
}

struct beam_case {
    const char* name;
    double a, b;
    double tolerance;
    std::size_t width;       // in the test
    std::size_t long_width;  // with --long
    int pinned;              // what the test's width reaches
};

const beam_case beam_cases[] = {
    {"[1, 2] at 2e-8", 1.0, 2.0, 2e-8, 32, 4096, 72},
    {"[0, 1] at 1e-12", 0.0, 1.0, 1e-12, 32, 4096, 111},
    {"[-DBL_MAX, DBL_MAX] at 2e-8", -DBL_MAX, DBL_MAX, 2e-8, 8, 256, 2813},
    {"[-DBL_MAX, DBL_MAX] at 0", -DBL_MAX, DBL_MAX, 0.0, 8, 256, 5554},
};

}  // namespace beam

}  // namespace

int main(int argc, char** argv)
{
    bool long_run = false;
    std::size_t width_given = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--long") == 0) {
            long_run = true;
        } else if (std::strcmp(argv[i], "--width") == 0 && i + 1 < argc &&
                   std::strtoul(argv[i + 1], nullptr, 10) > 0) {
            width_given = std::strtoul(argv[++i], nullptr, 10);
        } else {
            std::printf("usage: interpolating_adversary [--long | --width N]\n"
                        "  (none)     the test: each beam search with its test's width, against "
                        "its pinned count\n"
                        "  --long     the wider beam searches of README.md's figures (a minute or "
                        "two)\n"
                        "  --width N  every beam search with N searches kept at each step\n");
            return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
        }
    }
    std::mt19937_64 random(20261224);
    int overall_most = 0;
    double overall_share = 0.0;
    for (const adversary& adv : adversaries) {
        record r;
        const int repeats = adv.value == random_values || adv.value == random_specials ||
                                    adv.value == moving_parabola || adv.value == flipping_vee ||
                                    adv.value == near_ties || adv.value == small_step_bait
                                ? 20
                                : 1;
        for (const interval& i : intervals) {
            for (const double tolerance : tolerances) {
                golden_min::options o;
                o.absolute_tolerance = tolerance;
                const double bound = evaluation_bound(i.a, i.b, o);
                for (int repeat = 0; repeat < repeats; ++repeat) {
                    const int made =
                        run(adv.name, i.a, i.b, o, adv.value, random, not_a_number, bound);
                    if (made > r.most) {
                        r.most = made;
                        r.most_bound = bound;
                    }
                    r.highest_share = std::max(r.highest_share, made / bound);
                }
            }
        }
        std::printf("%-24s most evaluations %5d (bound there %6.0f), highest share of the bound "
                    "%.3f\n",
                    adv.name, r.most, r.most_bound, r.highest_share);
        overall_most = std::max(overall_most, r.most);
        overall_share = std::max(overall_share, r.highest_share);
    }
    // The everyday case beside golden section's count: [0, 1] at 2e-8 takes it 41.
    {
        golden_min::options o;
        int most = 0;
        for (const adversary& adv : adversaries) {
            for (int repeat = 0; repeat < 20; ++repeat) {
                most = std::max(most, run(adv.name, 0.0, 1.0, o, adv.value, random, not_a_number,
                                          evaluation_bound(0.0, 1.0, o)));
            }
        }
        std::printf("[0, 1] at 2e-8: most evaluations of any adversary %d, bound %.0f (golden "
                    "section: 41)\n",
                    most, evaluation_bound(0.0, 1.0, o));
    }
    record problems;
    for (std::size_t p = 0; p < golden_min_bench::test_problem_count; ++p) {
        current_problem = &golden_min_bench::test_problems[p];
        for (const double tolerance : tolerances) {
            golden_min::options o;
            o.absolute_tolerance = tolerance;
            const double lower = current_problem->lower;
            const double upper = current_problem->upper;
            const double bound = evaluation_bound(lower, upper, o);
            // The bracket keeps the minimizer while the values tell the points apart: around a
            // smooth minimum they stop doing so (rounding makes them flat), and a flat bottom
            // has many minimizers, so only the other non-smooth problems are checked.
            // With tolerance 0 the bracket ends a few doubles wide around the least computed
            // value, which rounding may put a double or two from the pinned minimizer.
            const double minimizer = current_problem->smooth ||
                                             current_problem->flat_half_width > 0.0 ||
                                             tolerance == 0.0
                                         ? not_a_number
                                         : current_problem->minimizer;
            const int made = run(current_problem->name, lower, upper, o, problem_value, random,
                                 minimizer, bound);
            problems.most = std::max(problems.most, made);
            problems.highest_share = std::max(problems.highest_share, made / bound);
        }
    }
    std::printf("%-24s most evaluations %5d, highest share of the bound %.3f\n", "the problem set",
                problems.most, problems.highest_share);
    // The beam adversary, over copies of golden_min::ask_tell.
    int changed = 0;
    for (const beam::beam_case& c : beam::beam_cases) {
        golden_min::options o;
        o.absolute_tolerance = c.tolerance;
        const double bound = evaluation_bound(c.a, c.b, o);
        const std::size_t width = width_given > 0 ? width_given : long_run ? c.long_width : c.width;
        const beam::outcome found = beam::run(c.name, c.a, c.b, c.tolerance, width, bound);
        beam::replay(c.name, c.a, c.b, c.tolerance, found);
        std::printf("beam of %5zu on %-28s most evaluations %5d of the bound %5.0f (%.1f%%), "
                    "%ld searches\n",
                    width, c.name, found.most, bound, 100.0 * found.most / bound, found.searches);
        overall_most = std::max(overall_most, found.most);
        overall_share = std::max(overall_share, found.most / bound);
        if (!long_run && width_given == 0 && found.most != c.pinned) {
            ++changed;
            std::printf("CHANGED: the beam on %s reaches %d evaluations, pinned %d\n", c.name,
                        found.most, c.pinned);
        }
    }
    std::printf("most evaluations of any adversary: %d; highest share of the bound: %.3f; "
                "breaches: %d\n",
                overall_most, overall_share, breaches);
    return breaches == 0 && changed == 0 ? 0 : 1;
}
