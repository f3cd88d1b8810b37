// SPDX-License-Identifier: MIT
// Golden section's steps of one point for many problems at once, in lanes of a vector.
//
// minimize_many keeps each problem's search in a slot of its own (golden_state); while a
// problem's step is of one point, its step is the same few operations as every other's, and the
// batch keeps the fields that step reads and writes in planes, in the order of the problems still
// searching. A round then steps a whole vector of problems with one instruction an operation: the
// same IEEE operations in the same order as golden_take's keep_left or keep_right followed by
// ask_step's placement, so that every lane's bits are the problem's single search's, whatever the
// width of the vector (each lane is rounded on its own; the library is built without contraction
// into fused multiply-adds).
//
// The step as a vector is worked out twice over: first for the ordinary case alone (values that
// compare, a bracket plainly wide), and where some lane is not ordinary, again with the rarer
// steps that the lanes make too (a tie or a NaN value, with the best of the points that leave
// kept as note_tie_or_nan keeps it; the last steps below fast_limit, with ask_rarely's width test
// and its watch for a step that moves no end). What is left leaves the lanes: a width that
// overflowed, a new point out of order or on the carried one, a step that moves no end, the end
// of the search (the width test, the evaluation limit). Such a lane keeps the state it had
// before the round, the batch writes that back into the problem's slot and takes the value there
// by the protocol's own step (golden_take), which goes on from exactly where the lane was; a
// problem whose next step is of one point again comes back into the lanes. The first two points
// and those placed afresh, and the stuck bracket's ends, are each problem's own steps too.
// Internal to the library: not installed, and included only by its own sources.
#ifndef GOLDEN_MIN_ENGINE_GOLDEN_LANES_H
#define GOLDEN_MIN_ENGINE_GOLDEN_LANES_H

#include "engine/golden_section.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace golden_min::engine {

// The planes of a block: for each problem still searching, the fields of golden_state that the
// ordinary step reads and writes (d is b - a, and the point asked for is the batch's own array
// of points), with fast_limit infinite for a problem that is not in the lanes (its slot then
// holds its state), and the evaluations as doubles (exact: at most 17,844). They are kept in
// groups of four problems, each field's four values side by side, so that one pointer and fixed
// offsets reach every field of a vector of lanes; the last group, where the block's problems are
// not a multiple of four, has as many values a field as it has problems.
struct golden_planes {
    double* first;
    std::size_t n;  // the block's problems
};

enum golden_field : std::size_t {
    field_a,
    field_b,
    field_x1,
    field_x2,
    field_f1,
    field_f2,
    field_fast_limit,
    field_evaluations,
    field_lost_x,
    field_lost_value
};

inline constexpr std::size_t golden_field_count = 10;
inline constexpr std::size_t problems_a_group = 4;
inline constexpr std::size_t group_size = golden_field_count * problems_a_group;

// The problems in whole groups: the lanes' vectors step only those.
inline std::size_t in_whole_groups(const golden_planes& p)
{
    return p.n / problems_a_group * problems_a_group;
}

inline double& field_of(const golden_planes& p, golden_field f, std::size_t j)
{
    const std::size_t group = j / problems_a_group;
    const std::size_t side_by_side =
        j < in_whole_groups(p) ? problems_a_group : p.n % problems_a_group;
    return p.first[group * group_size + f * side_by_side + j % problems_a_group];
}

// Whether the problem goes into the lanes for its next value: where the step asked for is of one
// point (on the side that ask_step chose by f1 <= f2, which the lanes tell again from the values),
// no step since the last that moved an end has left both where they were, and the width is
// finite. The first two matter for the bits: the lanes make the step that golden_take would, with
// the count of steps that moved no end at 0 (as it stays while they are in the lanes: a step that
// would move none is not theirs), and leave anything else to it. The third keeps out a width
// that overflowed, whose next step would leave the lanes again at once.
inline bool steps_in_lanes(const golden_state& k)
{
    const bool one_point =
        k.pending == golden_step::keep_left || k.pending == golden_step::keep_right;
    return one_point && k.fixed_iterations == 0 && k.d < infinity;
}

inline void enter_lanes(const golden_state& k, const golden_planes& p, std::size_t j)
{
    field_of(p, field_a, j) = k.a;
    field_of(p, field_b, j) = k.b;
    field_of(p, field_x1, j) = k.x1;
    field_of(p, field_x2, j) = k.x2;
    field_of(p, field_f1, j) = k.f1;
    field_of(p, field_f2, j) = k.f2;
    field_of(p, field_fast_limit, j) = k.fast_limit;
    field_of(p, field_evaluations, j) = k.evaluations;
    field_of(p, field_lost_x, j) = k.lost_x;
    field_of(p, field_lost_value, j) = k.lost_value;
}

inline bool in_lanes(const golden_planes& p, std::size_t j)
{
    return field_of(p, field_fast_limit, j) < infinity;
}

inline void leave_lanes(const golden_planes& p, std::size_t j)
{
    field_of(p, field_fast_limit, j) = infinity;
}

// The state of problem j in the lanes, written back into its slot: the lanes change only these
// fields, and the step they ask for is the one-point step on the side of the lower value, at
// the point the batch asks for.
inline void written_back(golden_state& k, const golden_planes& p, std::size_t j, double asked)
{
    k.a = field_of(p, field_a, j);
    k.b = field_of(p, field_b, j);
    k.d = k.b - k.a;
    k.x1 = field_of(p, field_x1, j);
    k.x2 = field_of(p, field_x2, j);
    k.f1 = field_of(p, field_f1, j);
    k.f2 = field_of(p, field_f2, j);
    k.evaluations = static_cast<int>(field_of(p, field_evaluations, j));
    k.lost_x = field_of(p, field_lost_x, j);
    k.lost_value = field_of(p, field_lost_value, j);
    k.asked[0] = asked;
    k.pending = k.f1 <= k.f2 ? golden_step::keep_left : golden_step::keep_right;
}

// Moves the planes' entry from to to (the compaction of a round in which problems ended).
inline void move_in_planes(const golden_planes& p, std::size_t from, std::size_t to)
{
    for (std::size_t f = 0; f < golden_field_count; ++f) {
        const auto field = static_cast<golden_field>(f);
        field_of(p, field, to) = field_of(p, field, from);
    }
}

// -- a vector of lanes -----------------------------------------------------------------------

// A vector of width doubles, and the mask of a comparison of two (all bits set where it holds).
template <int width> struct lane_types;
template <> struct lane_types<2> {
    using doubles = double __attribute__((vector_size(16)));
};
template <> struct lane_types<4> {
    using doubles = double __attribute__((vector_size(32)));
};
// The type of a comparison of two (GCC and Clang name its 64-bit integers differently).
template <class V> using mask_of = decltype(V{} < V{});

template <class V> [[gnu::always_inline]] inline V loaded(const double* from)
{
    V v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

template <class V> [[gnu::always_inline]] inline void store(double* to, V v)
{
    std::memcpy(to, &v, sizeof v);
}

// where ? x : y, lane by lane, on the bits.
template <class V, class M> [[gnu::always_inline]] inline V chosen(M where, V x, V y)
{
    return reinterpret_cast<V>((reinterpret_cast<M>(x) & where) |
                               (reinterpret_cast<M>(y) & ~where));
}

template <class M> [[gnu::always_inline]] inline M chosen_mask(M where, M x, M y)
{
    return (x & where) | (y & ~where);
}

// Whether every lane of the mask is set (any lane, below), by halving it (in registers: a mask
// stored and read back lane by lane waits for the store to complete).
template <class M> [[gnu::always_inline]] inline bool all_set(M m)
{
    constexpr std::size_t lanes = sizeof(M) / sizeof(std::int64_t);
    if constexpr (lanes == 4) {
        return all_set(__builtin_shufflevector(m, m, 0, 1) & __builtin_shufflevector(m, m, 2, 3));
    } else {
        return (m[0] & m[1]) == -1;
    }
}

template <class M> [[gnu::always_inline]] inline bool any_set(M m)
{
    constexpr std::size_t lanes = sizeof(M) / sizeof(std::int64_t);
    if constexpr (lanes == 4) {
        return any_set(__builtin_shufflevector(m, m, 0, 1) | __builtin_shufflevector(m, m, 2, 3));
    } else {
        return (m[0] | m[1]) != 0;
    }
}

// A field of the lanes that begin at lanes (in a whole group), a vector at a time.
template <class V> [[gnu::always_inline]] inline V loaded(const double* lanes, golden_field f)
{
    return loaded<V>(lanes + f * problems_a_group);
}

template <class V> [[gnu::always_inline]] inline void store(double* lanes, golden_field f, V v)
{
    store(lanes + f * problems_a_group, v);
}

// What every lane of a batch's step is measured against: the evaluation limit, as
// max_evaluations (or INT_MAX) less one (a step is affordable while the evaluations so far are at
// most that), and the width test's tolerances.
struct lane_limits {
    double most_values;
    double absolute;
    double relative;
};

inline lane_limits limits_of(const options& o)
{
    return {static_cast<double>(most_evaluations_of(o)) - 1.0, o.absolute_tolerance,
            o.relative_tolerance};
}

// |x|, lane by lane: the bits less the sign's (-0.0 is the sign bit alone).
template <class V> [[gnu::always_inline]] inline V magnitude(V x)
{
    using M = mask_of<V>;
    return reinterpret_cast<V>(reinterpret_cast<M>(x) & ~reinterpret_cast<M>(-V{}));
}

// The width test's bound, tolerance_bound, lane by lane: absolute where there is no relative
// tolerance or the bracket holds 0, absolute + relative * min(|a|, |b|) elsewhere.
template <class V> [[gnu::always_inline]] inline V width_bound(V a, V b, const lane_limits& limits)
{
    const V absolute = V{} + limits.absolute;
    if (limits.relative == 0.0) {
        return absolute;
    }
    const V magnitude_a = magnitude(a);
    const V magnitude_b = magnitude(b);
    const V smaller = chosen(magnitude_a < magnitude_b, magnitude_a, magnitude_b);
    return chosen((a <= 0.0) & (0.0 <= b), absolute, absolute + limits.relative * smaller);
}

// The step of a vector of lanes, worked out: the new state, the next point asked for, and the
// lanes whose step was ordinary.
template <class V> struct lane_step_made {
    V a, b, x1, x2, f1, f2, evaluations, next;
    V lost_x, lost_value;     // only where the rare steps are worked out
    mask_of<V> in_the_lanes;  // the lanes of problems in the lanes
    mask_of<V> ordinary;
};

// The best of the points that left the inner points on a tie or a NaN, lane by lane as
// note_tie_or_nan keeps it: on a tie the older point leaves, x2 where the step kept the left part
// (its new point is x1); on an unordered comparison x1 leaves; offer keeps it where its value is
// lower, or the slot's is NaN and its own is not.
template <class V>
[[gnu::always_inline]] inline void offered_in_lanes(lane_step_made<V>& s, mask_of<V> left,
                                                    const double* lanes)
{
    using M = mask_of<V>;
    const V lost_x = loaded<V>(lanes, field_lost_x);
    const V lost_value = loaded<V>(lanes, field_lost_value);
    const M tie = s.f1 == s.f2;
    const M unordered = ~((s.f1 <= s.f2) | (s.f2 < s.f1));
    const V leaving_x = chosen(tie, s.x2, s.x1);
    const V leaving_value = chosen(tie, s.f2, s.f1);
    const M kept_value_nan = lost_value != lost_value;
    const M leaving_value_nan = leaving_value != leaving_value;
    const M better = (leaving_value < lost_value) | (kept_value_nan & ~leaving_value_nan);
    const M offered = ((tie & left) | unordered) & better;
    s.lost_x = chosen(offered, leaving_x, lost_x);
    s.lost_value = chosen(offered, leaving_value, lost_value);
}

// The step of the lanes that begin at lanes (their points asked at asked, the values there at
// values) worked out. Without rare_steps, a step is ordinary where the values compare (no tie, no
// NaN), the bracket is plainly wide, the new point lies inside the carried one, and the limit
// affords it. With rare_steps (worked out again where a step was not ordinary), on a tie or a
// NaN too, with the best of the points that leave kept, and on a bracket no longer plainly wide
// where the width test goes on and the step asked for moves an end (ask_rarely's last steps).
template <class V, bool rare_steps>
[[gnu::always_inline]] inline lane_step_made<V>
step_made(const double* lanes, const double* asked_at, const double* values,
          const lane_limits& limits)
{
    using M = mask_of<V>;
    const V a = loaded<V>(lanes, field_a);
    const V b = loaded<V>(lanes, field_b);
    const V x1 = loaded<V>(lanes, field_x1);
    const V x2 = loaded<V>(lanes, field_x2);
    const V f1 = loaded<V>(lanes, field_f1);
    const V f2 = loaded<V>(lanes, field_f2);
    const V asked = loaded<V>(asked_at);
    const V value = loaded<V>(values);
    lane_step_made<V> s;

    // The step made: keep_left ([a, x2], the new point x1) where f1 <= f2, keep_right
    // ([x1, b], the new point x2) elsewhere.
    const M left = f1 <= f2;
    s.a = chosen(left, a, x1);
    s.b = chosen(left, x2, b);
    s.x1 = chosen(left, asked, x2);
    s.x2 = chosen(left, x1, asked);
    s.f1 = chosen(left, value, f2);
    s.f2 = chosen(left, f1, value);
    s.evaluations = loaded<V>(lanes, field_evaluations) + 1.0;
    const V d = s.b - s.a;

    // The next step asked for: ask_step's placement, a + r1 (x2 - a) or x1 + r2 (b - x1).
    const M next_left = s.f1 <= s.f2;
    const V from = chosen(next_left, s.a, s.x1);
    const V part = chosen(next_left, s.x2 - s.a, s.b - s.x1);
    const V fraction = chosen(next_left, V{} + golden_c, V{} + golden_g);
    s.next = from + fraction * part;

    // (A problem not in the lanes has an infinite fast_limit, and whatever the planes held.)
    const V fast_limit = loaded<V>(lanes, field_fast_limit);
    const M finite = d < V{} + infinity;
    s.in_the_lanes = fast_limit < V{} + infinity;
    const M in_order = chosen_mask(next_left, s.next < s.x1, s.x2 < s.next);
    const M affordable = s.evaluations <= V{} + limits.most_values;
    const M plainly_wide = (d > fast_limit) & finite;
    if constexpr (rare_steps) {
        offered_in_lanes(s, left, lanes);
        const M moves = chosen_mask(next_left, s.x2 != s.b, s.x1 != s.a);
        const M last_step = s.in_the_lanes & finite & (d >= width_bound(s.a, s.b, limits)) & moves;
        s.ordinary = (plainly_wide | last_step) & in_order & affordable;
    } else {
        const M distinct = (s.f1 < s.f2) | (s.f2 < s.f1);
        s.ordinary = distinct & plainly_wide & in_order & affordable;
    }
    return s;
}

// The step stored for the lanes it was ordinary for; the others keep the state they had before
// the round (their points too), and the mask goes into ordinary_lanes. It works the step out
// again, rare steps too: out of line, so that the ordinary step keeps nothing of the old state in
// its registers.
template <class V>
[[gnu::always_inline]] inline void
stored_in_part_of(double* lanes, double* asked_at, const double* values, const lane_limits& limits,
                  std::int64_t* ordinary_lanes)
{
    const lane_step_made<V> s = step_made<V, true>(lanes, asked_at, values, limits);
    const auto kept = [&](golden_field f, V v) {
        store(lanes, f, chosen(s.ordinary, v, loaded<V>(lanes, f)));
    };
    kept(field_a, s.a);
    kept(field_b, s.b);
    kept(field_x1, s.x1);
    kept(field_x2, s.x2);
    kept(field_f1, s.f1);
    kept(field_f2, s.f2);
    kept(field_evaluations, s.evaluations);
    kept(field_lost_x, s.lost_x);
    kept(field_lost_value, s.lost_value);
    store(asked_at, chosen(s.ordinary, s.next, loaded<V>(asked_at)));
    std::memcpy(ordinary_lanes, &s.ordinary, sizeof s.ordinary);
}

template <int width>
[[gnu::noinline]] void stored_in_part(double* lanes, double* asked_at, const double* values,
                                      const lane_limits& limits, std::int64_t* ordinary_lanes)
{
    stored_in_part_of<typename lane_types<width>::doubles>(lanes, asked_at, values, limits,
                                                           ordinary_lanes);
}

#if defined(__x86_64__) && defined(__GNUC__)
// Four lanes are AVX2's (see round_of_4).
template <>
[[gnu::noinline]] [[gnu::target("avx2")]] inline void
stored_in_part<4>(double* lanes, double* asked_at, const double* values, const lane_limits& limits,
                  std::int64_t* ordinary_lanes)
{
    stored_in_part_of<lane_types<4>::doubles>(lanes, asked_at, values, limits, ordinary_lanes);
}
#endif

// Steps the lanes j to j + width - 1 (in a whole group) with the values at the points they
// asked for, and asks for the next points; returns whether every one of them was ordinary.
// Otherwise the lanes whose step was not ordinary are left as they were before the round, and
// marked 0 in ordinary_lanes (the others not 0).
template <int width>
[[gnu::always_inline]] inline bool
lane_step(const golden_planes p, double* points, const double* values, std::size_t j,
          const lane_limits& limits, std::int64_t (&ordinary_lanes)[width])
{
    using V = typename lane_types<width>::doubles;
    double* const lanes = p.first + j / problems_a_group * group_size + j % problems_a_group;
    const lane_step_made<V> s = step_made<V, false>(lanes, points + j, values + j, limits);
    if (!all_set(s.ordinary)) {
        if (any_set(s.in_the_lanes)) {
            stored_in_part<width>(lanes, points + j, values + j, limits, ordinary_lanes);
        } else {
            std::memset(ordinary_lanes, 0, sizeof ordinary_lanes);
        }
        return false;
    }
    store(lanes, field_a, s.a);
    store(lanes, field_b, s.b);
    store(lanes, field_x1, s.x1);
    store(lanes, field_x2, s.x2);
    store(lanes, field_f1, s.f1);
    store(lanes, field_f2, s.f2);
    store(lanes, field_evaluations, s.evaluations);
    store(points + j, s.next);
    return true;
}

// One round of count lanes, width at a time; take_outside(j) takes the value of the problem at
// place j by its own step where its lane was not ordinary, and for the last few that fill no
// whole vector, and returns whether it still searches. Returns how many problems ended.
template <int width, class TakeOutside>
[[gnu::always_inline]] inline std::size_t
round_of_lanes(const golden_planes p, double* points, const double* values, std::size_t count,
               const lane_limits& limits, TakeOutside&& take_outside)
{
    std::size_t ended = 0;
    std::size_t j = 0;
    const std::size_t in_vectors = std::min(count, in_whole_groups(p));
    for (; j + width <= in_vectors; j += width) {
        std::int64_t lanes[width];
        if (lane_step<width>(p, points, values, j, limits, lanes)) {
            continue;
        }
        for (int lane = 0; lane < width; ++lane) {
            if (lanes[lane] == 0 && !take_outside(j + static_cast<std::size_t>(lane))) {
                ++ended;
            }
        }
    }
    for (; j < count; ++j) {
        if (!take_outside(j)) {
            ++ended;
        }
    }
    return ended;
}

}  // namespace golden_min::engine

#endif
