// SPDX-License-Identifier: MIT
// The results that examples/python_ctypes.py must reproduce through the C interface, worked out
// in C++: one line each, the fields of golden_min::result as hexadecimal floats and integers.
#include "golden_section_min.h"

#include <cmath>
#include <cstdio>

namespace {

double cosine(double x) { return std::cos(x); }
double distance_to_0_7(double x) { return std::fabs(x - 0.7); }

void print(const golden_min::result& r)
{
    std::printf("%a %a %a %a %a %d %d %d\n", r.x, r.lower, r.upper, r.best_x, r.best_value,
                r.evaluations, r.iterations, static_cast<int>(r.how));
}

}  // namespace

int main()
{
    print(golden_min::minimize(0.0, 6.28, cosine));
    golden_min::options tight;
    tight.absolute_tolerance = 0.0;
    print(golden_min::minimize(0.0, 6.28, cosine, tight));
    golden_min::options relative_and_limited;
    relative_and_limited.absolute_tolerance = 0.0;
    relative_and_limited.relative_tolerance = 1e-9;
    relative_and_limited.max_evaluations = 30;
    print(golden_min::minimize(0.0, 1.0, distance_to_0_7, relative_and_limited));
    return 0;
}
