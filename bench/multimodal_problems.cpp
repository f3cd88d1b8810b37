// SPDX-License-Identifier: MIT
// The global method's problem set (see multimodal_problems.h).
#include "multimodal_problems.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <mutex>

namespace golden_min_bench {

namespace {

constexpr double pi = 3.14159265358979323846;

using problem = multimodal_problem;

// Hansen, Jaumard and Lu (1992), problems 1 to 20.
double p01(const problem& /*p*/, double x)
{
    return std::pow(x, 6) / 6 - 52.0 / 25 * std::pow(x, 5) + 39.0 / 80 * std::pow(x, 4) +
           71.0 / 10 * std::pow(x, 3) - 79.0 / 20 * x * x - x + 0.1;
}
double p02(const problem& /*p*/, double x) { return std::sin(x) + std::sin(10 * x / 3); }
double p03(const problem& /*p*/, double x)
{
    double sum = 0;
    for (int k = 1; k <= 5; ++k) {
        sum += k * std::sin((k + 1) * x + k);
    }
    return -sum;
}
double p04(const problem& /*p*/, double x) { return -(16 * x * x - 24 * x + 5) * std::exp(-x); }
double p05(const problem& /*p*/, double x) { return (3 * x - 1.4) * std::sin(18 * x); }
double p06(const problem& /*p*/, double x) { return -(x + std::sin(x)) * std::exp(-x * x); }
double p07(const problem& /*p*/, double x)
{
    return std::sin(x) + std::sin(10 * x / 3) + std::log(x) - 0.84 * x + 3;
}
double p08(const problem& /*p*/, double x)
{
    double sum = 0;
    for (int k = 1; k <= 5; ++k) {
        sum += k * std::cos((k + 1) * x + k);
    }
    return -sum;
}
double p09(const problem& /*p*/, double x) { return std::sin(x) + std::sin(2 * x / 3); }
double p10(const problem& /*p*/, double x) { return -x * std::sin(x); }
double p11(const problem& /*p*/, double x) { return 2 * std::cos(x) + std::cos(2 * x); }
double p12(const problem& /*p*/, double x)
{
    return std::pow(std::sin(x), 3) + std::pow(std::cos(x), 3);
}
double p13(const problem& /*p*/, double x) { return -std::pow(x, 2.0 / 3) - std::cbrt(1 - x * x); }
double p14(const problem& /*p*/, double x) { return -std::exp(-x) * std::sin(2 * pi * x); }
double p15(const problem& /*p*/, double x) { return (x * x - 5 * x + 6) / (x * x + 1); }
double p16(const problem& /*p*/, double x) { return 2 * (x - 3) * (x - 3) + std::exp(x * x / 2); }
double p17(const problem& /*p*/, double x)
{
    return std::pow(x, 6) - 15 * std::pow(x, 4) + 27 * x * x + 250;
}
double p18(const problem& /*p*/, double x)
{
    return x <= 3 ? (x - 2) * (x - 2) : 2 * std::log(x - 2) + 1;
}
double p19(const problem& /*p*/, double x) { return -x + std::sin(3 * x) - 1; }
double p20(const problem& /*p*/, double x) { return -(x - std::sin(x)) * std::exp(-x * x); }

// Five more from the literature.
double shubert(const problem& /*p*/, double x)
{
    double sum = 0;
    for (int k = 1; k <= 5; ++k) {
        sum += k * std::cos((k + 1) * x + k);
    }
    return sum;
}
double gramacy_lee(const problem& /*p*/, double x)
{
    return std::sin(10 * pi * x) / (2 * x) + std::pow(x - 1, 4);
}
double forrester(const problem& /*p*/, double x)
{
    return (6 * x - 2) * (6 * x - 2) * std::sin(12 * x - 4);
}
double levy(const problem& /*p*/, double x)
{
    const double w = 1 + (x - 1) / 4;
    const double s = std::sin(pi * w);
    const double t = std::sin(2 * pi * w);
    return s * s + (w - 1) * (w - 1) * (1 + t * t);
}
double rastrigin(const problem& /*p*/, double x) { return 10 + x * x - 10 * std::cos(2 * pi * x); }

// Shekel-type: -sum of 1 / ((k_i (x - a_i))^2 + c_i), ten terms, on [0, 10].
double shekel(const problem& p, double x)
{
    double sum = 0;
    for (int i = 0; i < 10; ++i) {
        const double d = p.parameters[10 + i] * (x - p.parameters[i]);
        sum += 1 / (d * d + p.parameters[20 + i]);
    }
    return -sum;
}

// Hill-type: sum over j = 0..14 of a_j sin(2 pi j x) + b_j cos(2 pi j x), on [0, 1].
double hill(const problem& p, double x)
{
    double sum = 0;
    for (int j = 0; j <= 14; ++j) {
        sum += p.parameters[j] * std::sin(2 * pi * j * x) +
               p.parameters[15 + j] * std::cos(2 * pi * j * x);
    }
    return sum;
}

// A narrow well: two sines, and a triangular well 0.16 wide, deeper than both, on [0, 10].
double narrow_well(const problem& p, double x)
{
    const double background =
        0.5 * std::sin(2 * x + p.parameters[0]) + 0.2 * std::sin(5 * x + p.parameters[1]);
    const double depth = 1 - std::fabs(x - p.parameters[2]) / 0.08;
    return background - p.parameters[3] * (depth > 0 ? depth : 0);
}

// splitmix64: the generated problems are the same on every machine.
struct generator {
    std::uint64_t state;
    double uniform(double low, double high)
    {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        return low + (high - low) * (static_cast<double>(z >> 11) * 0x1p-53);
    }
};

std::vector<problem> make_problems()
{
    std::vector<problem> set = {
        {"HJL 1", multimodal_class::published, -1.5, 11, 13870, p01, {}},
        {"HJL 2", multimodal_class::published, 2.7, 7.5, 4.29, p02, {}},
        {"HJL 3", multimodal_class::published, -10, 10, 67, p03, {}},
        {"HJL 4", multimodal_class::published, 1.9, 3.9, 3, p04, {}},
        {"HJL 5", multimodal_class::published, 0, 1.2, 36, p05, {}},
        {"HJL 6", multimodal_class::published, -10, 10, 2.5, p06, {}},
        {"HJL 7", multimodal_class::published, 2.7, 7.5, 6, p07, {}},
        {"HJL 8", multimodal_class::published, -10, 10, 67, p08, {}},
        {"HJL 9", multimodal_class::published, 3.1, 20.4, 1.7, p09, {}},
        {"HJL 10", multimodal_class::published, 0, 10, 11, p10, {}},
        {"HJL 11", multimodal_class::published, -1.57, 6.28, 3, p11, {}},
        {"HJL 12", multimodal_class::published, 0, 6.28, 2.2, p12, {}},
        {"HJL 13", multimodal_class::published, 0.001, 0.99, 8.5, p13, {}},
        {"HJL 14", multimodal_class::published, 0, 4, 6.5, p14, {}},
        {"HJL 15", multimodal_class::published, -5, 5, 6.5, p15, {}},
        {"HJL 16", multimodal_class::published, -3, 3, 85, p16, {}},
        {"HJL 17", multimodal_class::published, -4, 4, 2520, p17, {}},
        {"HJL 18", multimodal_class::published, 0, 6, 4, p18, {}},
        {"HJL 19", multimodal_class::published, 0, 6.5, 4, p19, {}},
        {"HJL 20", multimodal_class::published, -10, 10, 1.3, p20, {}},
        {"Shubert", multimodal_class::published, -10, 10, 0, shubert, {}},
        {"Gramacy-Lee", multimodal_class::published, 0.5, 2.5, 0, gramacy_lee, {}},
        {"Forrester", multimodal_class::published, 0, 1, 0, forrester, {}},
        {"Levy", multimodal_class::published, -10, 10, 0, levy, {}},
        {"Rastrigin", multimodal_class::published, -10, 20, 0, rastrigin, {}},
    };
    generator random{20261226};
    static char names[250][24];
    int named = 0;
    auto add = [&](const char* label, int number, multimodal_class kind, double lower, double upper,
                   double (*f)(const problem&, double)) -> problem& {
        std::snprintf(names[named], sizeof names[named], "%s %d", label, number);
        set.push_back({names[named++], kind, lower, upper, 0, f, {}});
        return set.back();
    };
    for (int n = 1; n <= 100; ++n) {
        problem& p = add("Shekel", n, multimodal_class::shekel, 0, 10, shekel);
        for (int i = 0; i < 10; ++i) {
            p.parameters[i] = random.uniform(0, 10);
            p.parameters[10 + i] = random.uniform(1, 3);
            p.parameters[20 + i] = random.uniform(0.1, 0.3);
        }
    }
    for (int n = 1; n <= 100; ++n) {
        problem& p = add("Hill", n, multimodal_class::hill, 0, 1, hill);
        for (int j = 0; j < 30; ++j) {
            p.parameters[j] = random.uniform(-1, 1);
        }
    }
    for (int n = 1; n <= 50; ++n) {
        problem& p = add("Narrow well", n, multimodal_class::narrow_well, 0, 10, narrow_well);
        p.parameters[0] = random.uniform(0, 2 * pi);
        p.parameters[1] = random.uniform(0, 2 * pi);
        p.parameters[2] = random.uniform(0.5, 9.5);
        p.parameters[3] = random.uniform(1.5, 2);
    }
    return set;
}

// A golden-section search of its own, on a cell that holds one minimum: the oracle does not
// lean on the library.
double refined_minimizer(const problem& p, double a, double b)
{
    const double g = (std::sqrt(5.0) - 1) / 2;
    double x1 = b - g * (b - a);
    double x2 = a + g * (b - a);
    double f1 = p.f(p, x1);
    double f2 = p.f(p, x2);
    for (int i = 0; i < 200 && b - a > 1e-15 * (1 + std::fabs(a)); ++i) {
        if (f1 <= f2) {
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = b - g * (b - a);
            f1 = p.f(p, x1);
        } else {
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = a + g * (b - a);
            f2 = p.f(p, x2);
        }
    }
    return f1 <= f2 ? x1 : x2;
}

known_minimum work_out(const problem& p)
{
    constexpr std::size_t cells = std::size_t{1} << 18;
    const double h = (p.upper - p.lower) / static_cast<double>(cells);
    std::vector<double> values(cells + 1);
    double least = std::numeric_limits<double>::infinity();
    double most = -std::numeric_limits<double>::infinity();
    double steepest = 0;
    for (std::size_t i = 0; i <= cells; ++i) {
        values[i] = p.f(p, i == cells ? p.upper : p.lower + static_cast<double>(i) * h);
        least = std::min(least, values[i]);
        most = std::max(most, values[i]);
        if (i > 0) {
            steepest = std::max(steepest, std::fabs(values[i] - values[i - 1]) / h);
        }
    }
    const double allowance = 1e-9 * (most - least) + 1e-12;
    std::vector<std::pair<double, double>> candidates;  // (x, value)
    for (std::size_t i = 0; i <= cells; ++i) {
        const bool left_ok = i == 0 || values[i] <= values[i - 1];
        const bool right_ok = i == cells || values[i] <= values[i + 1];
        if (!left_ok || !right_ok || values[i] > least + 1e3 * allowance) {
            continue;
        }
        const double a = i == 0 ? p.lower : p.lower + static_cast<double>(i - 1) * h;
        const double b = i == cells ? p.upper : p.lower + static_cast<double>(i + 1) * h;
        double x = refined_minimizer(p, a, b);
        double fx = p.f(p, x);
        // A minimum at an end of the interval.
        for (const double end : {p.lower, p.upper}) {
            if (std::fabs(end - x) <= h && p.f(p, end) <= fx) {
                x = end;
                fx = p.f(p, end);
            }
        }
        candidates.emplace_back(x, fx);
    }
    known_minimum k;
    k.value = std::numeric_limits<double>::infinity();
    for (const auto& [x, fx] : candidates) {
        k.value = std::min(k.value, fx);
    }
    for (const auto& [x, fx] : candidates) {
        if (fx <= k.value + allowance &&
            (k.minimizers.empty() || x - k.minimizers.back() > 2 * h)) {
            k.minimizers.push_back(x);
        }
    }
    k.lipschitz = 1.1 * steepest;
    return k;
}

}  // namespace

const std::vector<multimodal_problem>& multimodal_problems()
{
    static const std::vector<multimodal_problem> set = make_problems();
    return set;
}

const multimodal_problem& problem_at(int index)
{
    return multimodal_problems()[static_cast<std::size_t>(index)];
}

const known_minimum& known(int index)
{
    static std::vector<known_minimum> worked_out(multimodal_problems().size());
    static std::vector<std::once_flag> once(multimodal_problems().size());
    const auto i = static_cast<std::size_t>(index);
    std::call_once(once[i], [i, index] { worked_out[i] = work_out(problem_at(index)); });
    return worked_out[i];
}

double distance_to_global(int index, double x)
{
    double nearest = std::numeric_limits<double>::infinity();
    for (const double m : known(index).minimizers) {
        nearest = std::min(nearest, std::fabs(x - m));
    }
    return nearest;
}

bool found_global(int index, double x)
{
    const multimodal_problem& p = problem_at(index);
    return distance_to_global(index, x) <= 1e-4 * (p.upper - p.lower);
}

}  // namespace golden_min_bench

using golden_min_bench::known;
using golden_min_bench::multimodal_problems;
using golden_min_bench::problem_at;

extern "C" {
int golden_min_bench_multimodal_count(void)
{
    return static_cast<int>(multimodal_problems().size());
}
const char* golden_min_bench_multimodal_name(int index) { return problem_at(index).name; }
int golden_min_bench_multimodal_class(int index)
{
    return static_cast<int>(problem_at(index).kind);
}
double golden_min_bench_multimodal_lower(int index) { return problem_at(index).lower; }
double golden_min_bench_multimodal_upper(int index) { return problem_at(index).upper; }
double golden_min_bench_multimodal_published_lipschitz(int index)
{
    return problem_at(index).published_lipschitz;
}
double golden_min_bench_multimodal_lipschitz(int index) { return known(index).lipschitz; }
double golden_min_bench_multimodal_least_value(int index) { return known(index).value; }
double golden_min_bench_multimodal_distance(int index, double x)
{
    return golden_min_bench::distance_to_global(index, x);
}
int golden_min_bench_multimodal_found(int index, double x)
{
    return golden_min_bench::found_global(index, x) ? 1 : 0;
}
double golden_min_bench_multimodal_value(int index, double x)
{
    const golden_min_bench::multimodal_problem& p = problem_at(index);
    return p.f(p, x);
}
}
