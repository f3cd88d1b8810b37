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
// The vector step itself is in golden_lane_step.h.
// Internal to the library: not installed, and included only by its own sources.
#ifndef GOLDEN_MIN_ENGINE_GOLDEN_LANES_H
#define GOLDEN_MIN_ENGINE_GOLDEN_LANES_H

#include "engine/golden_section.h"

#include <cmath>
#include <cstddef>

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

}  // namespace golden_min::engine

#endif
