// SPDX-License-Identifier: MIT
#ifndef GOLDEN_MIN_BENCH_MULTIMODAL_PROBLEMS_H
#define GOLDEN_MIN_BENCH_MULTIMODAL_PROBLEMS_H

// The global method's problem set: objectives with several minima on their intervals.
//   - published: the 20 univariate problems of Hansen, Jaumard and Lu (1992) on their full
//     intervals, with the Lipschitz constants they published, and five more from the
//     literature (Shubert's, Gramacy and Lee 2012, Forrester et al. 2008, Levy's, a wide
//     Rastrigin);
//   - generated: 100 Shekel-type, 100 Hill-type and 50 narrow-well functions, from a fixed
//     seed.
// For every problem the global minimizers and a Lipschitz constant are worked out here, not
// taken from the literature: the minimizers from 2^18 + 1 evenly spaced values refined by a
// golden-section search of its own on each grid minimum's two cells (all those whose least value
// lies within 1e-9 of the range of values above the least), and the constant as 1.1 times the
// steepest slope between neighbouring grid points. bench/compare_global.cpp reports the
// published constants that the grid shows to be too small.
//
// The same set is open to C and Python (ctypes) through the functions at the end.

#include <vector>

namespace golden_min_bench {

enum class multimodal_class { published, shekel, hill, narrow_well };

struct multimodal_problem {
    const char* name;
    multimodal_class kind;
    double lower, upper;
    double published_lipschitz;  // 0 where none was published
    double (*f)(const multimodal_problem&, double);
    double parameters[32];  // the generated functions' coefficients
};

struct known_minimum {
    std::vector<double> minimizers;  // every global minimizer, in rising order
    double value;                    // the least value
    double lipschitz;                // 1.1 times the steepest slope on the grid
};

const std::vector<multimodal_problem>& multimodal_problems();

// Problem index of the set.
const multimodal_problem& problem_at(int index);

// Worked out once for each problem, then kept.
const known_minimum& known(int index);

// Whether x lies within 1e-4 (upper - lower) of a global minimizer.
bool found_global(int index, double x);

// The distance from x to the nearest global minimizer.
double distance_to_global(int index, double x);

}  // namespace golden_min_bench

extern "C" {
int golden_min_bench_multimodal_count(void);
const char* golden_min_bench_multimodal_name(int index);
int golden_min_bench_multimodal_class(int index);  // 0 published, 1 Shekel, 2 Hill, 3 narrow well
double golden_min_bench_multimodal_lower(int index);
double golden_min_bench_multimodal_upper(int index);
double golden_min_bench_multimodal_published_lipschitz(int index);
double golden_min_bench_multimodal_lipschitz(int index);
double golden_min_bench_multimodal_least_value(int index);
double golden_min_bench_multimodal_distance(int index, double x);
int golden_min_bench_multimodal_found(int index, double x);
double golden_min_bench_multimodal_value(int index, double x);
}

#endif
