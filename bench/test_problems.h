// SPDX-License-Identifier: MIT
#ifndef GOLDEN_MIN_BENCH_TEST_PROBLEMS_H
#define GOLDEN_MIN_BENCH_TEST_PROBLEMS_H

// The benchmark's problem set: published one-dimensional test problems, each on an interval
// where it falls up to its minimizer and rises after it, with that minimizer to full double
// precision (the nearest double to the exact one, worked out with 113-bit arithmetic by
// bench/test_problems_reference.cpp, which also checks the pinned values). Where the objectives
// come from is in bench/test_problem_functions.h.
//
// The same table is open to C and Python (ctypes) through the functions at the end.

#include <cstddef>
#include <vector>

namespace golden_min_bench {

struct test_problem {
    const char* name;
    const char* source;
    double lower, upper;     // the interval
    double minimizer;        // the minimizer, or the middle of a flat bottom
    double flat_half_width;  // 0, or the half-width of the flat bottom, all of it minimizers
    bool smooth;             // twice differentiable around the minimizer
    double (*f)(double);
};

extern const test_problem test_problems[];
extern const std::size_t test_problem_count;

// |x - minimizer|, or the distance to the flat bottom.
double distance_to_minimizer(const test_problem& problem, double x);

// The median of a list of evaluation counts, as the benchmark's tables give it (0 for none).
double median(std::vector<long> counts);

}  // namespace golden_min_bench

extern "C" {
int golden_min_bench_problem_count(void);
const char* golden_min_bench_problem_name(int index);
double golden_min_bench_problem_lower(int index);
double golden_min_bench_problem_upper(int index);
double golden_min_bench_problem_minimizer(int index);
double golden_min_bench_problem_flat_half_width(int index);
int golden_min_bench_problem_smooth(int index);
double golden_min_bench_problem_value(int index, double x);
}

#endif
