/* SPDX-License-Identifier: MIT */
/* The search from C, through golden_min.h: the cosine on [0, 6.28] with the default options, and
 * a parabola whose vertex comes in through the context pointer, narrowed as far as doubles allow.
 */
#include "golden_min.h"

#include <math.h>
#include <stdio.h>

static double cosine(double x, void* context)
{
    (void)context;
    return cos(x);
}

static double parabola(double x, void* context)
{
    const double vertex = *(const double*)context;
    return (x - vertex) * (x - vertex);
}

int main(void)
{
    const golden_min_result r = golden_min_minimize(0.0, 6.28, cosine, NULL, NULL);
    printf("cos on [0, 6.28]: x = %.17g, %d evaluations, ending %d\n", r.x, r.evaluations,
           (int)r.how);

    double vertex = 0.7;
    golden_min_options tight = golden_min_default_options();
    tight.absolute_tolerance = 0.0;
    const golden_min_result p = golden_min_minimize(0.0, 1.0, parabola, &vertex, &tight);
    printf("(x - 0.7)^2 on [0, 1]: x = %.17g, best %.17g, ending %d\n", p.x, p.best_x, (int)p.how);
    return p.how == GOLDEN_MIN_RESOLUTION_LIMIT ? 0 : 1;
}
