// SPDX-License-Identifier: MIT
#ifndef SEARCH_PROPERTIES_H
#define SEARCH_PROPERTIES_H

#include "golden_section_min.h"

#include <cstddef>
#include <string>

// The most evaluations a call may make: the search is proved to need at most 7,880. Adversaries
// that choose every comparison have reached 1,634, so nothing much below the proof's bound can
// be held; the exact counts of pinned cases watch what the search costs.
constexpr std::size_t evaluation_bound = 7880;

// The same for any options: with tolerances below 2e-8 a search may narrow from the widest
// interval down to the spacing of subnormals (an adversary has reached 3,219). The proved bound
// is 17,844.
constexpr int evaluation_bound_any_options = 17844;

// The interpolating method's proved bounds: for an absolute tolerance of 2e-8 or more, and for
// any options.
constexpr int interpolating_evaluation_bound = 6236;
constexpr int interpolating_evaluation_bound_any_options = 11186;
// The global method's: 1,000 trials and the interpolating method's bounds less the point it
// begins from.
constexpr int global_evaluation_bound = 1000 + 6235;
constexpr int global_evaluation_bound_any_options = 1000 + 11185;

// Bit for bit, except that NaNs are alike: which of two NaN operands an addition passes on, and
// so the sign the result has, is the compiler's choice of operand order.
bool identical(double x, double y);

// Checks one call golden_section_min(a, b, f) against everything the search promises, and
// against the unguarded loop wherever that loop ends by itself. f must be a recorded<>
// objective whose value depends on x alone. Returns a description of the first property
// broken, or an empty text where all hold.
std::string check_search_properties(double a, double b, objective_fn f);

// An objective whose minimizer p is known: it falls with the first slope up to p and rises
// with the second after it, c * (p - x) left of p and d * (x - p) right of it.
struct v_shape {
    double p;
    double falling_slope;
    double rising_slope;
    double operator()(double x) const;
};

// Checks golden_section_min(a, b, v) for finite a and b and p within [a, b]: it stays inside,
// within the evaluation bound, and ends within max(2e-8, 4 units in the last place of p) of p,
// unless values far from p overflow or underflow into ties. Returns the first property broken, or
// an empty text.
std::string check_finds_minimizer(double a, double b, const v_shape& v);

// Checks golden_min::search(a, b, v, o) step by step, for finite a and b, p within [a, b] and
// any options and method: golden section's points in order at every comparison, p inside the
// bracket (for golden section, or within four units in the last place of it), every point
// inside [a, b], the interpolating method's best point inside its final bracket, the same
// points and result as minimize and ask_tell, unless values overflow or underflow (to infinity,
// zero or a subnormal, so coarsely rounded that they may tie), no more evaluations than allowed,
// and an ending that says what happened. Returns the first property broken, or an empty text.
std::string check_search_with_options(double a, double b, const v_shape& shape,
                                      const golden_min::options& o);

// Checks the global method on v (o.method global, with or without a Lipschitz constant at least
// both slopes): every point inside [a, b] and none twice, no more evaluations than its bound
// (global_evaluation_bound for an absolute tolerance of 2e-8 or more) or the limit, the same
// points and result from minimize, a search and an ask_tell with room; and with the constant,
// unless values overflow or underflow, no lipschitz_exceeded, and where certified, v's least
// value 0 at or above best_value - certified_gap. Returns the first property broken, or an
// empty text.
std::string check_global_search(double a, double b, const v_shape& shape,
                                const golden_min::options& o);

#endif
