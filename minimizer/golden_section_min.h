#ifndef GOLDEN_SECTION_MIN_H
#define GOLDEN_SECTION_MIN_H

// A function of one real variable; whatever it needs must be fixed when it is chosen.
using objective_fn = double (*)(double);

// Golden-section search for the abscissa of the least value of f on [a, b].
//
// Narrows the bracket [a, b] by the golden ratio, one evaluation of f per step, until it is
// narrower than 2e-8 (an absolute width), and returns the midpoint of the final bracket.
// Ties keep the left part; a NaN value of f keeps the right part. Reversed or equal ends,
// and brackets already narrower than 2e-8, cost two evaluations and return (a + b) / 2.
//
// Guarantees: it always returns, after at most 1,604 evaluations of f. Where neighbouring
// doubles are 2e-8 or more apart and the bracket stops narrowing, it returns whichever of
// the two ends has the lower value (the lower end on a tie). For finite a and b the result
// is finite, even where b - a or a + b would overflow. Bit-exact IEEE double arithmetic,
// each operation rounded on its own; no allocation, no state kept between calls.
// f must not be null.
double golden_section_min(double a, double b, objective_fn f);

#endif
