#ifndef PLAIN_GOLDEN_LOOP_H
#define PLAIN_GOLDEN_LOOP_H

#include "golden_section_min.h"

// The golden-section loop exactly as designed, with no guard against endless cycles or
// overflow: the oracle that every ordinary run of golden_section_min must match point for
// point. It stops after iteration_limit iterations and says whether the width test ended it.
struct plain_run {
    bool ended_by_width;
    double result;  // (a + b) * 0.5 of the final bracket, when ended_by_width
    double a;       // the bracket when it stopped
    double b;
    long iterations;
    long last_narrowing;  // the last iteration that moved an end of the bracket
};

plain_run run_plain_loop(double a, double b, objective_fn f, long iteration_limit);

#endif
