// SPDX-License-Identifier: MIT
// golden_min::ask_tell, and minimize_many's working state: the search that asks for values
// instead of calling an objective. Each is the protocol's state of a method (one for an
// ask_tell, one a problem for minimize_many) with the point it asks for: ask() gives that point,
// and tell(value) takes the value there and works out the next. The global method's problems
// have slots of their own, with room for their trials.
#include "golden_section_min.h"

#include "engine/golden_lanes.h"
#include "engine/held.h"
#include "engine/protocol.h"

#include <cstdint>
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

// -- golden section in lanes -----------------------------------------------------------------
//
// A block of golden-section problems keeps, after its slots, the planes of golden_lanes.h, one
// double a problem in each: minimize_many's slot size for golden section is a slot and its
// share of the planes.

bool golden_batch(const golden_min::options& settings)
{
    return settings.method == golden_min::method::golden_section;
}

constexpr std::size_t golden_problem_size = slot_size + golden_field_count * sizeof(double);

golden_planes planes_of(void* slots, std::size_t n)
{
    return {reinterpret_cast<double*>(static_cast<unsigned char*>(slots) + n * slot_size), n};
}

// The value at the point that the problem at place j asked for, taken by its own step, where
// the lanes could not take it (or the problem was not in them); it comes back into the lanes
// where its next step is an ordinary one. Returns whether it still searches.
[[gnu::noinline]] bool take_outside_lanes(golden_min::detail::many_searches& m,
                                          const golden_planes p, const double* values,
                                          std::size_t j, const golden_min::options& settings)
{
    many_slot& s = slot_in(m.slots, m.indices[j]);
    golden_state& k = s.m.g;
    if (in_lanes(p, j)) {
        written_back(k, p, j, m.points[j]);
    }
    s.asked = take(k, values[j], settings);
    if (how_of(k) != ending::in_progress) {
        leave_lanes(p, j);
        return false;
    }
    m.points[j] = s.asked;
    if (steps_in_lanes(k)) {
        enter_lanes(k, p, j);
    } else {
        leave_lanes(p, j);
    }
    return true;
}

// One round of the lanes, width at a time, and each problem whose lane was not ordinary by its
// own step.
template <int width>
[[gnu::always_inline]] inline std::size_t
round_of(golden_min::detail::many_searches& m, const golden_planes& p, const double* values,
         const golden_min::options& settings, const lane_limits& limits)
{
    return round_of_lanes<width>(p, m.points, values, m.count, limits, [&](std::size_t j) {
        return take_outside_lanes(m, p, values, j, settings);
    });
}

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx2")]] std::size_t round_of_4(golden_min::detail::many_searches& m,
                                               const golden_planes& p, const double* values,
                                               const golden_min::options& settings,
                                               const lane_limits& limits)
{
    return round_of<4>(m, p, values, settings, limits);
}
#endif

// Four lanes where the processor has AVX2 (x86-64, chosen as each round begins), two elsewhere,
// in the SSE2 or NEON registers that every target has. (Eight lanes of AVX-512 measured no
// faster than four on this project's machine.)
std::size_t round_in_widest_lanes(golden_min::detail::many_searches& m, const golden_planes& p,
                                  const double* values, const golden_min::options& settings,
                                  const lane_limits& limits)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (__builtin_cpu_supports("avx2")) {
        return round_of_4(m, p, values, settings, limits);
    }
#endif
    return round_of<2>(m, p, values, settings, limits);
}

// Drops the problems that ended from the places still searching, keeping the order.
void drop_ended(golden_min::detail::many_searches& m, const golden_planes& p)
{
    std::size_t still = 0;
    for (std::size_t j = 0; j < m.count; ++j) {
        if (in_lanes(p, j) || how_of(slot_in(m.slots, m.indices[j]).m.g) == ending::in_progress) {
            m.indices[still] = m.indices[j];
            m.points[still] = m.points[j];
            move_in_planes(p, j, still);
            ++still;
        }
    }
    m.count = still;
}

void tell_golden_many(golden_min::detail::many_searches& m, const double* values,
                      const golden_min::options& settings)
{
    const golden_planes p = planes_of(m.slots, m.n);
    if (round_in_widest_lanes(m, p, values, settings, limits_of(settings)) > 0) {
        drop_ended(m, p);
    }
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
    // The method chosen once, for the value and for whether the search goes on.
    s.going_on = with_method(
        s.m, [&](auto& k) __attribute__((always_inline)) {
            s.asked = take(k, value, s.settings);
            return how_of(k) == ending::in_progress;
        });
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
    if (global_batch(settings)) {
        return global_slot_size;
    }
    return golden_batch(settings) ? golden_problem_size : slot_size;
}

void start_many(many_searches& m, const double* lower, const double* upper, const options& settings)
{
    if (global_batch(settings)) {
        start_global_many(m, lower, upper, settings);
        return;
    }
    static_assert(std::is_trivially_copyable_v<many_slot> && alignof(many_slot) <= alignof(double));
    m.count = 0;
    const bool options_valid = valid(settings);
    for (std::size_t i = 0; i < m.n; ++i) {
        // Nothing written: the start sets every field that is read.
        many_slot& s = *::new (static_cast<void*>(&slot_in(m.slots, i))) many_slot;
        s.asked = start(s.m, lower[i], upper[i], settings, options_valid);
        if (!engine::ended(s.m)) {
            m.indices[m.count] = i;
            m.points[m.count++] = s.asked;
        }
    }
    // The first step asks for two points, each by the problem's own step.
    if (golden_batch(settings)) {
        const golden_planes p = planes_of(m.slots, m.n);
        for (std::size_t j = 0; j < m.count; ++j) {
            leave_lanes(p, j);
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
    if (golden_batch(settings)) {
        tell_golden_many(m, values, settings);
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
        ::new (static_cast<void*>(results + i)) result(engine::outcome(slot_in(m.slots, i).m));
    }
    // A batch stopped with problems in the lanes: their state is the planes'.
    if (golden_batch(settings)) {
        const golden_planes p = planes_of(m.slots, m.n);
        for (std::size_t j = 0; j < m.count; ++j) {
            if (in_lanes(p, j)) {
                golden_state k = slot_in(m.slots, m.indices[j]).m.g;
                written_back(k, p, j, m.points[j]);
                results[m.indices[j]] = engine::outcome(k);
            }
        }
    }
}

}  // namespace detail

}  // namespace golden_min
