// One search of the cosine on [0, 6.28], and the same 43 cosine evaluations called bare, each in
// a function of its own, so that callgrind can count the instructions of both:
//   valgrind --tool=callgrind --toggle-collect=run_search --toggle-collect=run_bare_evaluations
#include "golden_section_min.h"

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
    const double sum = run_bare_evaluations();
    std::printf("%zu evaluations, minimum at %.17g (checksum %.17g)\n", point_count, x, sum);
    return point_count == 43 ? 0 : 1;
}
