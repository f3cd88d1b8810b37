// SPDX-License-Identifier: MIT
// Many searches: a loop of golden_min::minimize, one call a problem, against
// golden_min::minimize_many with one batch objective for all of them, and against a loop of
// Boost.Math's brent_find_minima (26 bits, where Boost is installed), for 10^5 and 10^6
// problems (or the counts given as arguments), by both methods, on
//   - (x - c)^2 on [0, 1], c spread over [0.1, 0.9]: an objective that costs next to nothing;
//   - cos(x - s) on [0, 6.28], s spread over [-1, 1]: the loop calls the C library's cos, the
//     batch glibc's vector cos (libmvec, four lanes with AVX2, two without; x86-64 only);
//   - mixed intervals: (x - c)^2 on intervals huge, tiny, reversed, overflowing and infinite in
//     turn (10^5 problems only).
// Each time is the least of three rounds, the ways interleaved; times vary from run to run.
// Every batch result is checked bit for bit against the loop's on the same values (for the
// vector cos, against a loop that evaluates each point by the vector cos too).
#include "golden_section_min.h"

#if defined(GOLDEN_MIN_WITH_BOOST)
#include <boost/math/tools/minima.hpp>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#if defined(GOLDEN_MIN_WITH_LIBMVEC)
#include <immintrin.h>
// glibc's vector cos (libmvec): two lanes in SSE2, four with AVX2, by the names of the vector
// function ABI, which the C library reserves for itself.
extern "C" __m128d _ZGVbN2v_cos(__m128d x);  // NOLINT(bugprone-reserved-identifier)
extern "C" __m256d _ZGVdN4v_cos(__m256d x);  // NOLINT(bugprone-reserved-identifier)
#endif

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_of(clock_type::time_point start)
{
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

std::uint64_t bits_of(double x)
{
    std::uint64_t u = 0;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

bool same_bits(const golden_min::result& x, const golden_min::result& y)
{
    return bits_of(x.x) == bits_of(y.x) && bits_of(x.lower) == bits_of(y.lower) &&
           bits_of(x.upper) == bits_of(y.upper) && bits_of(x.best_x) == bits_of(y.best_x) &&
           bits_of(x.best_value) == bits_of(y.best_value) && x.evaluations == y.evaluations &&
           x.iterations == y.iterations && x.how == y.how;
}

std::size_t differing(const std::vector<golden_min::result>& x,
                      const std::vector<golden_min::result>& y)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        count += same_bits(x[i], y[i]) ? 0 : 1;
    }
    return count;
}

// -- the objectives ------------------------------------------------------------------------------

struct problems {
    std::vector<double> lower, upper, parameter;
};

problems parabolas(std::size_t n)
{
    problems p{std::vector<double>(n, 0.0), std::vector<double>(n, 1.0), std::vector<double>(n)};
    for (std::size_t i = 0; i < n; ++i) {
        p.parameter[i] = 0.1 + 0.8 * static_cast<double>(i) / static_cast<double>(n);
    }
    return p;
}

// Parabolas on intervals of every kind in turn.
problems mixed(std::size_t n)
{
    constexpr double huge = std::numeric_limits<double>::max();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, double> kinds[] = {{0.0, 1.0},    {-1e20, 1e20}, {1e9, 1000000010.0},
                                               {-huge, huge}, {1.0, 0.0},    {0x1p-1060, 0x1p-1050},
                                               {-inf, 1.0},   {-3.0, 3.0}};
    problems p = parabolas(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& [a, b] = kinds[i % (sizeof kinds / sizeof kinds[0])];
        p.lower[i] = a;
        p.upper[i] = b;
    }
    return p;
}

double square(double x) { return x * x; }

#if defined(GOLDEN_MIN_WITH_LIBMVEC)
problems cosines(std::size_t n)
{
    problems p{std::vector<double>(n, 0.0), std::vector<double>(n, 6.28), std::vector<double>(n)};
    for (std::size_t i = 0; i < n; ++i) {
        p.parameter[i] = -1.0 + 2.0 * static_cast<double>(i) / static_cast<double>(n);
    }
    return p;
}

bool has_avx2() { return __builtin_cpu_supports("avx2") != 0; }

[[gnu::target("avx2")]] void vector_cosines_avx2(const std::size_t* indices, const double* points,
                                                 double* values, std::size_t count,
                                                 const double* shift)
{
    std::size_t j = 0;
    for (; j + 4 <= count; j += 4) {
        const __m256d x = _mm256_set_pd(
            points[j + 3] - shift[indices[j + 3]], points[j + 2] - shift[indices[j + 2]],
            points[j + 1] - shift[indices[j + 1]], points[j] - shift[indices[j]]);
        _mm256_storeu_pd(values + j, _ZGVdN4v_cos(x));
    }
    for (; j < count; ++j) {
        const __m256d x = _mm256_set1_pd(points[j] - shift[indices[j]]);
        values[j] = _mm256_cvtsd_f64(_ZGVdN4v_cos(x));
    }
}

void vector_cosines_sse2(const std::size_t* indices, const double* points, double* values,
                         std::size_t count, const double* shift)
{
    std::size_t j = 0;
    for (; j + 2 <= count; j += 2) {
        const __m128d x =
            _mm_set_pd(points[j + 1] - shift[indices[j + 1]], points[j] - shift[indices[j]]);
        _mm_storeu_pd(values + j, _ZGVbN2v_cos(x));
    }
    for (; j < count; ++j) {
        values[j] = _mm_cvtsd_f64(_ZGVbN2v_cos(_mm_set1_pd(points[j] - shift[indices[j]])));
    }
}

// The vector cos of one point, as the batch computes it (each lane on its own).
double vector_cosine(double x)
{
    double value = 0.0;
    const std::size_t index = 0;
    const double shift = 0.0;
    if (has_avx2()) {
        vector_cosines_avx2(&index, &x, &value, 1, &shift);
    } else {
        vector_cosines_sse2(&index, &x, &value, 1, &shift);
    }
    return value;
}
#endif

// -- the ways ------------------------------------------------------------------------------------

template <class Objective>
void loop(const problems& p, const golden_min::options& o, std::vector<golden_min::result>& r,
          Objective&& f)
{
    for (std::size_t i = 0; i < r.size(); ++i) {
        const double c = p.parameter[i];
        r[i] = golden_min::minimize(
            p.lower[i], p.upper[i], [&f, c](double x) { return f(x, c); }, o);
    }
}

template <class Batch>
void batch(const problems& p, const golden_min::options& o, std::vector<golden_min::result>& r,
           Batch&& f)
{
    golden_min::minimize_many(r.size(), p.lower.data(), p.upper.data(), f, r.data(), o);
}

struct row {
    double loop = std::numeric_limits<double>::infinity();
    double batch = std::numeric_limits<double>::infinity();
    double boost = std::numeric_limits<double>::infinity();
};

void print(const char* objective, const char* method, std::size_t n, const row& t,
           std::size_t differ)
{
    std::printf("| %-22s | %-13s | %9zu | %8.4f | %8.4f | %5.2f |", objective, method, n, t.loop,
                t.batch, t.loop / t.batch);
    if (std::isfinite(t.boost)) {
        std::printf(" %8.4f | %5.2f |", t.boost, t.boost / t.batch);
    } else {
        std::printf("          |       |");
    }
    std::printf(" %zu |\n", differ);
}

#if defined(GOLDEN_MIN_WITH_BOOST)
// A loop of Boost's Brent (26 bits), f(x, parameter) inlined; returns its time.
template <class Objective> double boost_loop(const problems& p, Objective f)
{
    double sum = 0.0;
    const auto start = clock_type::now();
    for (std::size_t i = 0; i < p.parameter.size(); ++i) {
        const double c = p.parameter[i];
        sum += boost::math::tools::brent_find_minima([&f, c](double x) { return f(x, c); },
                                                     p.lower[i], p.upper[i], 26)
                   .first;
    }
    const double seconds = seconds_of(start);
    if (sum == -1.0) {
        std::puts("");  // keeps the sum, and so the searches, from being dropped
    }
    return seconds;
}
#endif

// The least time of three rounds of each way, interleaved: the loop of minimize on f(x,
// parameter), the batch on values, and (with_boost) Boost's loop on f; the loop's results in
// singles, the batch's in many.
template <class Objective, class Batch>
row timed(const problems& p, const golden_min::options& o, Objective f, const Batch& values,
          bool with_boost, std::vector<golden_min::result>& singles,
          std::vector<golden_min::result>& many)
{
    row t;
    for (int round = 0; round < 3; ++round) {
        auto start = clock_type::now();
        loop(p, o, singles, f);
        t.loop = std::min(t.loop, seconds_of(start));
        start = clock_type::now();
        batch(p, o, many, values);
        t.batch = std::min(t.batch, seconds_of(start));
#if defined(GOLDEN_MIN_WITH_BOOST)
        if (with_boost) {
            t.boost = std::min(t.boost, boost_loop(p, f));
        }
#else
        static_cast<void>(with_boost);
#endif
    }
    return t;
}

void parabola_rows(std::size_t n, const golden_min::options& o, const char* method,
                   const char* name, const problems& p, bool with_boost)
{
    std::vector<golden_min::result> singles(n);
    std::vector<golden_min::result> many(n);
    const auto values = [&p](const std::size_t* indices, const double* points, double* v,
                             std::size_t count) {
        for (std::size_t j = 0; j < count; ++j) {
            v[j] = square(points[j] - p.parameter[indices[j]]);
        }
    };
    const row t = timed(
        p, o, [](double x, double c) { return square(x - c); }, values, with_boost, singles, many);
    print(name, method, n, t, differing(singles, many));
}

#if defined(GOLDEN_MIN_WITH_LIBMVEC)
void cosine_rows(std::size_t n, const golden_min::options& o, const char* method)
{
    const problems p = cosines(n);
    std::vector<golden_min::result> singles(n);
    std::vector<golden_min::result> many(n);
    const bool avx2 = has_avx2();
    const auto values = [&p, avx2](const std::size_t* indices, const double* points, double* v,
                                   std::size_t count) {
        if (avx2) {
            vector_cosines_avx2(indices, points, v, count, p.parameter.data());
        } else {
            vector_cosines_sse2(indices, points, v, count, p.parameter.data());
        }
    };
    const row t = timed(
        p, o, [](double x, double s) { return std::cos(x - s); }, values, true, singles, many);
    // The bits, against single searches on the values the batch saw.
    loop(p, o, singles, [](double x, double s) { return vector_cosine(x - s); });
    print(avx2 ? "cos, vector cos (AVX2)" : "cos, vector cos (SSE2)", method, n, t,
          differing(singles, many));
}
#endif

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::size_t> sizes;
    for (int i = 1; i < argc; ++i) {
        sizes.push_back(static_cast<std::size_t>(std::strtoull(argv[i], nullptr, 10)));
    }
    if (sizes.empty()) {
        sizes = {100000, 1000000};
    }
    const golden_min::options golden{};
    golden_min::options interpolating;
    interpolating.method = golden_min::method::interpolating;
    const std::pair<const char*, golden_min::options> methods[] = {
        {"golden", golden}, {"interpolating", interpolating}};
    std::puts("| objective | method | problems | loop of minimize (s) | minimize_many (s) | "
              "loop / batch | loop of Boost (s) | Boost / batch | results differing |");
    std::puts("|---|---|---|---|---|---|---|---|---|");
    for (const std::size_t n : sizes) {
        for (const auto& [name, o] : methods) {
            parabola_rows(n, o, name, "(x - c)^2 on [0, 1]", parabolas(n), true);
#if defined(GOLDEN_MIN_WITH_LIBMVEC)
            cosine_rows(n, o, name);
#endif
        }
    }
    const std::size_t n = sizes.front();
    for (const auto& [name, o] : methods) {
        parabola_rows(n, o, name, "(x - c)^2, mixed ends", mixed(n), false);
    }
    return 0;
}
