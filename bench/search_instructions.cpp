// SPDX-License-Identifier: MIT
// One search of the cosine on [0, 6.28] in several ways, each in a function of its own, so that
// callgrind can count the instructions of each:
//   run_search             golden_section_min, with its guards;
//   run_minimize           golden_min::minimize with the default options, which also reports;
//   run_search_steps       a loop of golden_min::search::step calls;
//   run_ask_tell           a loop of golden_min::ask_tell's ask and tell, calling the cosine;
//   run_minimize_interpolating, run_ask_tell_interpolating
//                          the same two by the interpolating method;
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

// Asks and tells until the search ends; returns x, and the evaluations made in evaluations.
double asked_and_told(golden_min::method m, int& evaluations)
{
    golden_min::options o;
    o.method = m;
    golden_min::ask_tell search(0.0, 6.28, o);
    evaluations = 0;
    while (!search.ended()) {
        search.tell(cosine(search.ask()));
        ++evaluations;
    }
    return search.outcome().x;
}

int ask_tell_evaluations = 0;
int ask_tell_interpolating_evaluations = 0;

extern "C" __attribute__((noinline)) double run_ask_tell()
{
    return asked_and_told(golden_min::method::golden_section, ask_tell_evaluations);
}

golden_min::options interpolating_options()
{
    golden_min::options o;
    o.method = golden_min::method::interpolating;
    return o;
}

extern "C" __attribute__((noinline)) double run_minimize_interpolating()
{
    return golden_min::minimize(0.0, 6.28, cosine, interpolating_options()).x;
}

extern "C" __attribute__((noinline)) double run_ask_tell_interpolating()
{
    return asked_and_told(golden_min::method::interpolating, ask_tell_interpolating_evaluations);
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
    const double told = run_ask_tell();
    const double interpolated = run_minimize_interpolating();
    const double told_interpolating = run_ask_tell_interpolating();
    const double unguarded_x = run_unguarded_search();
    const double sum = run_bare_evaluations();
    std::printf("%zu evaluations, minimum at %.17g (unguarded %.17g, checksum %.17g)\n",
                point_count, x, unguarded_x, sum);
    const bool same = x == unguarded_x && minimized == x && stepped == x && told == x &&
                      told_interpolating == interpolated;
    std::printf("ask_tell: %d evaluations by golden section, %d by the interpolating method\n",
                ask_tell_evaluations, ask_tell_interpolating_evaluations);
    return point_count == 43 && same ? 0 : 1;
}
