// SPDX-License-Identifier: MIT
// The iterations of the search for the cosine on [0, 6.28], one line each, with golden_min::search:
// the bracket, the inner points with their values, and the width.
#include "golden_section_min.h"

#include <cmath>
#include <cstdio>

namespace {

double cosine(double x) { return std::cos(x); }

void print_row(int iteration, const golden_min::search& s)
{
    std::printf("%3d %.12f %.12f %.12f %.12f %.12f %.12f %.3e\n", iteration, s.lower(), s.upper(),
                s.x1(), s.f1(), s.x2(), s.f2(), s.upper() - s.lower());
}

}  // namespace

int main()
{
    golden_min::search s(0.0, 6.28, cosine);
    std::printf("# iteration a b x1 f1 x2 f2 width\n");
    print_row(0, s);
    while (s.step()) {
        print_row(s.iterations(), s);
    }
    const golden_min::result r = s.outcome();
    std::printf("# x = %.17g after %d evaluations\n", r.x, r.evaluations);
    return 0;
}
