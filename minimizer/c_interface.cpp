// SPDX-License-Identifier: MIT
// The C interface: golden_min::minimize, search, ask_tell and minimize_many in C's types.
#include "golden_min.h"

#include "golden_section_min.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

namespace {

using golden_min::ending;
using golden_min::options;
using golden_min::result;

// A C program may store any value of the enum's integer type in method, which C++'s reading of
// the enum (its two values, one bit) cannot hold: the field is read as that integer, and
// golden_min::options, whose method holds any int, refuses what it does not know.
golden_min::method method_from(const golden_min_options& given)
{
    std::underlying_type_t<golden_min_method> value{};
    std::memcpy(&value, &given.method, sizeof value);
    return static_cast<golden_min::method>(value);
}

options options_from(const golden_min_options* settings)
{
    const golden_min_options defaults = golden_min_default_options();
    const golden_min_options& given = settings != nullptr ? *settings : defaults;
    options o;
    o.absolute_tolerance = given.absolute_tolerance;
    o.relative_tolerance = given.relative_tolerance;
    o.max_evaluations = given.max_evaluations;
    o.method = method_from(given);
    o.lipschitz = given.lipschitz;
    o.reliability = given.reliability;
    o.reserved[0] = given.reserved[0];
    o.reserved[1] = given.reserved[1];
    return o;
}

golden_min_result result_from(const result& r)
{
    golden_min_result c{};  // stop_code and the reserved space 0: only the checked searches stop
    c.x = r.x;
    c.lower = r.lower;
    c.upper = r.upper;
    c.best_x = r.best_x;
    c.best_value = r.best_value;
    c.evaluations = r.evaluations;
    c.iterations = r.iterations;
    c.how = static_cast<golden_min_ending>(r.how);
    c.value = r.value;
    c.x_evaluated = r.x_evaluated;
    c.certified = r.certified;
    return c;
}

static_assert(golden_min::global_room == GOLDEN_MIN_GLOBAL_ROOM);
static_assert(sizeof(golden_min::search) <= sizeof(golden_min_search) &&
              alignof(golden_min::search) <= alignof(golden_min_search));
static_assert(sizeof(golden_min::ask_tell) <= sizeof(golden_min_ask_tell) &&
              alignof(golden_min::ask_tell) <= alignof(golden_min_ask_tell));

golden_min::search& search_in(golden_min_search* s)
{
    return *std::launder(reinterpret_cast<golden_min::search*>(s->state));
}

const golden_min::search& search_in(const golden_min_search* s)
{
    return *std::launder(reinterpret_cast<const golden_min::search*>(s->state));
}

golden_min::ask_tell& ask_tell_in(golden_min_ask_tell* s)
{
    return *std::launder(reinterpret_cast<golden_min::ask_tell*>(s->state));
}

const golden_min::ask_tell& ask_tell_in(const golden_min_ask_tell* s)
{
    return *std::launder(reinterpret_cast<const golden_min::ask_tell*>(s->state));
}

}  // namespace

golden_min_options golden_min_default_options(void)
{
    const options defaults;
    return {defaults.absolute_tolerance,
            defaults.relative_tolerance,
            defaults.max_evaluations,
            GOLDEN_MIN_GOLDEN_SECTION,
            0.0,
            0.0,
            {0.0, 0.0}};
}

int golden_min_options_valid(const golden_min_options* settings)
{
    return golden_min::valid(options_from(settings)) ? 1 : 0;
}

// An int, not the enumeration: a C caller may pass any value, and one outside the enumeration
// must not be converted to it.
const char* golden_min_ending_name(int how)
{
    if (how < GOLDEN_MIN_TOLERANCE_REACHED || how > GOLDEN_MIN_LIPSCHITZ_EXCEEDED) {
        return "unknown";
    }
    return golden_min::to_string(static_cast<ending>(how));
}

golden_min_result golden_min_minimize(double a, double b, double (*f)(double x, void* context),
                                      void* context, const golden_min_options* settings)
{
    return result_from(golden_min::minimize(a, b, f, context, options_from(settings)));
}

golden_min_result golden_min_minimize_certified(double a, double b,
                                                double (*f)(double x, void* context), void* context,
                                                const golden_min_options* settings,
                                                double* certified_gap)
{
    const result r = golden_min::minimize(a, b, f, context, options_from(settings));
    if (certified_gap != nullptr) {
        *certified_gap = r.certified_gap;
    }
    return result_from(r);
}

namespace {

// The last values told, with their points: those told since the last step that was complete
// are never more than four, the most a step wants (the ends of a stuck bracket after points
// placed afresh).
class recent_values {
public:
    void add(double x, double value)
    {
        points_[count_ % most] = x;
        values_[count_ % most] = value;
        ++count_;
    }
    [[nodiscard]] int count() const { return count_; }
    // Offers the last n values told, oldest first, to the result's best point: each replaces it
    // where it is lower, or is a number after NaN values (the first of equal values stays).
    void offer_last(int n, golden_min_result& r) const
    {
        for (int i = count_ - n; i < count_; ++i) {
            const double value = values_[i % most];
            if (value < r.best_value || (std::isnan(r.best_value) && !std::isnan(value)) ||
                r.evaluations == 0) {
                r.best_x = points_[i % most];
                r.best_value = value;
            }
            ++r.evaluations;
        }
    }

private:
    static constexpr int most = 4;
    double points_[most] = {};
    double values_[most] = {};
    int count_ = 0;
};

// The search as far as it got when the objective stopped it with code; where the value at the
// point asked counts, it has been told, and the values of a step not yet complete are offered
// to the best point.
golden_min_result stopped_result(const golden_min::ask_tell& s, const recent_values& told,
                                 bool value_counts, int code)
{
    golden_min_result r = result_from(s.outcome());
    if (value_counts) {
        told.offer_last(told.count() - r.evaluations, r);
        if (std::isnan(r.x) && r.iterations == 0) {
            r.x = r.best_x;  // no step complete: the best point is all there is
            r.value = r.best_value;
            r.x_evaluated = 1;
        }
    }
    r.how = GOLDEN_MIN_STOPPED;
    r.stop_code = code;
    return r;
}

// On the search that asks: the objective's values are told one by one, until it stops the
// search or the search ends. A positive code keeps the value where positive_code_keeps.
template <class Objective>
golden_min_result minimize_asking(double a, double b, Objective f, void* context,
                                  const golden_min_options* settings, bool positive_code_keeps)
{
    golden_min::ask_tell s(a, b, options_from(settings));
    recent_values told;
    while (!s.ended()) {
        const double x = s.ask();
        double value = 0.0;
        const int code = f(x, context, &value);
        const bool value_counts = code == 0 || (positive_code_keeps && code > 0);
        if (value_counts) {
            s.tell(value);
            told.add(x, value);
        }
        if (code != 0) {
            return stopped_result(s, told, value_counts, code);
        }
    }
    return result_from(s.outcome());
}

}  // namespace

golden_min_result golden_min_minimize_checked(double a, double b, golden_min_checked_objective f,
                                              void* context, const golden_min_options* settings)
{
    return minimize_asking(a, b, f, context, settings, false);
}

golden_min_result golden_min_minimize_stoppable(double a, double b, golden_min_stopping_objective f,
                                                void* context, const golden_min_options* settings)
{
    return minimize_asking(a, b, f, context, settings, true);
}

void golden_min_search_start(golden_min_search* search, double a, double b,
                             double (*f)(double x, void* context), void* context,
                             const golden_min_options* settings)
{
    ::new (static_cast<void*>(search->state))
        golden_min::search(a, b, f, context, options_from(settings));
}

void golden_min_search_start_with_room(golden_min_search* search, double a, double b,
                                       double (*f)(double x, void* context), void* context,
                                       const golden_min_options* settings, double* room)
{
    ::new (static_cast<void*>(search->state))
        golden_min::search(a, b, f, context, options_from(settings), room);
}

int golden_min_search_step(golden_min_search* search) { return search_in(search).step() ? 1 : 0; }

int golden_min_search_ended(const golden_min_search* search)
{
    return search_in(search).ended() ? 1 : 0;
}

golden_min_result golden_min_search_outcome(const golden_min_search* search)
{
    return result_from(search_in(search).outcome());
}

void golden_min_ask_tell_start(golden_min_ask_tell* search, double a, double b,
                               const golden_min_options* settings)
{
    ::new (static_cast<void*>(search->state)) golden_min::ask_tell(a, b, options_from(settings));
}

void golden_min_ask_tell_start_with_room(golden_min_ask_tell* search, double a, double b,
                                         const golden_min_options* settings, double* room)
{
    ::new (static_cast<void*>(search->state))
        golden_min::ask_tell(a, b, options_from(settings), room);
}

double golden_min_ask(golden_min_ask_tell* search) { return ask_tell_in(search).ask(); }

int golden_min_tell(golden_min_ask_tell* search, double value)
{
    return ask_tell_in(search).tell(value) ? 1 : 0;
}

int golden_min_ask_tell_ended(const golden_min_ask_tell* search)
{
    return ask_tell_in(search).ended() ? 1 : 0;
}

golden_min_result golden_min_ask_tell_outcome(const golden_min_ask_tell* search)
{
    return result_from(ask_tell_in(search).outcome());
}

namespace {

golden_min::bracket_options bracket_options_from(const golden_min_bracket_options* settings)
{
    golden_min::bracket_options o;
    if (settings == nullptr) {
        return o;
    }
    o.lower_limit = settings->lower_limit;
    o.upper_limit = settings->upper_limit;
    o.factor = settings->factor;
    o.max_evaluations = settings->max_evaluations;
    for (int i = 0; i < 4; ++i) {
        o.reserved[i] = settings->reserved[i];
    }
    return o;
}

golden_min_bracket_result bracket_result_from(const golden_min::bracket_result& r)
{
    golden_min_bracket_result c{};
    c.lower = r.lower;
    c.middle = r.middle;
    c.upper = r.upper;
    c.f_lower = r.f_lower;
    c.f_middle = r.f_middle;
    c.f_upper = r.f_upper;
    c.evaluations = r.evaluations;
    c.iterations = r.iterations;
    c.how = static_cast<golden_min_bracket_ending>(r.how);
    return c;
}

}  // namespace

golden_min_bracket_options golden_min_bracket_default_options(void)
{
    const golden_min::bracket_options defaults;
    return {defaults.lower_limit,
            defaults.upper_limit,
            defaults.factor,
            defaults.max_evaluations,
            {0.0, 0.0, 0.0, 0.0}};
}

const char* golden_min_bracket_ending_name(int how)
{
    if (how < GOLDEN_MIN_BRACKET_FOUND || how > GOLDEN_MIN_BRACKET_IN_PROGRESS) {
        return "unknown";
    }
    return golden_min::to_string(static_cast<golden_min::bracket_ending>(how));
}

golden_min_bracket_result golden_min_bracket_minimum(double xl0, double xm0, double xr0,
                                                     double (*f)(double x, void* context),
                                                     void* context,
                                                     const golden_min_bracket_options* settings)
{
    return bracket_result_from(
        golden_min::bracket_minimum(xl0, xm0, xr0, f, context, bracket_options_from(settings)));
}

namespace {

// The arrays of golden_min_minimize_many for a block of problems, from malloc: a C program links
// this library without the C++ runtime, so nothing here may need it (no new, and no destructor
// to run where a call throws). Any of them null means there was no memory for them.
struct many_arrays {
    std::size_t* indices;
    std::size_t* problems;
    double* points;
    double* values;
    result* outcomes;
    double* slots;
};

// Room for n elements of the given size, or null; a size in bytes that would wrap around is
// refused.
void* room_for(std::size_t n, std::size_t size)
{
    if (n > std::numeric_limits<std::size_t>::max() / size) {
        return nullptr;
    }
    return std::malloc(n > 0 ? n * size : 1);
}

void release(many_arrays& arrays)
{
    std::free(arrays.indices);
    std::free(arrays.problems);
    std::free(arrays.points);
    std::free(arrays.values);
    std::free(arrays.outcomes);
    std::free(arrays.slots);
}

// Whether there was room for the arrays of a block of n problems; where there was not, none is
// held.
bool allocate(many_arrays& arrays, std::size_t n, const options& o)
{
    const std::size_t slot = golden_min::detail::many_slot_size(o);
    arrays.indices = static_cast<std::size_t*>(room_for(n, sizeof(std::size_t)));
    arrays.problems = static_cast<std::size_t*>(room_for(n, sizeof(std::size_t)));
    arrays.points = static_cast<double*>(room_for(n, sizeof(double)));
    arrays.values = static_cast<double*>(room_for(n, sizeof(double)));
    arrays.outcomes = static_cast<result*>(room_for(n, sizeof(result)));
    arrays.slots = static_cast<double*>(room_for(n, slot));
    const bool held = arrays.indices != nullptr && arrays.problems != nullptr &&
                      arrays.points != nullptr && arrays.values != nullptr &&
                      arrays.outcomes != nullptr && arrays.slots != nullptr;
    if (!held) {
        release(arrays);
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        ::new (static_cast<void*>(&arrays.outcomes[i])) result;  // trivially destroyed
    }
    return true;
}

// The rounds of one block, problems first to first + count - 1, while f returns 0; returns the
// code that stopped the batch, or 0. Every problem of the block still searching when the batch
// stops (or stopped, for a block begun after it) is reported as stopped with that code.
int minimize_block(std::size_t first, std::size_t count, const double* lower, const double* upper,
                   golden_min_batch_objective f, void* context, golden_min_result* results,
                   const options& o, const many_arrays& arrays, int code)
{
    golden_min::detail::many_searches m{count, arrays.slots, arrays.indices, arrays.points, 0};
    golden_min::detail::start_many(m, lower + first, upper + first, o);
    while (code == 0 && m.count > 0) {
        for (std::size_t j = 0; j < m.count; ++j) {
            arrays.problems[j] = first + m.indices[j];
        }
        std::fill_n(arrays.values, m.count, 0.0);
        code = f(arrays.problems, m.points, arrays.values, m.count, context);
        if (code == 0) {
            golden_min::detail::tell_many(m, arrays.values, o);
        }
    }
    golden_min::detail::many_outcomes(m, o, arrays.outcomes);
    for (std::size_t i = 0; i < count; ++i) {
        results[first + i] = result_from(arrays.outcomes[i]);
    }
    for (std::size_t j = 0; code != 0 && j < m.count; ++j) {
        golden_min_result& stopped = results[first + m.indices[j]];
        stopped.how = GOLDEN_MIN_STOPPED;
        stopped.stop_code = code;
    }
    return code;
}

}  // namespace

int golden_min_minimize_many(size_t n, const double* lower, const double* upper,
                             golden_min_batch_objective f, void* context,
                             golden_min_result* results, const golden_min_options* settings,
                             size_t block_size)
{
    const options o = options_from(settings);
    const std::size_t block =
        std::min(n, block_size == 0 ? golden_min::many_block_size : block_size);
    many_arrays arrays{};
    if (!allocate(arrays, block, o)) {
        return 0;
    }
    int code = 0;
    for (std::size_t first = 0; first < n; first += block) {
        code = minimize_block(first, std::min(block, n - first), lower, upper, f, context, results,
                              o, arrays, code);
    }
    release(arrays);
    return 1;
}
