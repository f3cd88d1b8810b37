// SPDX-License-Identifier: MIT
// The search beside the methods a user would pick instead, on the same tasks: GSL's golden
// section and Brent minimizers and Boost.Math's brent_find_minima. For each method and task it
// prints the evaluations, the distance to the known minimizer, the time of one search and what
// ended the search.
//
// Each method is asked for about the same accuracy, as far as it can give it:
// - golden_section_min: its fixed absolute width of 2e-8.
// - golden_min::minimize with the interpolating method: the same absolute width of 2e-8 (its
//   answer is the best point it evaluated).
// - GSL golden section: an absolute width of 2e-8 (gsl_min_test_interval with epsabs 2e-8,
//   epsrel 0), which it reaches.
// - GSL Brent: epsabs 2e-8 plus epsrel 2 * sqrt(DBL_EPSILON) (2^-25, about 3.0e-8). Its bracket
//   stops narrowing at about that relative width (9.36e-8 at pi, 2.09e-8 at 0.7, as
//   gsl_min_fminimizer_x_lower and _x_upper show), so an absolute 2e-8 alone is out of its
//   reach there and it would iterate until the cap below.
// - Boost: 26 bits, the most its documentation allows for a double (half the bits of the
//   mantissa; more are ignored).
// GSL's methods also need a starting point where f is lower than at both ends: the midpoint, on
// these tasks. Every GSL search stops after at most 1,000 iterations.
//
// A second table follows: one search at an absolute tolerance of 1e-8 on four problems, each
// method's time the median of interleaved rounds (see side_by_side below).
// compare_libraries --only METHOD PROBLEM N makes only that search, N times, for
// bench/count_library_instructions.sh.
#include "golden_section_min.h"
#include "unguarded_search.h"

#include <boost/math/tools/minima.hpp>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_min.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

struct task {
    const char* name;
    double a, b, minimizer;
    double (*f)(double);
};

double cosine(double x) { return std::cos(x); }
double parabola(double x) { return (x - 0.3) * (x - 0.3); }
double distance_to_0_7(double x) { return std::fabs(x - 0.7); }

long evaluations = 0;
double (*current)(double) = nullptr;

double counted(double x)
{
    ++evaluations;
    return current(x);
}

double counted_for_gsl(double x, void* /*params*/) { return counted(x); }

// How a GSL search ended, for the table: by its interval test, at the iteration cap, or where
// gsl_min_fminimizer_iterate gave up.
const char* ending = "";

double with_gsl(const gsl_min_fminimizer_type* type, double epsabs, double epsrel, const task& t)
{
    gsl_function function{counted_for_gsl, nullptr};
    gsl_min_fminimizer* s = gsl_min_fminimizer_alloc(type);
    gsl_min_fminimizer_set(s, &function, (t.a + t.b) * 0.5, t.a, t.b);
    int status = GSL_CONTINUE;
    ending = "iteration cap";
    // A bracket that can no longer narrow to the tolerance asked would go on for ever: at most
    // 1,000 iterations.
    for (int iteration = 0; status == GSL_CONTINUE && iteration < 1000; ++iteration) {
        if (gsl_min_fminimizer_iterate(s) != GSL_SUCCESS) {
            // GSL_FAILURE: it could not improve the bracket (the cosine's values tie near pi).
            ending = "iterate failed";
            break;
        }
        status = gsl_min_test_interval(gsl_min_fminimizer_x_lower(s), gsl_min_fminimizer_x_upper(s),
                                       epsabs, epsrel);
        if (status == GSL_SUCCESS) {
            ending = "interval test";
        }
    }
    const double x = gsl_min_fminimizer_x_minimum(s);
    gsl_min_fminimizer_free(s);
    return x;
}

double gsl_golden(const task& t)
{
    return with_gsl(gsl_min_fminimizer_goldensection, 2e-8, 0.0, t);
}
double gsl_brent(const task& t)
{
    return with_gsl(gsl_min_fminimizer_brent, 2e-8, 2.0 * std::sqrt(DBL_EPSILON), t);
}

double boost_brent(const task& t)
{
    ending = "its 26-bit test";
    return boost::math::tools::brent_find_minima(counted, t.a, t.b, 26).first;
}

double golden_section_search(const task& t)
{
    ending = "its 2e-8 width";
    return golden_section_min(t.a, t.b, counted);
}

double interpolating_search(const task& t)
{
    ending = "its 2e-8 width";
    golden_min::options o;
    o.method = golden_min::method::interpolating;
    const golden_min::result r = golden_min::minimize(t.a, t.b, counted, o);
    if (r.how == golden_min::ending::resolution_limit) {
        ending = "flat values";
    }
    return r.x;
}

void report(const char* method, double (*run)(const task&), const task& t)
{
    current = t.f;
    evaluations = 0;
    const double x = run(t);
    const long made = evaluations;
    const char* const ended_by = ending;

    constexpr int repetitions = 20000;
    volatile double sink = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repetitions; ++i) {
        sink = sink + run(t);
    }
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    std::printf("| %-18s | %-18s | %11ld | %9.2e | %9.0f | %-15s |\n", t.name, method, made,
                std::fabs(x - t.minimizer), elapsed.count() / repetitions, ended_by);
}

// The second table. Every method is asked for an absolute width of 1e-8 where it takes one:
// - golden_section_min and the unguarded loop (bench/unguarded_search.c): their fixed 2e-8;
// - golden_min::minimize, golden section and interpolating: absolute_tolerance 1e-8;
// - Boost: 26 bits, as above, its objective once a lambda it can inline and once a plain
//   function pointer it has to call;
// - GSL Brent: epsabs 1e-8 and epsrel 2 * sqrt(DBL_EPSILON), as above (1e-8 alone is out of its
//   reach at pi), from the midpoint, one minimizer allocated for all the searches of a batch.
// The library's methods, GSL and the unguarded loop are compiled apart, so they call the
// objective through a pointer whatever it is.
//
// The evaluations come from one search through a counting objective; the times from searches
// through the bare objective. A round times a batch of searches of every method on every problem,
// starting one place further on each round; a method's time is the median over the rounds of
// the batch's time per search, so that a slow moment of the machine lands on all the methods
// alike and counts for none of them.
namespace side_by_side {

double shifted_parabola(double x) { return (x - 0.3) * (x - 0.3) + 1.0; }
double exp_less_2_sin(double x) { return std::exp(x) - 2.0 * std::sin(x); }

struct problem {
    const char* key;
    const char* name;
    double a, b, minimizer;
    double (*f)(double);
};

// exp(x) - 2 sin(x) is least where exp(x) = 2 cos(x), at 0.53978516080928110485 (to 20 digits).
constexpr problem problems[] = {
    {"parabola", "(x-0.3)^2+1 on [0,1]", 0.0, 1.0, 0.3, shifted_parabola},
    {"cos", "cos on [0,6.28]", 0.0, 6.28, M_PI, cosine},
    {"exp_sin", "exp(x)-2sin(x) on [-1,2]", -1.0, 2.0, 0.5397851608092811048, exp_less_2_sin},
    {"abs", "|x-0.7| on [0,1]", 0.0, 1.0, 0.7, distance_to_0_7},
};
constexpr std::size_t problem_count = std::size(problems);

enum method : std::size_t {
    golden_section_min_method,
    minimize_golden_section,
    minimize_interpolating,
    boost_lambda,
    boost_pointer,
    gsl_brent_method,
    unguarded_loop,
    method_count
};

constexpr const char* method_keys[method_count] = {
    "golden_section_min", "golden_section", "interpolating", "boost",
    "boost_pointer",      "gsl_brent",      "unguarded"};
constexpr const char* method_names[method_count] = {
    "golden_section_min", "minimize golden", "minimize interp.", "Boost, lambda",
    "Boost, pointer",     "GSL brent",       "unguarded loop"};

// A value the compiler cannot see through, so that no search is worked out once for a whole
// batch.
template <class T> T opaque(T value)
{
    volatile T held = value;
    return held;
}

long counted_evaluations = 0;

template <std::size_t P, bool Counting> double objective(double x)
{
    if constexpr (Counting) {
        ++counted_evaluations;
    }
    return problems[P].f(x);
}

template <std::size_t P, bool Counting> double objective_for_gsl(double x, void* /*params*/)
{
    return objective<P, Counting>(x);
}

template <std::size_t P, bool Counting>
double minimize_with(golden_min::method m, double a, double b)
{
    golden_min::options o;
    o.absolute_tolerance = 1e-8;
    o.method = m;
    return golden_min::minimize(a, b, opaque(&objective<P, Counting>), o).x;
}

// GSL's ending of the last search, for the table's notes.
bool gsl_fell_short = false;

template <std::size_t P, bool Counting> double gsl_search(gsl_min_fminimizer* s, double a, double b)
{
    gsl_function function{objective_for_gsl<P, Counting>, nullptr};
    gsl_min_fminimizer_set(s, &function, (a + b) * 0.5, a, b);
    int status = GSL_CONTINUE;
    for (int iteration = 0; status == GSL_CONTINUE && iteration < 1000; ++iteration) {
        if (gsl_min_fminimizer_iterate(s) != GSL_SUCCESS) {
            break;
        }
        status = gsl_min_test_interval(gsl_min_fminimizer_x_lower(s), gsl_min_fminimizer_x_upper(s),
                                       1e-8, 2.0 * std::sqrt(DBL_EPSILON));
    }
    gsl_fell_short = status != GSL_SUCCESS;
    return gsl_min_fminimizer_x_minimum(s);
}

template <method M, std::size_t P, bool Counting> double search(gsl_min_fminimizer* s)
{
    const double a = opaque(problems[P].a);
    const double b = opaque(problems[P].b);
    if constexpr (M == golden_section_min_method) {
        return golden_section_min(a, b, opaque(&objective<P, Counting>));
    } else if constexpr (M == minimize_golden_section) {
        return minimize_with<P, Counting>(golden_min::method::golden_section, a, b);
    } else if constexpr (M == minimize_interpolating) {
        return minimize_with<P, Counting>(golden_min::method::interpolating, a, b);
    } else if constexpr (M == boost_lambda) {
        const auto f = [](double x) { return objective<P, Counting>(x); };
        return boost::math::tools::brent_find_minima(f, a, b, 26).first;
    } else if constexpr (M == boost_pointer) {
        return boost::math::tools::brent_find_minima(opaque(&objective<P, Counting>), a, b, 26)
            .first;
    } else if constexpr (M == gsl_brent_method) {
        return gsl_search<P, Counting>(s, a, b);
    } else {
        return unguarded_search(a, b, opaque(&objective<P, Counting>));
    }
}

template <method M, std::size_t P> double batch(long searches)
{
    gsl_min_fminimizer* s =
        M == gsl_brent_method ? gsl_min_fminimizer_alloc(gsl_min_fminimizer_brent) : nullptr;
    double sum = 0.0;
    for (long i = 0; i < searches; ++i) {
        sum += search<M, P, false>(s);
    }
    if (s != nullptr) {
        gsl_min_fminimizer_free(s);
    }
    return sum;
}

template <method M, std::size_t P> double counted_search()
{
    gsl_min_fminimizer* s =
        M == gsl_brent_method ? gsl_min_fminimizer_alloc(gsl_min_fminimizer_brent) : nullptr;
    counted_evaluations = 0;
    const double x = search<M, P, true>(s);
    if (s != nullptr) {
        gsl_min_fminimizer_free(s);
    }
    return x;
}

struct entry {
    double (*batch)(long searches);
    double (*counted)();  // cppcheck-suppress unusedStructMember ; called through table
};

template <std::size_t... I>
constexpr std::array<entry, sizeof...(I)> entries(std::index_sequence<I...> /*cells*/)
{
    return {{{batch<method(I / problem_count), I % problem_count>,
              counted_search<method(I / problem_count), I % problem_count>}...}};
}

// Row m * problem_count + p: method m on problem p.
constexpr auto table = entries(std::make_index_sequence<method_count * problem_count>{});

double batch_time_ns(const entry& e, long searches)
{
    volatile double sink = 0.0;
    const auto start = std::chrono::steady_clock::now();
    sink = e.batch(searches);
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    static_cast<void>(sink);
    return elapsed.count();
}

void print_table()
{
    constexpr std::size_t cells = method_count * problem_count;
    constexpr int rounds = 31;
    // Each batch lasts about 100 microseconds, from a first timing of 200 searches.
    std::array<long, cells> searches{};
    for (std::size_t c = 0; c < cells; ++c) {
        static_cast<void>(batch_time_ns(table[c], 20));
        const double ns = batch_time_ns(table[c], 200) / 200;
        searches[c] = std::max(20L, std::lround(1e5 / std::max(ns, 1.0)));
    }
    std::array<std::vector<double>, cells> times;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < cells; ++i) {
            const std::size_t c = (i + static_cast<std::size_t>(round)) % cells;
            times[c].push_back(batch_time_ns(table[c], searches[c]) /
                               static_cast<double>(searches[c]));
        }
    }

    std::printf("\nOne search at an absolute tolerance of 1e-8 (golden_section_min and the "
                "unguarded loop:\ntheir fixed 2e-8), time the median of %d interleaved rounds "
                "and its quartiles:\n\n",
                rounds);
    std::printf("| problem                  | method             | evaluations |  distance | "
                "ns/search |     quartiles |\n");
    std::printf("|--------------------------|--------------------|-------------|-----------|-"
                "----------|---------------|\n");
    bool gsl_short = false;
    for (std::size_t p = 0; p < problem_count; ++p) {
        for (std::size_t m = 0; m < method_count; ++m) {
            const std::size_t c = m * problem_count + p;
            const double x = table[c].counted();
            if (m == gsl_brent_method && gsl_fell_short) {
                gsl_short = true;
            }
            std::vector<double>& t = times[c];
            std::sort(t.begin(), t.end());
            std::printf("| %-24s | %-18s | %11ld | %9.2e | %9.1f | %5.0f - %-5.0f |\n",
                        problems[p].name, method_names[m], counted_evaluations,
                        std::fabs(x - problems[p].minimizer), t[t.size() / 2], t[t.size() / 4],
                        t[t.size() * 3 / 4]);
        }
    }
    if (gsl_short) {
        std::printf("(GSL brent stopped short of its interval test on some problem.)\n");
    }
}

}  // namespace side_by_side

}  // namespace

// Out of line and with a C name, so that callgrind's --toggle-collect=run_only counts only the
// searches (bench/count_library_instructions.sh).
extern "C" __attribute__((noinline)) double run_only(double (*batch)(long), long searches)
{
    return batch(searches);
}

namespace {

// compare_libraries --only METHOD PROBLEM N: N searches of one method on one problem, after
// one through a counting objective; prints their evaluations.
int only(int argc, char** argv)
{
    using namespace side_by_side;
    const char* const usage = "usage: compare_libraries --only METHOD PROBLEM N\n";
    if (argc != 5) {
        std::fputs(usage, stderr);
        return 2;
    }
    std::size_t m = 0;
    while (m < method_count && std::strcmp(argv[2], method_keys[m]) != 0) {
        ++m;
    }
    std::size_t p = 0;
    while (p < problem_count && std::strcmp(argv[3], problems[p].key) != 0) {
        ++p;
    }
    char* end = nullptr;
    const long n = std::strtol(argv[4], &end, 10);
    if (m == method_count || p == problem_count || *end != '\0' || n < 1) {
        std::fputs(usage, stderr);
        std::fputs("METHOD: golden_section_min golden_section interpolating boost boost_pointer "
                   "gsl_brent unguarded\nPROBLEM: parabola cos exp_sin abs\n",
                   stderr);
        return 2;
    }
    const entry& e = table[m * problem_count + p];
    // The counted search first, so that the lazy binding of libm's functions falls outside the
    // searches counted.
    const double x = e.counted();
    const long made = counted_evaluations;
    volatile double sink = run_only(e.batch, n);
    static_cast<void>(sink);
    std::printf("%s %s: %ld searches, %ld evaluations each, x %.17g\n", argv[2], argv[3], n, made,
                x);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--only") == 0) {
        gsl_set_error_handler_off();
        return only(argc, argv);
    }
    gsl_set_error_handler_off();
    const task tasks[] = {
        {"cos on [0,6.28]", 0.0, 6.28, M_PI, cosine},
        {"(x-0.3)^2 on [0,1]", 0.0, 1.0, 0.3, parabola},
        {"|x-0.7| on [0,1]", 0.0, 1.0, 0.7, distance_to_0_7},
    };
    std::printf("| task               | method             | evaluations |  distance |   time ns | "
                "ended by        |\n");
    std::printf("|--------------------|--------------------|-------------|-----------|-----------|-"
                "----------------|\n");
    for (const task& t : tasks) {
        report("golden_section_min", golden_section_search, t);
        report("interpolating", interpolating_search, t);
        report("GSL goldensection", gsl_golden, t);
        report("GSL brent", gsl_brent, t);
        report("Boost brent", boost_brent, t);
    }
    side_by_side::print_table();
    return 0;
}
