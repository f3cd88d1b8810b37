// SPDX-License-Identifier: MIT
#include "test_problems.h"

#include "test_problem_functions.h"

#include <algorithm>
#include <cmath>

namespace golden_min_bench {

namespace {

// The minimizers, as bench/test_problems_reference prints them (and checks with --check).
constexpr double minimizer_mt1 = 0x1.6a09e667f3bcdp+0;                // 1.4142135623730951
constexpr double minimizer_mt2 = 0x1.989374bc6a7fp+0;                 // 1.5960000000000001
constexpr double minimizer_mt3 = 0x1p+0;                              // 1
constexpr double minimizer_mt4 = 0x1p-1;                              // 0.5
constexpr double minimizer_mt5 = 0x1.2feafbfb868a7p-4;                // 0.074198707873082456
constexpr double minimizer_mt6 = 0x1.da02a0808f2ebp-1;                // 0.92580129212691753
constexpr double minimizer_brent_poles_1 = 0x1.82eee3dd8ea02p+1;      // 3.0229153472730568
constexpr double minimizer_brent_poles_3 = 0x1.67a371a73789dp+3;      // 11.238701655002211
constexpr double minimizer_brent_poles_6 = 0x1.4f3fb9d90926ep+5;      // 41.906116195289414
constexpr double minimizer_brent_poles_10 = 0x1.b81b2b669967ap+6;     // 110.0265327483302
constexpr double minimizer_brent_poles_19 = 0x1.7c44ca289f093p+8;     // 380.26870969660484
constexpr double minimizer_hjl1 = 0x1.4p+3;                           // 10
constexpr double minimizer_hjl2 = 0x1.4953ba1c617b1p+2;               // 5.1457352902561277
constexpr double minimizer_hjl3 = 0x1.72acc2b770657p+2;               // 5.791794470920272
constexpr double minimizer_hjl4 = 0x1.6f1bbcdcbfa54p+1;               // 2.8680339887498949
constexpr double minimizer_hjl5 = 0x1.eea2cc6921e48p-1;               // 0.96608580382685094
constexpr double minimizer_hjl6 = 0x1.5bf1bbefb095fp-1;               // 0.67957866001988154
constexpr double minimizer_hjl7 = 0x1.4cc92b3889ee5p+2;               // 5.1997783710610053
constexpr double minimizer_hjl8 = 0x1.5ee73f460df6bp+2;               // 5.482864206707613
constexpr double minimizer_hjl9 = 0x1.10a08f135fcb8p+4;               // 17.039198947601761
constexpr double minimizer_hjl10 = 0x1.fea275832202ap+2;              // 7.9786657124132407
constexpr double minimizer_hjl11 = 0x1.0c152382d7366p+1;              // 2.0943951023931957
constexpr double minimizer_hjl12 = 0x1.921fb54442d18p+1;              // 3.1415926535897931
constexpr double minimizer_hjl13 = 0x1.6a09e667f3bccp-1;              // 0.70710678118654746
constexpr double minimizer_hjl14 = 0x1.cc8e16775435fp-3;              // 0.22488038589156198
constexpr double minimizer_hjl15 = 0x1.3504f333f9de6p+1;              // 2.4142135623730949
constexpr double minimizer_hjl16 = 0x1.97393c4f86392p+0;              // 1.5907170957709451
constexpr double minimizer_hjl17 = 0x1.8p+1;                          // 3
constexpr double minimizer_hjl18 = 0x1p+1;                            // 2
constexpr double minimizer_hjl19 = 0x1.77dd07439445cp+2;              // 5.8728655013993283
constexpr double minimizer_hjl20 = 0x1.31f47996989bbp+0;              // 1.1951366417566607
constexpr double minimizer_tm1 = 0x1p+1;                              // 2
constexpr double minimizer_tm2 = 0x1.682ce1cadd3p-2;                  // 0.35173371124919584
constexpr double minimizer_tm3 = -0x1.e4d4387fe21efp-3;               // -0.23673290386456311
constexpr double minimizer_tm4 = 0x1.868813cb9893ep-4;                // 0.095344617200258747
constexpr double minimizer_tm5 = 0x1.680a76ff7f447p-1;                // 0.7032048403631358
constexpr double minimizer_tm13 = -0x1.6b52f5e0dfa75p+0;              // -1.4192346261985709
constexpr double minimizer_tm14 = 0x1.46260aa935c27p-1;               // 0.63700898471404777
constexpr double minimizer_cos = 0x1.921fb54442d18p+1;                // 3.1415926535897931
constexpr double minimizer_abs = 0x1.6666666666666p-1;                // 0.69999999999999996
constexpr double minimizer_vee_1_3 = 0x1.79652bd3c3611p-1;            // 0.73709999999999998
constexpr double minimizer_vee_1_100 = 0x1.79652bd3c3611p-1;          // 0.73709999999999998
constexpr double minimizer_vee_100_1 = 0x1.f972474538ef3p-4;          // 0.1234
constexpr double minimizer_tm11 = 0x1.5555555555555p-2;               // 0.33333333333333331
constexpr double minimizer_kink = 0x1.f5b551efddaa3p-2;               // 0.48994949366116652
constexpr double minimizer_kink_curved = 0x1.79652bd3c3611p-1;        // 0.73709999999999998
constexpr double minimizer_polyline = 0x1.199999999999ap-1;           // 0.55000000000000004
constexpr double minimizer_abs_sin = 0x1.921fb54442d18p+1;            // 3.1415926535897931
constexpr double minimizer_sqrt_cusp = 0x1.45f06f6944674p-2;          // 0.31830000000000003
constexpr double minimizer_cbrt_cusp = 0x1.45f06f6944674p-2;          // 0.31830000000000003
constexpr double minimizer_lopsided_cusp = 0x1.45f06f6944674p-2;      // 0.31830000000000003
constexpr double minimizer_flat = 0x1.a8240b780346ep-2;               // 0.41420000000000001
constexpr double minimizer_flat_smooth_edges = 0x1.a8240b780346ep-2;  // 0.41420000000000001
constexpr double minimizer_jump = 0x1.2786c226809d5p-1;               // 0.57720000000000005
constexpr double minimizer_staircase = 0x1.2786c226809d5p-1;          // 0.57720000000000005

using namespace forms;

}  // namespace

// function names a template, which takes no parentheses.
#define GOLDEN_MIN_BENCH_ENTRY(name, function, lower, upper, smooth, flat, source)                 \
    {#name, source, lower,           upper, minimizer_##name,                                      \
     flat,  smooth, function<double>},  // NOLINT(bugprone-macro-parentheses)
const test_problem test_problems[] = {GOLDEN_MIN_BENCH_PROBLEMS(GOLDEN_MIN_BENCH_ENTRY)};
const std::size_t test_problem_count = sizeof test_problems / sizeof test_problems[0];

double distance_to_minimizer(const test_problem& problem, double x)
{
    const double distance = std::fabs(x - problem.minimizer) - problem.flat_half_width;
    return distance > 0.0 ? distance : 0.0;
}

double median(std::vector<long> counts)
{
    std::sort(counts.begin(), counts.end());
    const std::size_t n = counts.size();
    return n == 0 ? 0.0
                  : (n % 2 == 1 ? double(counts[n / 2])
                                : 0.5 * double(counts[n / 2 - 1] + counts[n / 2]));
}

}  // namespace golden_min_bench

namespace {
const golden_min_bench::test_problem& problem_at(int index)
{
    return golden_min_bench::test_problems[index];
}
}  // namespace

extern "C" {
int golden_min_bench_problem_count(void)
{
    return static_cast<int>(golden_min_bench::test_problem_count);
}
const char* golden_min_bench_problem_name(int index) { return problem_at(index).name; }
double golden_min_bench_problem_lower(int index) { return problem_at(index).lower; }
double golden_min_bench_problem_upper(int index) { return problem_at(index).upper; }
double golden_min_bench_problem_minimizer(int index) { return problem_at(index).minimizer; }
double golden_min_bench_problem_flat_half_width(int index)
{
    return problem_at(index).flat_half_width;
}
int golden_min_bench_problem_smooth(int index) { return problem_at(index).smooth ? 1 : 0; }
double golden_min_bench_problem_value(int index, double x) { return problem_at(index).f(x); }
}
