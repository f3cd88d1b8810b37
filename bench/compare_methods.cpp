// SPDX-License-Identifier: MIT
// The problem set of bench/test_problems.h, searched by golden section (golden_min::minimize),
// the interpolating method (golden_min::method::interpolating), GSL's Brent minimizer and
// Boost.Math's brent_find_minima, at an absolute tolerance of 1e-8 and then 1e-12. For each
// problem and method: the evaluations of f and the distance of the answer from the minimizer;
// then a summary per method, and the time of one search on two cheap objectives.
//
// What each method is asked:
//   golden section   absolute_tolerance = T, relative 0; its answer is result.x
//   interpolating    absolute_tolerance = T, relative 0; its answer is the best point x
//   GSL brent        gsl_min_test_interval(lower, upper, T, 0) after each iteration; the start
//                    needs a point lower than both ends, tried at fractions of the interval
//                    (every evaluation counted, the ends too). GSL's Brent keeps its points
//                    about sqrt(eps) |x| apart (its own floor), so on most problems it cannot
//                    reach T = 1e-8: its bracket stalls, and after 5 iterations without
//                    narrowing the run counts as stalled, its evaluations counted up to the
//                    last narrowing; the table marks those with '*'.
//   Boost brent      bits = 26, the most brent_find_minima accepts for double (half the
//                    digits): a relative tolerance of 2^-25, about 3e-8 |x|, at both T.
// SciPy's bounded method gets the same table from bench/compare_methods.py.
#include "golden_section_min.h"
#include "test_problems.h"

#include <boost/math/tools/minima.hpp>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_min.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <vector>

namespace {

using golden_min_bench::test_problem;

long evaluations = 0;
double (*current)(double) = nullptr;

double counted(double x)
{
    ++evaluations;
    return current(x);
}

double counted_for_gsl(double x, void* /*params*/) { return counted(x); }

struct outcome {
    double x;
    long evaluations;
    bool short_of_tolerance;  // stopped without reaching the tolerance test
};

outcome golden(const test_problem& p, double tolerance)
{
    golden_min::options o;
    o.absolute_tolerance = tolerance;
    const golden_min::result r = golden_min::minimize(p.lower, p.upper, counted, o);
    return {r.x, evaluations, r.how != golden_min::ending::tolerance_reached};
}

outcome interpolating(const test_problem& p, double tolerance)
{
    golden_min::options o;
    o.absolute_tolerance = tolerance;
    o.method = golden_min::method::interpolating;
    const golden_min::result r = golden_min::minimize(p.lower, p.upper, counted, o);
    return {r.x, evaluations, r.how != golden_min::ending::tolerance_reached};
}

// GSL needs a starting point lower than both ends: the first of these fractions of the
// interval that gives one.
constexpr double gsl_start_fractions[] = {
    0.3819660112501051, 0.5, 0.6180339887498949, 0.1, 0.2, 0.3, 0.4, 0.6, 0.7, 0.8, 0.9};

outcome gsl_brent(const test_problem& p, double tolerance)
{
    gsl_function function{counted_for_gsl, nullptr};
    const double fa = counted(p.lower);
    const double fb = counted(p.upper);
    double guess = 0.0;
    double fguess = 0.0;
    bool found = false;
    for (const double fraction : gsl_start_fractions) {
        guess = p.lower + fraction * (p.upper - p.lower);
        fguess = counted(guess);
        if (fguess < fa && fguess < fb) {
            found = true;
            break;
        }
    }
    if (!found) {
        return {guess, evaluations, true};
    }
    gsl_min_fminimizer* s = gsl_min_fminimizer_alloc(gsl_min_fminimizer_brent);
    gsl_min_fminimizer_set_with_values(s, &function, guess, fguess, p.lower, fa, p.upper, fb);
    // GSL's Brent keeps its points about sqrt(eps) |x| apart, and its bracket stops narrowing
    // there, short of 1e-8 on most problems: after 5 iterations without narrowing it counts as
    // stalled, and its evaluations are counted up to the last narrowing.
    bool short_of_tolerance = true;
    long counted_until = evaluations;
    double last_width = p.upper - p.lower;
    for (int iteration = 0, unchanged = 0; iteration < 500 && unchanged < 5; ++iteration) {
        if (gsl_min_fminimizer_iterate(s) != GSL_SUCCESS) {
            break;
        }
        const double lower = gsl_min_fminimizer_x_lower(s);
        const double upper = gsl_min_fminimizer_x_upper(s);
        if (upper - lower < last_width) {
            last_width = upper - lower;
            counted_until = evaluations;
            unchanged = 0;
        } else {
            ++unchanged;
        }
        if (gsl_min_test_interval(lower, upper, tolerance, 0.0) == GSL_SUCCESS) {
            short_of_tolerance = false;
            counted_until = evaluations;
            break;
        }
    }
    const double x = gsl_min_fminimizer_x_minimum(s);
    gsl_min_fminimizer_free(s);
    return {x, counted_until, short_of_tolerance};
}

outcome boost_brent(const test_problem& p, double /*tolerance*/)
{
    std::uintmax_t iterations = 500;
    const double x =
        boost::math::tools::brent_find_minima(counted, p.lower, p.upper, 26, iterations).first;
    return {x, static_cast<long>(evaluations), iterations >= 500};
}

struct method {
    const char* name;
    outcome (*run)(const test_problem&, double);
};

const method methods[] = {{"golden", golden},
                          {"interpolating", interpolating},
                          {"GSL brent", gsl_brent},
                          {"Boost brent", boost_brent}};
constexpr int method_count = sizeof methods / sizeof methods[0];

outcome run(const method& m, const test_problem& p, double tolerance)
{
    current = p.f;
    evaluations = 0;
    return m.run(p, tolerance);
}

struct tally {
    std::vector<long> smooth, non_smooth;
    int misses = 0;
    int short_of_tolerance = 0;
    double worst_error = 0.0;
};

int table(double tolerance)
{
    std::printf("\nabsolute tolerance %g (evaluations, distance to the minimizer; * = stopped "
                "short of the tolerance test)\n",
                tolerance);
    std::printf("| %-18s | %-2s |", "problem", "s");
    for (const method& m : methods) {
        std::printf(" %-22s |", m.name);
    }
    std::printf("\n");
    tally tallies[method_count];
    int over_golden = 0;
    long most_over_golden = -1000;
    for (std::size_t i = 0; i < golden_min_bench::test_problem_count; ++i) {
        const test_problem& p = golden_min_bench::test_problems[i];
        std::printf("| %-18s | %-2s |", p.name, p.smooth ? "s" : "n");
        long golden_count = 0;
        for (int j = 0; j < method_count; ++j) {
            const outcome o = run(methods[j], p, tolerance);
            const double error = golden_min_bench::distance_to_minimizer(p, o.x);
            std::printf(" %4ld %9.2e %-1s      |", o.evaluations, error,
                        o.short_of_tolerance ? "*" : "");
            tally& t = tallies[j];
            (p.smooth ? t.smooth : t.non_smooth).push_back(o.evaluations);
            t.misses += error > tolerance ? 1 : 0;
            t.short_of_tolerance += o.short_of_tolerance ? 1 : 0;
            t.worst_error = std::max(t.worst_error, error);
            if (j == 0) {
                golden_count = o.evaluations;
            }
            if (j == 1) {
                over_golden += o.evaluations > golden_count + 2 ? 1 : 0;
                most_over_golden = std::max(most_over_golden, o.evaluations - golden_count);
            }
        }
        std::printf("\n");
    }
    std::printf("\nsummary at %g: evaluations (median / total), misses (distance > tolerance), "
                "searches stopped short of the tolerance test\n",
                tolerance);
    for (int j = 0; j < method_count; ++j) {
        const tally& t = tallies[j];
        const long smooth_total = std::accumulate(t.smooth.begin(), t.smooth.end(), 0L);
        const long non_smooth_total = std::accumulate(t.non_smooth.begin(), t.non_smooth.end(), 0L);
        std::printf(
            "  %-14s smooth (%zu) %5.1f / %5ld   non-smooth (%zu) %5.1f / %5ld   misses %2d   "
            "short %2d   worst distance %.2e\n",
            methods[j].name, t.smooth.size(), golden_min_bench::median(t.smooth), smooth_total,
            t.non_smooth.size(), golden_min_bench::median(t.non_smooth), non_smooth_total, t.misses,
            t.short_of_tolerance, t.worst_error);
    }
    std::printf("  interpolating over golden section + 2: %d problems (most over golden: %+ld)\n",
                over_golden, most_over_golden);
    return over_golden;
}

// Time of one search: the average over many, and of several such rounds, the least (the one
// least disturbed by the rest of the machine). The two methods take turns, round by round, so
// that both meet the same clock speeds.
double parabola(double x) { return (x - 0.3) * (x - 0.3) + 1.0; }
double distance_to_0_7(double x) { return std::fabs(x - 0.7); }

template <class Search> double nanoseconds_per_search(Search search)
{
    constexpr int repetitions = 100000;
    volatile double sink = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repetitions; ++i) {
        sink = sink + search();
    }
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    return elapsed.count() / repetitions;
}

void times()
{
    constexpr int rounds = 9;
    std::printf("\ntime of one search at tolerance 1e-8 (ns, the least of %d rounds), on cheap "
                "objectives:\n",
                rounds);
    for (const auto& objective :
         {std::pair<const char*, double (*)(double)>{"(x-0.3)^2+1 on [0,1]", parabola},
          std::pair<const char*, double (*)(double)>{"|x-0.7| on [0,1]", distance_to_0_7}}) {
        golden_min::options go;
        go.absolute_tolerance = 1e-8;
        golden_min::options po = go;
        po.method = golden_min::method::interpolating;
        double (*f)(double) = objective.second;
        double golden_ns = HUGE_VAL;
        double interpolating_ns = HUGE_VAL;
        for (int round = 0; round < rounds; ++round) {
            golden_ns = std::min(golden_ns, nanoseconds_per_search([&] {
                                     return golden_min::minimize(0.0, 1.0, f, go).x;
                                 }));
            interpolating_ns = std::min(interpolating_ns, nanoseconds_per_search([&] {
                                            return golden_min::minimize(0.0, 1.0, f, po).x;
                                        }));
        }
        std::printf("  %-22s golden %7.1f   interpolating %7.1f   ratio %.2f\n", objective.first,
                    golden_ns, interpolating_ns, interpolating_ns / golden_ns);
    }
}

}  // namespace

int main(int argc, char** /*argv*/)
{
    gsl_set_error_handler_off();
    const bool quick = argc > 1;  // any argument: the tables only
    table(1e-8);
    table(1e-12);
    if (!quick) {
        times();
    }
    return 0;
}
