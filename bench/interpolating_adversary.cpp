// SPDX-License-Identifier: MIT
// The interpolating method's steps, the engine's own, against adversaries: objectives that choose
// their values to keep the bracket wide (by looking ahead at both outcomes of each step), scripted
// runs of lower, higher, equal and NaN values, values drawn at random on every call, and the
// problem set's own objectives. For each run it checks what the method promises, whatever the
// values:
//   - the evaluations never pass evaluation_bound (the proven bound);
//   - every point evaluated lies in the first interval, and no point is evaluated twice;
//   - the bracket only narrows, and holds x;
//   - for the problem set's objectives (each with a single minimum), the bracket holds the
//     minimizer after every step.
// It prints the most evaluations any adversary reached beside the bound, and fails (status 1)
// on any breach. It drives the engine's steps (minimizer/engine/interpolating_steps.h) itself, so
// that an adversary can look ahead at both outcomes of a step.
#include "engine/interpolating_run.h"
#include "test_problems.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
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
    if (!(a <= b) || !std::isfinite(b - a)) {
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
    const auto periods = [shrink](double high, double low) {
        return high < low ? 0.0
                          : std::floor((std::log(high) - std::log(low)) / -std::log(shrink)) + 1.0;
    };
    const double lowest_c = 0x1p-1066;
    const double w0 = b - a;
    const double p_a = periods(w0, t > w_a ? t : w_a);
    const double p_b = t >= w_a ? 0.0 : periods(w_a < w0 ? w_a : w0, t > lowest_c ? t : lowest_c);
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

}  // namespace

int main()
{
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
    std::printf("most evaluations of any adversary: %d; highest share of the bound: %.3f; "
                "breaches: %d\n",
                overall_most, overall_share, breaches);
    return breaches == 0 ? 0 : 1;
}
