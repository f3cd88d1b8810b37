// SPDX-License-Identifier: MIT
// The C interface: golden_min::minimize, search and ask_tell in C's types.
#include "golden_min.h"

#include "golden_section_min.h"

#include <cstring>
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
    for (int i = 0; i < 4; ++i) {
        o.reserved[i] = given.reserved[i];
    }
    return o;
}

golden_min_result result_from(const result& r)
{
    return {r.x,
            r.lower,
            r.upper,
            r.best_x,
            r.best_value,
            r.evaluations,
            r.iterations,
            static_cast<golden_min_ending>(r.how),
            {0.0, 0.0, 0.0}};
}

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
            {0.0, 0.0, 0.0, 0.0}};
}

// An int, not the enumeration: a C caller may pass any value, and one outside the enumeration
// must not be converted to it.
const char* golden_min_ending_name(int how)
{
    if (how < GOLDEN_MIN_TOLERANCE_REACHED || how > GOLDEN_MIN_FLAT_VALUES) {
        return "unknown";
    }
    return golden_min::to_string(static_cast<ending>(how));
}

golden_min_result golden_min_minimize(double a, double b, double (*f)(double x, void* context),
                                      void* context, const golden_min_options* settings)
{
    return result_from(golden_min::minimize(a, b, f, context, options_from(settings)));
}

// On the search that asks: the objective's values are told one by one, and where it asks to
// stop, the result is that of the steps whose values were all in.
golden_min_result golden_min_minimize_checked(double a, double b, golden_min_checked_objective f,
                                              void* context, const golden_min_options* settings)
{
    golden_min::ask_tell s(a, b, options_from(settings));
    while (!s.ended()) {
        double value = 0.0;
        if (f(s.ask(), context, &value) != 0) {
            golden_min_result r = result_from(s.outcome());
            r.how = GOLDEN_MIN_STOPPED;
            return r;
        }
        s.tell(value);
    }
    return result_from(s.outcome());
}

void golden_min_search_start(golden_min_search* search, double a, double b,
                             double (*f)(double x, void* context), void* context,
                             const golden_min_options* settings)
{
    ::new (static_cast<void*>(search->state))
        golden_min::search(a, b, f, context, options_from(settings));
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
