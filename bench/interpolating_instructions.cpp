// SPDX-License-Identifier: MIT
// One search at absolute tolerance 1e-8 by golden section (golden_min::minimize) and by the
// interpolating method, each in a function of its own, so that callgrind can count the
// instructions of each (bench/count_interpolating_instructions.sh runs them): on [0, 1], a
// smooth objective of three instructions, (x - 0.3)^2 + 1, and a non-smooth one, |x - 0.7|,
// where the methods' own work is nearly all there is; and on [0, 6.28], the program's cosine and
// a kinked one, |cos(x / 2)| (its kink at pi), each evaluation a call of libm.
#include "golden_section_min.h"

#include <cmath>
#include <cstdio>

namespace {

double smooth(double x) { return (x - 0.3) * (x - 0.3) + 1.0; }
double kinked(double x) { return std::fabs(x - 0.7); }
double cosine(double x) { return std::cos(x); }
double kinked_cosine(double x) { return std::fabs(std::cos(0.5 * x)); }

double search(double (*f)(double), golden_min::method m, double b)
{
    golden_min::options o;
    o.absolute_tolerance = 1e-8;
    o.method = m;
    return golden_min::minimize(0.0, b, f, o).x;
}

double golden(double (*f)(double), double b = 1.0)
{
    return search(f, golden_min::method::golden_section, b);
}

double interpolating(double (*f)(double), double b = 1.0)
{
    return search(f, golden_min::method::interpolating, b);
}

}  // namespace

// Kept out of line and with C names, so that callgrind's toggles find them.
extern "C" __attribute__((noinline)) double run_golden_smooth() { return golden(smooth); }
extern "C" __attribute__((noinline)) double run_interpolating_smooth()
{
    return interpolating(smooth);
}
extern "C" __attribute__((noinline)) double run_golden_kinked() { return golden(kinked); }
extern "C" __attribute__((noinline)) double run_interpolating_kinked()
{
    return interpolating(kinked);
}

extern "C" __attribute__((noinline)) double run_golden_cosine() { return golden(cosine, 6.28); }
extern "C" __attribute__((noinline)) double run_interpolating_cosine()
{
    return interpolating(cosine, 6.28);
}
extern "C" __attribute__((noinline)) double run_golden_kinked_cosine()
{
    return golden(kinked_cosine, 6.28);
}
extern "C" __attribute__((noinline)) double run_interpolating_kinked_cosine()
{
    return interpolating(kinked_cosine, 6.28);
}

int main()
{
    const double x[] = {run_golden_smooth(),        run_interpolating_smooth(),
                        run_golden_kinked(),        run_interpolating_kinked(),
                        run_golden_cosine(),        run_interpolating_cosine(),
                        run_golden_kinked_cosine(), run_interpolating_kinked_cosine()};
    for (double each : x) {
        std::printf("%.17g\n", each);
    }
    return 0;
}
