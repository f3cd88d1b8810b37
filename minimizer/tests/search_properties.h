#ifndef SEARCH_PROPERTIES_H
#define SEARCH_PROPERTIES_H

#include "golden_section_min.h"

#include <cstddef>
#include <string>

// The most evaluations a call may make: 2 before the first iteration, at most 1,600 iterations
// (the backstop), and 2 more where the bracket is stuck.
constexpr std::size_t evaluation_bound = 1604;

// Bit for bit, except that NaNs are alike: which of two NaN operands an addition passes on, and
// so the sign the result has, is the compiler's choice of operand order.
bool identical(double x, double y);

// Checks one call golden_section_min(a, b, f) against everything the search promises, and
// against the unguarded loop wherever that loop ends by itself. f must be a recorded<>
// objective whose value depends on x alone. Returns a description of the first property
// broken, or an empty text where all hold.
std::string check_search_properties(double a, double b, objective_fn f);

#endif
