// SPDX-License-Identifier: MIT
// One search of the cosine on [0, 6.28] in several ways, each in a function of its own, so that
// callgrind can count the instructions of each:
//   run_search             golden_section_min, with its guards;
//   run_minimize           golden_min::minimize with the default options, which also reports;
//   run_search_steps       a loop of golden_min::search::step calls;
//   run_unguarded_search   the same loop with no guard, compiled the same way;
//   run_bare_evaluations   the 43 cosine evaluations of that search, called bare.
// bench/count_instructions.sh runs it under valgrind --tool=callgrind --toggle-collect=NAME.
#include "golden_section_min.h"
#include "unguarded_search.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace {

double cosine(double x) { return std::cos(x); }

std::array<double, 64> points{};
std::size_t point_count = 0;

double recording_cosine(double x)
{
    if (point_count < points.size()) {
        points[point_count] = x;
    }
    ++point_count;
    return std::cos(x);
}

}  // namespace

// Kept out of line and with C names, so that callgrind's toggles find them.
extern "C" __attribute__((noinline)) double run_search()
{
    return golden_section_min(0.0, 6.28, cosine);
}

extern "C" __attribute__((noinline)) double run_minimize()
{
    return golden_min::minimize(0.0, 6.28, cosine).x;
}

extern "C" __attribute__((noinline)) double run_search_steps()
{
    golden_min::search steps(0.0, 6.28, cosine);
    while (steps.step()) {
    }
    return steps.outcome().x;
}

extern "C" __attribute__((noinline)) double run_unguarded_search()
{
    return unguarded_search(0.0, 6.28, cosine);
}

extern "C" __attribute__((noinline)) double run_bare_evaluations()
{
    double sum = 0.0;
    for (std::size_t i = 0; i < point_count; ++i) {
        sum += cosine(points[i]);
    }
    return sum;
}

int main()
{
    golden_section_min(0.0, 6.28, recording_cosine);
    const double x = run_search();
    const double minimized = run_minimize();
    const double stepped = run_search_steps();
    const double unguarded_x = run_unguarded_search();
    const double sum = run_bare_evaluations();
    std::printf("%zu evaluations, minimum at %.17g (unguarded %.17g, checksum %.17g)\n",
                point_count, x, unguarded_x, sum);
    return point_count == 43 && x == unguarded_x && minimized == x && stepped == x ? 0 : 1;
}
