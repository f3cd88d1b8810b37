#ifndef GOLDEN_SECTION_MIN_H
#define GOLDEN_SECTION_MIN_H

// golden_section_min: golden-section search for the abscissa of the least value of a function
// of one real variable on a closed interval.
//
// It finds a local minimum: for an objective with a single minimum on [a, b] (falling up to a
// point and rising after it), that minimum, to within 2e-8 or four units in the last place of
// it, whichever is larger; where there are several, the comparisons decide which one.
//
// What it does
//   Narrows the bracket [a, b] by the golden ratio, one evaluation of f per step, until it is
//   narrower than 2e-8 (an absolute width), and returns the midpoint of the final bracket.
//   Ties keep the left part. A NaN value of f, on either side, makes the comparison unordered,
//   and that keeps the right part. Reversed or equal ends, and brackets already narrower than
//   2e-8, cost two evaluations and return (a + b) / 2.
//
// Guarantees
//   - It always returns, after at most 7,880 evaluations of f, whatever f does (the proof is
//     in the source; the most any objective tried has needed is 1,531, on the widest finite
//     interval). Where neighbouring doubles are 2e-8 or more apart and the bracket stops
//     narrowing, it returns whichever of the two ends the search's comparison prefers (the
//     lower end where its value is not greater, the upper one otherwise, NaN included),
//     eight evaluations after the bracket last narrowed.
//   - The inner points stay in order, a <= x1 <= x2 <= b, at every comparison, so the bracket
//     only narrows. Where the carried point has drifted so far from its golden fraction that
//     the new one would fall on the wrong side of it (wide intervals around zero, -1e20 to
//     1e20 say), both are placed afresh from the current bracket, at one extra evaluation.
//   - For finite a and b the result is finite and lies between them, even where b - a or
//     a + b would overflow.
//   - An infinite end behaves as the arithmetic has it: [0, inf] with f finite at inf keeps
//     the bracket stuck at infinite width and ends on the better end as above; [-inf, 0]
//     places its points at NaN and returns NaN; both ends the same infinity return it.
//   - Bit-exact IEEE binary64 arithmetic, each operation rounded on its own, the same on every
//     target and whatever flags the caller compiles with: the arithmetic is compiled into the
//     library, and this header holds none of it.
//   - All three forms below evaluate f at the same points, in the same order, and return the
//     same bits, for the same values of f.
//   - No allocation, no exceptions of its own, no state kept between calls: calls may be
//     nested (f may itself call golden_section_min) and made on several threads at once.
//
// Preconditions
//   - f must be callable (not null), and may throw; nothing is left behind if it does.
//   - The default floating-point environment: rounding to nearest, subnormals kept. A program
//     that GCC links with -ffast-math or -Ofast turns on flush-to-zero at start-up (on x86 and
//     ARM); with flush-to-zero or denormals-are-zero set, subnormal ends or points give other
//     results, and the result can even lie outside [a, b].

#include <memory>
#include <type_traits>

// A function of one real variable; whatever it needs must be fixed when it is chosen.
using objective_fn = double (*)(double);

double golden_section_min(double a, double b, objective_fn f);

// The same search for an objective with parameters: each evaluation is f(x, context).
double golden_section_min(double a, double b, double (*f)(double x, void* context), void* context);

namespace golden_min::detail {

template <class Callable> double call_through_context(double x, void* context)
{
    return (*static_cast<Callable*>(context))(x);
}

template <class Objective>
constexpr bool is_callable_objective = std::is_invocable_r_v<double, Objective&, double> &&
                                       !std::is_convertible_v<Objective, objective_fn>;

}  // namespace golden_min::detail

// The same search for any callable that takes a double and returns a double: a capturing
// lambda, a function object. It is called by reference, never copied, and nothing is allocated.
// (Callables that convert to a plain function pointer, such as lambdas without captures, take
// the first form.)
template <class Objective,
          std::enable_if_t<golden_min::detail::is_callable_objective<Objective>, int> = 0>
double golden_section_min(double a, double b, Objective&& f)
{
    using callable = std::remove_reference_t<Objective>;
    void* const context = const_cast<void*>(static_cast<const void*>(std::addressof(f)));
    return golden_section_min(a, b, golden_min::detail::call_through_context<callable>, context);
}

#endif
