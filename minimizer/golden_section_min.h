// SPDX-License-Identifier: MIT
#ifndef GOLDEN_SECTION_MIN_H
#define GOLDEN_SECTION_MIN_H

// golden_section_min: golden-section search for the abscissa of the least value of a function
// of one real variable on a closed interval.
//
// It finds a local minimum: for an objective with a single minimum on [a, b] (falling up to a
// point and rising after it), that minimum, to within 2e-8 or four units in the last place of
// it, whichever is larger, also where the spacing of doubles changes inside the bracket (at a
// power of two); where there are several, the comparisons decide which one. That holds where
// the values order the points as the objective does: values that overflow to infinity,
// underflow to zero or to coarsely rounded subnormals (far from the minimum, or with a minimum
// far outside [a, b]) can tie where the objective does not, and then the tie rule decides.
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
//     in the source; the most any objective tried has needed is 1,634, an adversary choosing
//     every comparison on the widest finite interval). Where neighbouring doubles are 2e-8 or
//     more apart and the bracket stops narrowing, it returns whichever of the two ends the
//     search's comparison prefers (the lower end where its value is not greater, the upper one
//     otherwise, NaN included), evaluated afresh after six iterations that left both ends
//     where they were: eight evaluations after the bracket last narrowed, and one more for each
//     of those iterations that placed its points afresh.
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

// The C interface, and GOLDEN_MIN_API, which marks what a shared library exports.
#include "golden_min.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>

// A function of one real variable; whatever it needs must be fixed when it is chosen.
using objective_fn = double (*)(double);

GOLDEN_MIN_API double golden_section_min(double a, double b, objective_fn f);

// The same search for an objective with parameters: each evaluation is f(x, context).
GOLDEN_MIN_API double golden_section_min(double a, double b, double (*f)(double x, void* context),
                                         void* context);

namespace golden_min::detail {

template <class Callable> double call_through_context(double x, void* context)
{
    return (*static_cast<Callable*>(context))(x);
}

template <class Objective>
constexpr bool is_callable_objective = std::is_invocable_r_v<double, Objective&, double> &&
                                       !std::is_convertible_v<Objective, objective_fn>;

template <class Callable> void* context_of(Callable& f)
{
    return const_cast<void*>(static_cast<const void*>(std::addressof(f)));
}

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
    return golden_section_min(a, b, golden_min::detail::call_through_context<callable>,
                              golden_min::detail::context_of(f));
}

// ---------------------------------------------------------------------------------------------
// golden_min::minimize, golden_min::search, golden_min::ask_tell and golden_min::minimize_many:
// the same search, tuned and reported, one step at a time, asking for values, and many at once.
//
// The same engine as golden_section_min, with the same guards and the same guarantees above,
// for every option value: it returns, inside [a, b], with the same bits on every target and
// under any flags, within the evaluation bound above for an absolute tolerance of 2e-8 or more,
// and within 17,844 for any options (a smaller tolerance may narrow on into the subnormals; the
// most measured is 3,219, by an adversary), and never more than max_evaluations when that is
// set. With the default options it evaluates the same points as golden_section_min and its x
// is golden_section_min's result, on finite ends; where an end is NaN or infinite, where
// golden_section_min goes on into the arithmetic, they evaluate nothing and end not_a_bracket.
// minimize, search and ask_tell allocate nothing; minimize_many, compiled with the caller's
// code, allocates the working state of its problems.
//
// Compatibility. Version 2 keeps its ABI (libgolden_min.so.2) for every later 2.x: options and
// result end in reserved space, where a later 2.x adds an option or a result field whose 0
// means what 2.0 does (leave it 0, as the default initializers do); a later method is a new
// enumerator of method; search and ask_tell keep their working state in space of a fixed size,
// and minimize_many in space of the size the library asks for, whose layout is the library's
// own. A later 2.x may also add endings (to_string names any it does not know "unknown").
// Nothing of the engine is in this header. A program compiled with minimize_many of 2.1 or
// later needs the library of 2.1 or later; one that uses golden_min_minimize_stoppable (C), 2.2
// or later.
namespace golden_min {

// The interpolating method needs far fewer evaluations where the objective is smooth (about a
// quarter of golden section's on published test problems) and no more where it has a kink,
// with the same width test, so that an x of either method means the same. What it promises,
// for any options:
//   - Every point evaluated lies in [a, b], and no point is evaluated twice: each new point
//     lies at least delta = max(tolerance's width bound / 4, 2^-50 of the larger end) from x
//     and from the ends of the bracket, less the rounding of the point itself (a few units in
//     the last place of the larger end, at most a quarter of delta), and every point evaluated
//     before it lies at x or on or beyond those ends.
//   - The final bracket [lower, upper] holds the minimizer of any objective with a single
//     minimum there, and x, the best point evaluated (best_x, the first such on a tie), lies
//     in it. That holds where the values order the points as the objective does: values that
//     overflow to infinity or underflow to zero (far from the minimum) tie where the objective
//     does not, and the rule for equal values may then keep the wrong part. A NaN value counts
//     as higher than any number, +infinity too; two equal finite values put the bracket between
//     their points.
//   - It ends by the width test (tolerance_reached), by max_evaluations (evaluation_limit),
//     with resolution_limit where the bracket is too narrow to place a point delta inside it,
//     or with flat_values where the values no longer tell points apart: three values in a row
//     within 2^-50 of the best one. So with both tolerances 0, or a tolerance finer than the
//     values' rounding allows, it ends a few evaluations after the flat region around a smooth
//     minimum (about sqrt(2^-52) |x*| wide) instead of narrowing on through noise; where
//     values overflowed or underflowed to equal values, flat_values may also end it far from
//     the minimum, which then may lie outside the final bracket.
//   - At most 6,236 evaluations for an absolute tolerance of 2e-8 or more, and 11,186 for any
//     options, whatever the objective does, values that change from call to call included:
//     within twice golden section's bounds (the proof is in the library's source).
//   - Where the values fall all the way to an end (a line, an exponential), five lower values in
//     a row towards an end never evaluated bring a probe delta inside it, and where that is
//     lower still a closing point: 9 evaluations for x on [0, 1] at 1e-8, the end in the final
//     bracket (golden section takes 41).
//   - The first evaluation is at a + c (b - a), c = (3 - sqrt 5) / 2, then one a step
//     (iterations = evaluations - 1), each step after its width test. (Golden section makes
//     its two first evaluations before its first width test, and on finite ends more than
//     DBL_MAX apart two more, the steps that bring the width below DBL_MAX: with an infinite
//     absolute tolerance there it ends after four evaluations, the interpolating method after
//     one.) Reversed ends, or an end NaN or infinite, evaluate nothing: not_a_bracket, x the
//     midpoint of the ends.
// Golden section is the choice for the program's fixed bits and for a count of evaluations that
// does not depend on the objective; the interpolating method for every other use.
//
// (Since 2.6) The global method looks over the whole interval for the valley with the least
// value before it narrows in, for objectives with several minima on [a, b]. Its global phase
// evaluates a and b, then one point a step inside the interval between two trials that leaves
// the most room for a lower value: with a Lipschitz constant L (options::lipschitz), where the
// saw-tooth minorant of the trials is least (Piyavskii and Shubert); without one, where
// Strongin's information algorithm with Sergeyev's local tuning puts it, from slopes estimated
// from the values and times the reliability factor r (options::reliability, 3.5 where 0). It
// ends where that interval is narrower than a cell, 2e-3 (b - a) (or the tolerance's widest
// width bound, or 2^-40 of the larger end, where more), or after 1,000 trials; then the
// interpolating method searches the best trial's cell (the interval between its two neighbours),
// begun from the best trial and its neighbours, to the same width test, so that its x means
// what the interpolating method's does. What it promises, for any options:
//   - Every point evaluated lies in [a, b], none twice: each trial lies inside the interval it
//     splits, at least 1/64 of its width from both ends; the end game's points lie inside the
//     cell, away from the best trial, where no trial lies.
//   - At most 1,000 + 6,235 evaluations for an absolute tolerance of 2e-8 or more, and
//     1,000 + 11,185 for any options (the end game's bound, less the point it begins from), and
//     never more than max_evaluations.
//   - With L: where every value is finite and no two neighbouring trials are further apart in
//     value than L times their distance (and a unit in the last place of each value, the
//     objective's own rounding), a certificate: result::certified is 1, and the least value of
//     any L-Lipschitz function within a unit in the last place of the values found lies within
//     certified_gap below best_value (the minorant's least value, rounded down, also where
//     halves round in the subnormals). A trial steeper than L beside a
//     neighbour ends the search at once, lipschitz_exceeded, with no certificate: the objective
//     is not L-Lipschitz, and its minorant says nothing.
//   - Without L: the best of its trials and the end game, not certified. It can miss a valley
//     too narrow for the trials to show (a well much narrower than a cell, or one whose slopes
//     the values beside it underestimate); a Lipschitz constant, where one is known, finds those.
//   - minimize keeps the trials in space of its own and allocates nothing; minimize_many gives
//     each problem a slot with room for its trials (16 kB); search and ask_tell run it in room
//     that their caller gives (global_room doubles, below), and without it end invalid_options.
enum class method {
    golden_section,  // the default: golden_section_min's points and bits
    interpolating,   // parabolic steps where they pay, golden-section steps where they do not
    global           // (since 2.6) the least valley on the whole interval, then interpolating
};

struct options {
    // The search goes on while b - a >= absolute_tolerance + relative_tolerance * m, where m is
    // 0 if the bracket holds 0 and min(|a|, |b|) otherwise, from the current ends (the product
    // rounded, then the sum). Where m is 0 or relative_tolerance is 0 the bound is
    // absolute_tolerance itself, even at an infinite end or for an infinite relative tolerance.
    // Both 0: narrow as far as doubles allow.
    double absolute_tolerance = 2e-8;
    double relative_tolerance = 0.0;
    // 0: no limit of the caller's. Otherwise at least 2, and f is never called more often: an
    // iteration that would call f once too many is not begun.
    int max_evaluations = 0;
    golden_min::method method = golden_min::method::golden_section;
    // (Since 2.6, the global method only.) A Lipschitz constant of the objective on [a, b]: 0,
    // none; otherwise finite and positive, and the global phase follows the minorant it gives.
    double lipschitz = 0.0;
    // (Since 2.6, the global method without lipschitz.) The factor r by which the slopes the
    // values show are multiplied: 0 for 3.5; otherwise finite and above 1 (larger looks wider and
    // costs more trials).
    double reliability = 0.0;
    double reserved[2] = {};  // for options of later 2.x versions; leave it 0
};

// Negative or NaN tolerances, max_evaluations of 1 or below 0, a method that is none of the
// above, lipschitz or reliability out of their ranges or not 0 for a method that has no use for
// them, or reserved space that is not 0, are invalid options.
enum class ending {
    tolerance_reached,  // the bracket is narrower than the tolerance
    resolution_limit,   // the bracket cannot narrow further: golden section's stuck with its
                        // ends a few units in the last place apart (x its better end); the
                        // interpolating method's too narrow to place a point delta inside it
    evaluation_limit,   // the next iteration would have passed max_evaluations
    not_a_bracket,      // an end NaN or infinite: nothing evaluated, x the midpoint of the ends;
                        // or b < a: golden section makes its two first evaluations and no
                        // iteration, the interpolating method none
    invalid_options,    // nothing evaluated
    in_progress,        // search::outcome() or ask_tell::outcome() before the search has ended
    stopped,            // the objective asked to stop (the C interface's checked objectives)
    nothing_found,      // (since 2.2) every value was NaN or +infinity: no point was better
                        // than another; ends the search however it ended otherwise
    flat_values,        // (since 2.2) the interpolating method: three values in a row within
                        // 2^-50 of the best one; the values stopped telling points apart over
                        // [lower, upper] (see the caveat above for values that overflowed)
    lipschitz_exceeded  // (since 2.6) the global method: two neighbouring trials further apart
                        // in value than lipschitz times their distance; x the best trial,
                        // [lower, upper] the whole interval, nothing certified
};

// The ending's name as written above ("tolerance_reached", ...), a string that lives as long as
// the program; "unknown" for a value that is none of them.
[[nodiscard]] GOLDEN_MIN_API const char* to_string(ending how) noexcept;

struct result {
    double x;      // golden section: what golden_section_min returns for the same search, the
                   // midpoint of the final bracket or its better end at the resolution limit;
                   // interpolating: the best point evaluated
    double lower;  // the final bracket
    double upper;
    double best_x;      // the evaluated point with the lowest value, the first such on a tie;
    double best_value;  // a NaN value is never the best unless every value was NaN
    int evaluations;
    int iterations;
    ending how;
    // (since 2.4) Where x is a point evaluated (x_evaluated 1), its value: the interpolating
    // method's x always, golden section's at the resolution limit (its better end) and where
    // its midpoint is one of its inner points (a bracket a few doubles wide). Elsewhere
    // x_evaluated is 0 and value NaN: golden section's midpoint was not evaluated, or nothing
    // was. (A result of 2.3 or before has 0 there: not known.)
    double value;
    int x_evaluated;
    // (since 2.6) The global method with a Lipschitz constant: 1 where the result is certified
    // (see the global method above), and then the least value of the objective on [a, b] lies
    // in [best_value - certified_gap, best_value], where the objective is lipschitz-Lipschitz.
    // Elsewhere certified is 0 and certified_gap NaN. (A result of 2.5 or before has 0 there.)
    int certified;
    double certified_gap;
};

// Whether the search accepts these options (see above): where it does not, every search ends
// invalid_options at once, with nothing evaluated.
[[nodiscard]] GOLDEN_MIN_API bool valid(const options& settings) noexcept;

GOLDEN_MIN_API result minimize(double a, double b, objective_fn f, const options& settings = {});
GOLDEN_MIN_API result minimize(double a, double b, double (*f)(double x, void* context),
                               void* context, const options& settings = {});

// Any callable, called by reference, as golden_section_min calls it.
template <class Objective, std::enable_if_t<detail::is_callable_objective<Objective>, int> = 0>
result minimize(double a, double b, Objective&& f, const options& settings = {})
{
    using callable = std::remove_reference_t<Objective>;
    return minimize(a, b, detail::call_through_context<callable>, detail::context_of(f), settings);
}

// One iteration at a time. Construction makes the first two evaluations (the interpolating
// method makes one; neither makes any where an end is NaN or infinite, nor the interpolating
// method on reversed ends); step() makes one iteration (with the ends of a stuck bracket, where
// it ends on them) and returns whether the search goes on: false once the search has ended,
// also where the next iteration would pass max_evaluations (once it has ended it evaluates
// nothing and returns false). The objective is held by reference (a plain function by value):
// it must outlive the search. Where the objective throws, construction passes the exception
// on, and so does step(), with the search exactly as it was before that step (a value is taken
// only once the objective has returned it; of an iteration that wants two, the first is kept
// until the second is in; only where it throws at the ends of a stuck bracket, which follow the
// iteration that left it stuck, is that iteration kept): stepping on evaluates the point that
// threw again, and gives the points and the result of minimize.
// x1(), f1(), x2() and f2() are the inner points of golden section; for the interpolating
// method, x1() and f1() are the best point so far and its value, x2() and f2() the second best
// (all four NaN wherever nothing was evaluated: an end NaN or infinite, for both methods, and
// reversed ends for the interpolating method).
//
// (Since 2.6) The global method keeps its trials in room that the caller gives, room for
// global_room doubles: the constructors that take room run it there (and the other methods as
// the constructors without it, leaving the room alone). The room must outlive the search and
// serve no other search meanwhile; a copy of a search of the global method shares its room, so
// only one of the two may go on. Without room the global method ends invalid_options. Each step
// of the global method is one evaluation; x1() and f1() are its best point and value so far,
// x2() and f2() the last trial's until the end game, whose bracket, best and second best points
// it shows then.
inline constexpr std::size_t global_room = 2000;

class search {
public:
    GOLDEN_MIN_API search(double a, double b, objective_fn f, const options& settings = {});
    GOLDEN_MIN_API search(double a, double b, double (*f)(double x, void* context), void* context,
                          const options& settings = {});
    template <class Objective, std::enable_if_t<detail::is_callable_objective<Objective>, int> = 0>
    search(double a, double b, Objective& f, const options& settings = {})
        : search(a, b, detail::call_through_context<Objective>, detail::context_of(f), settings)
    {
    }
    // (Since 2.6) The same, with room for the global method's trials (see above).
    GOLDEN_MIN_API search(double a, double b, double (*f)(double x, void* context), void* context,
                          const options& settings, double* room);
    template <class Objective, std::enable_if_t<detail::is_callable_objective<Objective>, int> = 0>
    search(double a, double b, Objective& f, const options& settings,
           double* room)  // NOLINT(readability-non-const-parameter): the search writes there
        : search(a, b, detail::call_through_context<Objective>, detail::context_of(f), settings,
                 room)
    {
    }
    // A temporary callable would be gone before the first step.
    template <class Objective, std::enable_if_t<detail::is_callable_objective<Objective> &&
                                                    !std::is_lvalue_reference_v<Objective>,
                                                int> = 0>
    search(double a, double b, Objective&& f, const options& settings = {}) = delete;

    GOLDEN_MIN_API bool step();

    [[nodiscard]] GOLDEN_MIN_API double lower() const;
    [[nodiscard]] GOLDEN_MIN_API double upper() const;
    [[nodiscard]] GOLDEN_MIN_API double x1() const;
    [[nodiscard]] GOLDEN_MIN_API double x2() const;
    [[nodiscard]] GOLDEN_MIN_API double f1() const;
    [[nodiscard]] GOLDEN_MIN_API double f2() const;
    [[nodiscard]] GOLDEN_MIN_API int evaluations() const;
    [[nodiscard]] GOLDEN_MIN_API int iterations() const;
    [[nodiscard]] GOLDEN_MIN_API bool ended() const;
    [[nodiscard]] GOLDEN_MIN_API result outcome() const;

private:
    // The library's own layout, which each constructor writes before anything reads it.
    alignas(double) unsigned char state_[448];
};

// The search that asks for values instead of calling an objective: ask() gives the point whose
// value the search needs next, and tell(value) gives that value; evaluate it however and
// wherever you like. For the same values it asks for the same points, in the same order, and
// gives the same result, bit for bit, as minimize, for every option and method.
//   - ask() gives the same point until it is told; once the search has ended it gives NaN.
//   - tell() takes the value at the point ask() gave and returns true. Out of turn (before
//     ask(), a second time for one ask(), or after the end) it changes nothing and returns
//     false.
//   - outcome() is the result so far: ending::in_progress until the search has ended. It is
//     that of the steps completed, as search::outcome() is between steps: a step that wants
//     two values (the two first, points placed afresh, the ends of a stuck bracket) counts
//     them once both are told, and before the two first are, x and the best point are NaN,
//     the counts 0 and the bracket the ends given.
// Nothing is allocated; an ask_tell may be copied, and each copy goes on on its own.
class ask_tell {
public:
    GOLDEN_MIN_API ask_tell(double a, double b, const options& settings = {});
    // (Since 2.6) The same, with room for the global method's trials: global_room doubles that
    // outlive it and serve no other search meanwhile (a copy shares them: only one of the two
    // may go on). Without room the global method ends invalid_options.
    GOLDEN_MIN_API ask_tell(double a, double b, const options& settings, double* room);

    [[nodiscard]] GOLDEN_MIN_API double ask();
    GOLDEN_MIN_API bool tell(double value);
    [[nodiscard]] GOLDEN_MIN_API bool ended() const;
    [[nodiscard]] GOLDEN_MIN_API result outcome() const;

private:
    // The library's own layout, which each constructor writes before anything reads it.
    alignas(double) unsigned char state_[512];
};

namespace detail {

// minimize_many's working state. The library keeps each problem's search in a slot of
// many_slot_size(settings) bytes, in space that its caller allocates (a multiple of
// sizeof(double), aligned as a double), whose layout is the library's own; and the problems
// still searching, in rising order, with the points they ask for.
struct many_searches {
    std::size_t n;         // the problems
    void* slots;           // n slots
    std::size_t* indices;  // room for n: the problems still searching
    double* points;        // room for n: the points they ask for
    std::size_t count;     // how many are still searching
};

[[nodiscard]] GOLDEN_MIN_API std::size_t many_slot_size(const options& settings);
// Starts problem i on [lower[i], upper[i]] in slot i, for i < n.
GOLDEN_MIN_API void start_many(many_searches& m, const double* lower, const double* upper,
                               const options& settings);
// Gives problem indices[j] the value values[j] at points[j], for j < count.
GOLDEN_MIN_API void tell_many(many_searches& m, const double* values, const options& settings);
// The result of each problem: of its whole search, or of the steps whose values were all in
// for a problem still searching (where the caller stops the batch).
GOLDEN_MIN_API void many_outcomes(const many_searches& m, const options& settings, result* results);

}  // namespace detail

// Many searches at once, over one objective that evaluates a batch: n problems, problem i on
// [lower[i], upper[i]], with the same options. The problems are searched in blocks of
// block_size (the last one smaller; 0 means the default, many_block_size), one block after the
// other, so that a block's working state stays in the cache. Each round of a block calls the
// objective once, for every problem of the block still searching, as f(indices, points,
// values, count): evaluate problem indices[i] at points[i] into values[i], for i < count
// (indices rise, and count is at most block_size); lower[i] and upper[i] are read as problem
// i's block begins. Each results[i] is bit for bit that of minimize on problem i's own
// objective: each problem is the search of an ask_tell, in a compact slot of its own, and its
// arithmetic is the library's (since 2.6.1 golden section's steps of one point are made in the
// lanes of a vector, several problems an instruction, with the same operations; since 2.6.2 its
// ties, NaN values and last steps too). This loop is
// compiled with the caller's code, and allocates the working state of a block (std::bad_alloc where
// there is no room). Where f throws, the exception goes on and the results are not all written.
inline constexpr std::size_t many_block_size = 1024;

template <class Batch, std::enable_if_t<std::is_invocable_v<Batch&, const std::size_t*,
                                                            const double*, double*, std::size_t>,
                                        int> = 0>
void minimize_many(std::size_t n, const double* lower, const double* upper, Batch&& f,
                   result* results, const options& settings = {},
                   std::size_t block_size = many_block_size)
{
    const std::size_t block = std::min(n, block_size == 0 ? many_block_size : block_size);
    // Arrays from new, not std::vector, whose length_error is no bad_alloc; not
    // value-initialized: the library writes each element before it reads it. Where
    // block * words would wrap around, new is asked for more than any allocation can be, and
    // fails as such.
    const std::unique_ptr<std::size_t[]> indices(new std::size_t[block]);
    const std::unique_ptr<std::size_t[]> problems(new std::size_t[block]);
    const std::unique_ptr<double[]> points(new double[block]);
    const std::unique_ptr<double[]> values(new double[block]);
    const std::size_t words = detail::many_slot_size(settings) / sizeof(double);
    const std::size_t most = std::numeric_limits<std::size_t>::max();
    const std::unique_ptr<double[]> slots(new double[block <= most / words ? block * words : most]);
    for (std::size_t first = 0; first < n; first += block) {
        const std::size_t count = std::min(block, n - first);
        detail::many_searches m{count, slots.get(), indices.get(), points.get(), 0};
        detail::start_many(m, lower + first, upper + first, settings);
        while (m.count > 0) {
            // The objective sees the problems' own indices; the block's slots, the block's.
            for (std::size_t j = 0; j < m.count; ++j) {
                problems[j] = first + m.indices[j];
            }
            std::fill_n(values.get(), m.count, 0.0);
            f(static_cast<const std::size_t*>(problems.get()), static_cast<const double*>(m.points),
              values.get(), m.count);
            detail::tell_many(m, values.get(), settings);
        }
        detail::many_outcomes(m, settings, results + first);
    }
}

// The same with a plain function and its context.
using batch_objective_fn = void (*)(const std::size_t* indices, const double* points,
                                    double* values, std::size_t count, void* context);

inline void minimize_many(std::size_t n, const double* lower, const double* upper,
                          batch_objective_fn f, void* context, result* results,
                          const options& settings = {}, std::size_t block_size = many_block_size)
{
    minimize_many(
        n, lower, upper,
        [f, context](const std::size_t* indices, const double* points, double* values,
                     std::size_t count) { f(indices, points, values, count, context); },
        results, settings, block_size);
}

// Finding a bracket (since 2.3), for a search that has no interval to start from: from three
// points xl0 < xm0 < xr0, steps downhill that grow by a factor each time, until three points
// lower < middle < upper have f(middle) below both f(lower) and f(upper). For an objective that
// falls up to a minimizer and rises after it, [lower, upper] then holds that minimizer, and
// minimize(lower, upper, f) finds it.
//
//   - It evaluates xl0, xm0 and xr0 first (in that order), then goes the way the values fall
//     (towards the lower end where both do, to the right on a tie): each step reaches beyond
//     the last point by factor times the step before it (the first: factor times the distance
//     of the two points on that side, at least DBL_MIN), or further, to the vertex of the
//     parabola through the last three points, where they lie on a convex one whose vertex is
//     further ahead (at most 100 times the step before), one evaluation an iteration. On a
//     smooth objective the vertex lies near the minimizer: a quadratic's is the minimizer.
//   - Every point lies in [lower_limit, upper_limit] and within the finite doubles, however
//     large the starts, the steps or the limits (infinite limits stand for -DBL_MAX and
//     DBL_MAX): a step that would pass a limit ends on it. No point is evaluated twice: each
//     step moves the point beyond the last (it is never below half a unit in the last place of
//     the point it starts from; the source gives the reason).
//   - Where a new value comes out equal to the one before it (a value on the minimum's other
//     side as high, or a flat region), it evaluates the point halfway between the two: lower,
//     and that point is the middle of the bracket; higher, and it is the bracket's far end.
//   - It ends found; limit_reached where the values still fall at a limit, the best point the
//     limit itself (upper or lower), so that for such an objective the least value on the
//     limits' interval lies between middle and the limit; no_progress at a NaN value, or where
//     the halfway point's value equals them too (a flat region, or values that underflowed or
//     overflowed to equal ones) or there is no double between them, since the values no longer
//     tell which way is down; no_progress too where all three starts have equal values;
//     evaluation_limit before an evaluation would pass max_evaluations; invalid_start where the
//     starts are not finite numbers with lower_limit <= xl0 < xm0 < xr0 <= upper_limit, or the
//     options are invalid (nothing evaluated).
//   - At most 5 + ceil(2047 / log2(factor (1 - 2^-53))) evaluations, whatever the objective
//     does: 2,053 for factor 2 and 23,410 for the smallest factor, 1.0625. (The three starts,
//     the steps, and at most one halfway point, which ends the search. Each step is at least
//     DBL_MIN = 2^-1022 and at least factor (1 - 2^-53) times the one before it, for the
//     product is a normal number rounded once, and a vertex only lengthens it; a step wider than
//     the limits' interval, below 2^1025, ends on the limit, and the iteration after a point on a
//     limit evaluates nothing.)
//   - The result holds three points in order, with their values: the bracket where found;
//     against the limit where limit_reached; otherwise the last three points evaluated (where
//     no_progress, the NaN or equal values among them show why). Values not yet evaluated are
//     NaN. The same bits on every target, as for the searches.
struct bracket_options {
    // The limits of every point; infinite ones stand for the finite doubles' own.
    double lower_limit = -std::numeric_limits<double>::infinity();
    double upper_limit = std::numeric_limits<double>::infinity();
    // How much each step grows: at least 1.0625 (+infinity: the next step ends on the limit).
    double factor = 2.0;
    // 0: none but the bound above. Otherwise at least 3 (the starts).
    int max_evaluations = 0;
    double reserved[4] = {};  // for options of later versions; leave it 0
};

// Limits that are NaN or reversed, a factor below 1.0625 or NaN, max_evaluations of 1, 2 or
// below 0, or reserved space that is not 0, are invalid options.
enum class bracket_ending {
    found,             // f(middle) < f(lower) and f(middle) < f(upper)
    limit_reached,     // the values still fall at a limit: upper (or lower) is that limit
    no_progress,       // a NaN value, or equal values with an equal one halfway between
    evaluation_limit,  // the next evaluation would have passed max_evaluations
    invalid_start,     // starts or options invalid: nothing evaluated
    in_progress        // bracket_search::outcome() before the search has ended
};

// The ending's name as written above ("found", ...), a string that lives as long as the
// program; "unknown" for a value that is none of them.
[[nodiscard]] GOLDEN_MIN_API const char* to_string(bracket_ending how) noexcept;

struct bracket_result {
    double lower;  // lower < middle < upper, but where invalid_start (the starts as given)
    double middle;
    double upper;
    double f_lower;  // their values (NaN where not evaluated)
    double f_middle;
    double f_upper;
    int evaluations;
    int iterations;  // the steps beyond the starts: evaluations - 3 once the starts are in
    bracket_ending how;
    double reserved[3];  // for fields of later versions; 0 in this one
};

// The bracket search that asks for values: ask() gives the point whose value it needs next (the
// same until told; NaN once ended), tell(value) takes that value and returns true, or false out
// of turn (before ask(), twice for one, after the end), changing nothing. Nothing is allocated;
// it may be copied, and each copy goes on on its own.
class bracket_search {
public:
    GOLDEN_MIN_API bracket_search(double xl0, double xm0, double xr0,
                                  const bracket_options& settings = {});

    [[nodiscard]] GOLDEN_MIN_API double ask();
    GOLDEN_MIN_API bool tell(double value);
    [[nodiscard]] GOLDEN_MIN_API bool ended() const;
    [[nodiscard]] GOLDEN_MIN_API bracket_result outcome() const;

private:
    alignas(double) unsigned char state_[192]{};  // the library's own layout
};

// The bracket search calling f: the points and result of bracket_search for the same values.
// Where f throws, the exception goes on.
GOLDEN_MIN_API bracket_result bracket_minimum(double xl0, double xm0, double xr0, objective_fn f,
                                              const bracket_options& settings = {});
GOLDEN_MIN_API bracket_result bracket_minimum(double xl0, double xm0, double xr0,
                                              double (*f)(double x, void* context), void* context,
                                              const bracket_options& settings = {});

template <class Objective, std::enable_if_t<detail::is_callable_objective<Objective>, int> = 0>
bracket_result bracket_minimum(double xl0, double xm0, double xr0, Objective&& f,
                               const bracket_options& settings = {})
{
    using callable = std::remove_reference_t<Objective>;
    return bracket_minimum(xl0, xm0, xr0, detail::call_through_context<callable>,
                           detail::context_of(f), settings);
}

}  // namespace golden_min

#endif
