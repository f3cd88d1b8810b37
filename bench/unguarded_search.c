/* SPDX-License-Identifier: MIT */
#include "unguarded_search.h"

#include <math.h>

double unguarded_search(double a, double b, double (*f)(double))
{
    const double s = sqrt(5.0);
    const double r1 = (3.0 - s) * 0.5;
    const double r2 = (s - 1.0) * 0.5;
    double d = b - a;
    double x1 = a + r1 * d;
    double x2 = a + r2 * d;
    double f1 = f(x1);
    double f2 = f(x2);
    while (d >= 2e-8) {
        if (f1 <= f2) {
            b = x2;
            x2 = x1;
            f2 = f1;
            d = b - a;
            x1 = a + r1 * d;
            f1 = f(x1);
        } else {
            a = x1;
            x1 = x2;
            f1 = f2;
            d = b - a;
            x2 = a + r2 * d;
            f2 = f(x2);
        }
    }
    return (a + b) * 0.5;
}
