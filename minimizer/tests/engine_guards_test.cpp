// SPDX-License-Identifier: MIT
// Guards of the engine that no search tried reaches through the interfaces, on states set up by
// hand: golden section's points placed afresh that round onto one double where that misleads,
// the interpolating method's end probe where it would land too near the best point, and the
// global phase where its trials fill their room.
#include "engine/global_search.h"
#include "engine/golden_section.h"
#include "engine/interpolating_steps.h"

#include "double_bits.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

namespace engine = golden_min::engine;

// Ends a few doubles either side of 2^-1021, where a unit in the last place is two least
// subnormals above the edge and one below it: a + r1 d and a + r2 d both round to
// 0x1.0000000000002p-1021, and the bracket is wider than four units of its smaller end, so the
// second point goes to the next double up.
TEST(PointsPlacedAfresh, AreMovedApartWhereCoincidingPointsMislead)
{
    const double a = 0x1.ffffffffffffep-1022;
    const double b = 0x1.0000000000005p-1021;
    engine::golden_state k{};
    k.most_evaluations = INT_MAX;
    const double first = engine::ask_afresh(k, engine::ordinary_point, a, b, b - a,
                                            engine::golden_step::afresh_left);
    EXPECT_EQ(bits_of(first), bits_of(0x1.0000000000002p-1021));
    EXPECT_EQ(bits_of(k.asked[0]), bits_of(0x1.0000000000002p-1021));
    EXPECT_EQ(bits_of(k.asked[1]), bits_of(0x1.0000000000003p-1021));
    EXPECT_EQ(k.pending, engine::golden_step::afresh_left);
}

// The probe goes delta inside an end never evaluated (a == a2), but only where that is at
// least delta from x: with delta 0.25, x at 1.75 of [1, 5] leaves 0.5 between x and the probe
// at 1.25; at 1.375, only 0.125.
TEST(EndProbe, IsDroppedWhereItWouldLieNearerXThanDelta)
{
    engine::interpolating_state k{};
    k.a = k.a2 = 1.0;
    k.b = 5.0;
    k.b2 = 6.0;
    k.fx = 0.5;
    k.lower_in_a_row = engine::end_probe_after;
    k.x = 1.75;
    EXPECT_EQ(engine::end_probe_point(k, 0.25), 1.25);
    k.x = 1.375;
    EXPECT_TRUE(std::isnan(engine::end_probe_point(k, 0.25)));
    // Nor where fewer values in a row were lower.
    k.x = 1.75;
    k.lower_in_a_row = engine::end_probe_after - 1;
    EXPECT_TRUE(std::isnan(engine::end_probe_point(k, 0.25)));
}

// Where the trials fill their room, the global phase ends and the end game begins from the best
// of them: on values that change by the call (no interval ever looks settled), with room for 6.
TEST(GlobalPhase, EndsWhereTheTrialsFillTheirRoom)
{
    double x[6];
    double f[6];
    engine::global_state k;
    golden_min::options o;
    o.method = golden_min::method::global;
    double point = engine::start(k, engine::global_trials{x, f, 6}, 0.0, 1.0, o);
    int calls = 0;
    while (engine::how_of(k) == golden_min::ending::in_progress && calls < 100) {
        ASSERT_LE(k.count, 6);
        ++calls;
        point = engine::take(k, calls % 2 == 0 ? -calls : calls, o);
    }
    EXPECT_EQ(k.count, 6);
    EXPECT_EQ(k.phase, engine::global_phase::end_game);
    EXPECT_EQ(engine::global_evaluations(k), calls);
    for (int i = 1; i < 6; ++i) {
        EXPECT_LT(x[i - 1], x[i]);
    }
    static_cast<void>(point);
}

}  // namespace
