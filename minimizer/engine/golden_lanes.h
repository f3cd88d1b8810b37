// SPDX-License-Identifier: MIT
// Golden section's ordinary step for many problems at once, in lanes of a vector.
//
// minimize_many keeps each problem's search in a slot of its own (golden_state); while a
// problem's bracket is plainly wide, its step is the same few operations as every other's, and
// the batch keeps the fields that step reads and writes in planes, one array a field, in the
// order of the problems still searching. A round then steps a whole vector of problems with one
// instruction an operation: the same IEEE operations in the same order as golden_take's
// keep_left or keep_right followed by ask_step's placement, so that every lane's bits are the
// problem's single search's, whatever the width of the vector (each lane is rounded on its own;
// the library is built without contraction into fused multiply-adds).
//
// Anything else leaves the lanes: a tie or a NaN value (the best point's slot takes note), a
// bracket no longer plainly wide, a new point out of order, or the evaluation limit. Such a lane
// keeps the state it had before the round, the batch writes that back into the problem's slot
// and takes the value there by the protocol's own step (golden_take), which goes on from exactly
// where the lane was; a problem whose next step is ordinary again comes back into the lanes.
// Internal to the library: not installed, and included only by its own sources.
#ifndef GOLDEN_MIN_ENGINE_GOLDEN_LANES_H
#define GOLDEN_MIN_ENGINE_GOLDEN_LANES_H

#include "engine/golden_section.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace golden_min::engine {

// The planes of a block, each with room for one double a problem: the fields of golden_state
// that the ordinary step reads and writes (d is b - a, and the point asked for is the batch's
// own array of points), with fast_limit infinite for a problem that is not in the lanes (its
// slot then holds its state), and the evaluations as doubles (exact: at most 17,844).
struct golden_planes {
    double* a;
    double* b;
    double* x1;
    double* x2;
    double* f1;
    double* f2;
    double* fast_limit;
    double* evaluations;
};

inline constexpr std::size_t golden_plane_count = 8;

// Whether the problem goes into the lanes for its next value: where the step asked for is of one
// point (on the side that ask_step chose by f1 <= f2, which the lanes tell again from the values)
// on a bracket plainly wide, with values that compare. Only the first matters for the bits: the
// lanes make the step that golden_take would, and leave anything that is not ordinary to it.
// The others keep out a problem whose next step would most likely leave the lanes again at
// once: the last steps, and a search among values that tie (+infinity on both sides, say) or
// are NaN.
inline bool steps_in_lanes(const golden_state& k)
{
    const bool one_point =
        k.pending == golden_step::keep_left || k.pending == golden_step::keep_right;
    return one_point && k.d > k.fast_limit && std::islessgreater(k.f1, k.f2);
}

inline void enter_lanes(const golden_state& k, const golden_planes& p, std::size_t j)
{
    p.a[j] = k.a;
    p.b[j] = k.b;
    p.x1[j] = k.x1;
    p.x2[j] = k.x2;
    p.f1[j] = k.f1;
    p.f2[j] = k.f2;
    p.fast_limit[j] = k.fast_limit;
    p.evaluations[j] = k.evaluations;
}

inline bool in_lanes(const golden_planes& p, std::size_t j) { return p.fast_limit[j] < infinity; }

inline void leave_lanes(const golden_planes& p, std::size_t j) { p.fast_limit[j] = infinity; }

// The state of problem j in the lanes, written back into its slot: the lanes change only these
// fields, and the step they ask for is the one-point step on the side of the lower value, at
// the point the batch asks for.
inline void written_back(golden_state& k, const golden_planes& p, std::size_t j, double asked)
{
    k.a = p.a[j];
    k.b = p.b[j];
    k.d = k.b - k.a;
    k.x1 = p.x1[j];
    k.x2 = p.x2[j];
    k.f1 = p.f1[j];
    k.f2 = p.f2[j];
    k.evaluations = static_cast<int>(p.evaluations[j]);
    k.asked[0] = asked;
    k.pending = k.f1 <= k.f2 ? golden_step::keep_left : golden_step::keep_right;
}

// Moves the planes' entry from to to (the compaction of a round in which problems ended).
inline void move_in_planes(const golden_planes& p, std::size_t from, std::size_t to)
{
    for (double* plane : {p.a, p.b, p.x1, p.x2, p.f1, p.f2, p.fast_limit, p.evaluations}) {
        plane[to] = plane[from];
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

// Whether every lane of the mask is set, by halving it (in registers: a mask stored and read
// back lane by lane waits for the store to complete).
template <class M> [[gnu::always_inline]] inline bool all_set(M m)
{
    constexpr std::size_t lanes = sizeof(M) / sizeof(std::int64_t);
    if constexpr (lanes == 4) {
        return all_set(__builtin_shufflevector(m, m, 0, 1) & __builtin_shufflevector(m, m, 2, 3));
    } else {
        return (m[0] & m[1]) == -1;
    }
}

// Steps the lanes j to j + width - 1 with the values at the points they asked for, and asks for
// the next points; returns whether every one of them was ordinary. Otherwise the lanes whose
// step was not ordinary are left as they were before the round (their points too), and marked
// 0 in ordinary_lanes (the others not 0). most_values is max_evaluations (or INT_MAX) less one:
// a step is affordable while the evaluations so far are at most that.
template <int width>
[[gnu::always_inline]] inline bool
lane_step(const golden_planes p, double* points, const double* values, std::size_t j,
          double most_values, std::int64_t (&ordinary_lanes)[width])
{
    using V = typename lane_types<width>::doubles;
    using M = mask_of<V>;
    const V a = loaded<V>(p.a + j);
    const V b = loaded<V>(p.b + j);
    const V x1 = loaded<V>(p.x1 + j);
    const V x2 = loaded<V>(p.x2 + j);
    const V f1 = loaded<V>(p.f1 + j);
    const V f2 = loaded<V>(p.f2 + j);
    const V fast_limit = loaded<V>(p.fast_limit + j);
    const V evaluations = loaded<V>(p.evaluations + j);
    const V asked = loaded<V>(points + j);
    const V value = loaded<V>(values + j);

    // The step made: keep_left ([a, x2], the new point x1) where f1 <= f2, keep_right
    // ([x1, b], the new point x2) elsewhere.
    const M left = f1 <= f2;
    const V new_a = chosen(left, a, x1);
    const V new_b = chosen(left, x2, b);
    const V new_x1 = chosen(left, asked, x2);
    const V new_x2 = chosen(left, x1, asked);
    const V new_f1 = chosen(left, value, f2);
    const V new_f2 = chosen(left, f1, value);
    const V new_evaluations = evaluations + 1.0;
    const V d = new_b - new_a;

    // The next step asked for: ask_step's placement, a + r1 (x2 - a) or x1 + r2 (b - x1).
    const M next_left = new_f1 <= new_f2;
    const V from = chosen(next_left, new_a, new_x1);
    const V part = chosen(next_left, new_x2 - new_a, new_b - new_x1);
    const V fraction = chosen(next_left, V{} + golden_c, V{} + golden_g);
    const V next = from + fraction * part;

    // Ordinary where the values compare (no tie, no NaN), the bracket is plainly wide, the new
    // point lies inside the carried one, and the limit affords it.
    const M distinct = (new_f1 < new_f2) | (new_f2 < new_f1);
    const M wide = (d > fast_limit) & (d < V{} + infinity);
    const M in_order = chosen_mask(next_left, next < new_x1, new_x2 < next);
    const M affordable = new_evaluations <= V{} + most_values;
    const M ordinary = distinct & wide & in_order & affordable;
    // Where every lane is ordinary (nearly always), the new state is stored as it is: choosing
    // lane by lane in that case too costs the batch 5% more instructions (measured).
    if (all_set(ordinary)) {
        store(p.a + j, new_a);
        store(p.b + j, new_b);
        store(p.x1 + j, new_x1);
        store(p.x2 + j, new_x2);
        store(p.f1 + j, new_f1);
        store(p.f2 + j, new_f2);
        store(p.evaluations + j, new_evaluations);
        store(points + j, next);
        return true;
    }
    store(p.a + j, chosen(ordinary, new_a, a));
    store(p.b + j, chosen(ordinary, new_b, b));
    store(p.x1 + j, chosen(ordinary, new_x1, x1));
    store(p.x2 + j, chosen(ordinary, new_x2, x2));
    store(p.f1 + j, chosen(ordinary, new_f1, f1));
    store(p.f2 + j, chosen(ordinary, new_f2, f2));
    store(p.evaluations + j, chosen(ordinary, new_evaluations, evaluations));
    store(points + j, chosen(ordinary, next, asked));
    std::memcpy(ordinary_lanes, &ordinary, sizeof ordinary_lanes);
    return false;
}

// One round of count lanes, width at a time; take_outside(j) takes the value of the problem at
// place j by its own step where its lane was not ordinary, and for the last few that fill no
// whole vector, and returns whether it still searches. Returns how many problems ended.
template <int width, class TakeOutside>
[[gnu::always_inline]] inline std::size_t
round_of_lanes(const golden_planes p, double* points, const double* values, std::size_t count,
               double most_values, TakeOutside&& take_outside)
{
    std::size_t ended = 0;
    std::size_t j = 0;
    for (; j + width <= count; j += width) {
        std::int64_t lanes[width];
        if (lane_step<width>(p, points, values, j, most_values, lanes)) {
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
