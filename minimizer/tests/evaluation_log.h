// SPDX-License-Identifier: MIT
#ifndef EVALUATION_LOG_H
#define EVALUATION_LOG_H

#include "golden_section_min.h"

#include <vector>

// An objective_fn carries no context, so the points a search evaluates are recorded in one
// log per test thread. recorded<F> is F with each argument appended to that log.
std::vector<double>& evaluation_log();

template <double (*F)(double)> double recorded(double x)
{
    evaluation_log().push_back(x);
    return F(x);
}

// The evaluation points and result of one call, with the log cleared before it.
struct recorded_call {
    std::vector<double> points;
    double result;
};

recorded_call record_call(double a, double b, objective_fn f);

#endif
