// SPDX-License-Identifier: MIT
// What every source of the engine shares: the guard that keeps it bit-exact, the objective as
// the engine calls it, and the endings and results that do not depend on the method.
// Internal to the library: not installed, and included only by its own sources.
#ifndef GOLDEN_MIN_ENGINE_STATE_H
#define GOLDEN_MIN_ENGINE_STATE_H

#include "golden_section_min.h"

#include <cfloat>
#include <cmath>
#include <limits>

// The search is bit-exact or wrong: the build compiles this file with contraction and
// value-changing optimisations off, whatever flags are given. Refuse a build that lost them,
// or one whose arithmetic keeps more than binary64 in registers (the x87 unit of 32-bit x86).
#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "the library's sources must be compiled without fast-math"
#endif
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "the library needs each double operation rounded to double (on x86: SSE2)"
#endif

namespace golden_min::engine {

using golden_min::ending;
using golden_min::options;
using golden_min::result;

inline constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
inline constexpr double infinity = std::numeric_limits<double>::infinity();

// Ends that the reporting searches search: both finite. Where an end is NaN or infinite they
// evaluate nothing and end as no bracket (golden_section_min alone goes on into the arithmetic).
inline bool searchable(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// How the library calls an objective: a plain function, or a function with its context.
struct objective_ref {
    objective_fn plain;
    double (*with_context)(double x, void* context);
    void* context;
    double operator()(double x) const
    {
        return plain != nullptr ? plain(x) : with_context(x, context);
    }
};

// The objective as minimize and golden_section_min call it: a plain function, or a function with
// its context, each called directly, with no further indirection.
struct plain_objective {
    objective_fn f;
    double operator()(double x) const { return f(x); }
};

struct objective_with_context {
    double (*f)(double, void*);
    void* context;
    double operator()(double x) const { return f(x, context); }
};

}  // namespace golden_min::engine

#endif
