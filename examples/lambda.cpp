// SPDX-License-Identifier: MIT
// The search with a capturing lambda, in both forms: the fixed golden_section_min and the tuned,
// reporting golden_min::minimize.
#include "golden_section_min.h"

#include <cmath>
#include <cstdio>

int main()
{
    const double vertex = 0.3;
    const auto distance = [vertex](double t) { return std::fabs(t - vertex); };

    const double x = golden_section_min(-2.2, 4.4, distance);
    std::printf("%.17g\n", x);  // 0.30000000009166666

    golden_min::options tight;
    tight.absolute_tolerance = 0.0;  // as far as doubles allow
    const golden_min::result r = golden_min::minimize(-2.2, 4.4, distance, tight);
    std::printf("%.17g after %d evaluations, best %.17g\n", r.x, r.evaluations, r.best_x);
}
