// SPDX-License-Identifier: MIT
#include "evaluation_log.h"

std::vector<double>& evaluation_log()
{
    thread_local std::vector<double> log;
    return log;
}

recorded_call record_call(double a, double b, objective_fn f)
{
    evaluation_log().clear();
    const double result = golden_section_min(a, b, f);
    return {evaluation_log(), result};
}
