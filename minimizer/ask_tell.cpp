// SPDX-License-Identifier: MIT
// golden_min::ask_tell, and minimize_many's working state: the search that asks for values
// instead of calling an objective. Each is the protocol's state of a method (one for an
// ask_tell, one a problem for minimize_many) with the point it asks for: ask() gives that point,
// and tell(value) takes the value there and works out the next. The global method's problems
// have slots of their own, with room for their trials.
#include "golden_section_min.h"

#include "engine/held.h"
#include "engine/protocol.h"

#include <new>

namespace {

using namespace golden_min::engine;

// The global method's state where the caller gave room for its trials (global), the state of
// either other method (or of none) elsewhere.
struct ask_tell_data {
    union {
        search_machine m;
        global_state g;
    };
    bool global;
    options settings;
    double asked;
    bool going_on;    // the search has not ended (kept, so that ask() and ended() need not ask)
    bool handed_out;  // ask() has given the point that waits for its value
};

// -- many at once ------------------------------------------------------------------------------

struct many_slot {
    search_machine m;
    double asked;
};

// Each slot takes a whole number of doubles, whatever the padding of the target (32-bit x86
// aligns a double in a struct to 4 bytes).
constexpr std::size_t slot_size =
    (sizeof(many_slot) + sizeof(double) - 1) / sizeof(double) * sizeof(double);

many_slot& slot_in(void* slots, std::size_t i)
{
    return *std::launder(
        reinterpret_cast<many_slot*>(static_cast<unsigned char*>(slots) + i * slot_size));
}

// Where the slots of a block are far more than the cache holds, the slot that the loop comes to a
// few problems on is fetched into it meanwhile. A block of the default size stays in the cache,
// where fetching would only cost instructions (a tenth of a golden-section round's).
constexpr std::size_t fetched_ahead = 8;
constexpr std::size_t cached_slots_bytes = std::size_t{1} << 18;

void fetch(const void* slots, std::size_t i)
{
#if defined(__GNUC__)
    const auto* first = static_cast<const unsigned char*>(slots) + i * slot_size;
    constexpr std::size_t line = 64;
    for (std::size_t offset = 0; offset < sizeof(many_slot); offset += line) {
        __builtin_prefetch(first + offset, 1);
    }
    // And the last line, where the slot reaches into one more.
    __builtin_prefetch(first + sizeof(many_slot) - 1, 1);
#else
    static_cast<void>(slots);
    static_cast<void>(i);
#endif
}

// A problem of the global method: its state, the point it asks for, and its trials, in a slot
// of global_slot_size bytes. The trials' space is the slot's own, which stays where it is while
// the batch runs, so the state may point into it.
struct global_slot {
    global_state k;
    double asked;
};

constexpr std::size_t global_head_size =
    (sizeof(global_slot) + sizeof(double) - 1) / sizeof(double) * sizeof(double);
constexpr std::size_t global_slot_size =
    global_head_size + sizeof(double) * golden_min::global_room;

global_slot& global_slot_in(void* slots, std::size_t i)
{
    return *std::launder(
        reinterpret_cast<global_slot*>(static_cast<unsigned char*>(slots) + i * global_slot_size));
}

// The trials' room of slot i.
global_trials trials_of(void* slots, std::size_t i)
{
    return trials_in(reinterpret_cast<double*>(static_cast<unsigned char*>(slots) +
                                               i * global_slot_size + global_head_size));
}

// Whether the batch runs the global method's slots: valid options of that method (invalid ones
// run as any other method's, and end invalid_options).
bool global_batch(const golden_min::options& settings)
{
    return settings.method == golden_min::method::global && golden_min::valid(settings);
}

void start_global_many(golden_min::detail::many_searches& m, const double* lower,
                       const double* upper, const golden_min::options& settings)
{
    static_assert(std::is_trivially_copyable_v<global_slot> &&
                  alignof(global_slot) <= alignof(double));
    m.count = 0;
    for (std::size_t i = 0; i < m.n; ++i) {
        global_slot& s = *::new (static_cast<void*>(&global_slot_in(m.slots, i))) global_slot{};
        s.asked = start(s.k, trials_of(m.slots, i), lower[i], upper[i], settings);
        if (how_of(s.k) == ending::in_progress) {
            m.indices[m.count] = i;
            m.points[m.count++] = s.asked;
        }
    }
}

void tell_global_many(golden_min::detail::many_searches& m, const double* values,
                      const golden_min::options& settings)
{
    std::size_t still = 0;
    for (std::size_t j = 0; j < m.count; ++j) {
        global_slot& s = global_slot_in(m.slots, m.indices[j]);
        s.asked = take(s.k, values[j], settings);
        if (how_of(s.k) == ending::in_progress) {
            m.indices[still] = m.indices[j];
            m.points[still++] = s.asked;
        }
    }
    m.count = still;
}

}  // namespace

namespace golden_min {

ask_tell::ask_tell(double a, double b, const options& settings) : ask_tell(a, b, settings, nullptr)
{
}

ask_tell::ask_tell(double a, double b, const options& settings, double* room)
{
    auto& s = *construct_in<ask_tell_data>(state_);
    s.settings = settings;
    s.global = runs_globally(settings, room);
    if (s.global) {
        s.asked = start(*::new (static_cast<void*>(&s.g)) global_state, trials_in(room), a, b,
                        s.settings);
        s.going_on = how_of(s.g) == ending::in_progress;
        return;
    }
    s.asked = start(s.m, a, b, s.settings);
    s.going_on = !engine::ended(s.m);
}

double ask_tell::ask()
{
    auto& s = held<ask_tell_data>(state_);
    s.handed_out = s.going_on;
    return s.going_on ? s.asked : not_a_number;
}

bool ask_tell::tell(double value)
{
    auto& s = held<ask_tell_data>(state_);
    if (!s.handed_out) {
        return false;
    }
    s.handed_out = false;
    if (s.global) {
        s.asked = take(s.g, value, s.settings);
        s.going_on = how_of(s.g) == ending::in_progress;
        return true;
    }
    s.asked = take(s.m, value, s.settings);
    s.going_on = !engine::ended(s.m);
    return true;
}

bool ask_tell::ended() const { return !held<ask_tell_data>(state_).going_on; }

result ask_tell::outcome() const
{
    const auto& s = held<ask_tell_data>(state_);
    return s.global ? engine::outcome(s.g, s.settings) : engine::outcome(s.m);
}

namespace detail {

std::size_t many_slot_size(const options& settings)
{
    return global_batch(settings) ? global_slot_size : slot_size;
}

void start_many(many_searches& m, const double* lower, const double* upper, const options& settings)
{
    if (global_batch(settings)) {
        start_global_many(m, lower, upper, settings);
        return;
    }
    static_assert(std::is_trivially_copyable_v<many_slot> && alignof(many_slot) <= alignof(double));
    m.count = 0;
    for (std::size_t i = 0; i < m.n; ++i) {
        many_slot& s = *::new (static_cast<void*>(&slot_in(m.slots, i))) many_slot{};
        s.asked = start(s.m, lower[i], upper[i], settings);
        if (!engine::ended(s.m)) {
            m.indices[m.count] = i;
            m.points[m.count++] = s.asked;
        }
    }
}

void tell_many(many_searches& m, const double* values, const options& settings)
{
    if (m.count == 0) {
        return;
    }
    if (global_batch(settings)) {
        tell_global_many(m, values, settings);
        return;
    }
    // Every problem has the same options, and so the same method: it is chosen once, from the
    // first problem still searching, for the whole round.
    with_method(slot_in(m.slots, m.indices[0]).m, [&](auto& first) {
        using method_state = std::remove_reference_t<decltype(first)>;
        std::size_t still = 0;
        const bool fetching = m.n > cached_slots_bytes / slot_size;
        for (std::size_t j = 0; j < m.count; ++j) {
            if (fetching && j + fetched_ahead < m.count) {
                fetch(m.slots, m.indices[j + fetched_ahead]);
            }
            many_slot& s = slot_in(m.slots, m.indices[j]);
            method_state& k = state_of<method_state>(s.m);
            s.asked = take(k, values[j], settings);
            if (how_of(k) == ending::in_progress) {
                m.indices[still] = m.indices[j];
                m.points[still++] = s.asked;
            }
        }
        m.count = still;
    });
}

void many_outcomes(const many_searches& m, const options& settings, result* results)
{
    if (global_batch(settings)) {
        for (std::size_t i = 0; i < m.n; ++i) {
            results[i] = engine::outcome(global_slot_in(m.slots, i).k, settings);
        }
        return;
    }
    for (std::size_t i = 0; i < m.n; ++i) {
        results[i] = engine::outcome(slot_in(m.slots, i).m);
    }
}

}  // namespace detail

}  // namespace golden_min
