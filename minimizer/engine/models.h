// SPDX-License-Identifier: MIT
// The interpolating method's models, as functions of points and values alone: the parabola
// through three points, its minimum, and how far off it is at a fourth point; the kink of two
// lines through the points either side of the best one. engine/interpolating_steps.h chooses
// the points from the search state and decides which model's step to take.
// Internal to the library: not installed, and included only by its own sources.
#ifndef GOLDEN_MIN_ENGINE_MODELS_H
#define GOLDEN_MIN_ENGINE_MODELS_H

#include "engine/state.h"

#include <cmath>

namespace golden_min::engine {

// A model's step from x, and how far off its model foretold the value at a point it was not
// fitted to (infinite where there was none).
struct model_step {
    double step;
    double misfit;
};

// The parabola through (x, fx), (w, fw), (v, fv), as fx + slope t + curvature t^2 at x + t.
struct parabola {
    double slope;
    double curvature;
};

// From the slopes of the chords from x. Where two of the points coincide, or a value is not
// finite, the slope or the curvature is not finite either (or NaN).
inline parabola parabola_through(double x, double fx, double w, double fw, double v, double fv)
{
    const double dw = w - x;
    const double dv = v - x;
    const double sw = (fw - fx) / dw;  // the slopes of the chords from x
    const double sv = (fv - fx) / dv;
    const double curvature = (sw - sv) / (dw - dv);
    return {sw - curvature * dw, curvature};
}

// The parabola's minimum as a step from x, NaN where it is not convex, or the step is not finite
// (its misfit comes from parabola_misfit, where needed).
inline model_step parabola_step(const parabola& p)
{
    if (!(p.curvature > 0.0) || !std::isfinite(p.curvature)) {
        return {not_a_number, infinity};
    }
    const double offset = -p.slope / (2.0 * p.curvature);
    if (!std::isfinite(offset)) {
        return {not_a_number, infinity};
    }
    return {offset, infinity};
}

// How far off the parabola through x, with the value fx there, foretells the value at a point.
inline double parabola_misfit(const parabola& p, double x, double fx, double point, double value)
{
    const double t = point - x;
    return std::fabs(fx + p.slope * t + p.curvature * t * t - value);
}

// The kink of two lines, one through x and its nearest neighbour on one side, one through the
// two nearest points on the other side, where they meet between x and that side's neighbour,
// falling on the left and rising on the right. a <= x and b >= x are x's neighbours, a2 <= a
// and b2 >= b the points beyond them. Both ways round are tried, each with the misfit of its
// line through x at the next point beyond its neighbour; the better one is kept, and only where
// its misfit is below the threshold (a way round whose misfit is not is never kept, so its kink
// is not worked out: where it is valid its misfit is a number, and the other way round then
// wins only with a smaller one). A NaN among the values leaves no step; the search fits the
// lines only where all five values are finite.
inline model_step kink_step(double x, double fx, double a, double fa, double a2, double fa2,
                            double b, double fb, double b2, double fb2, double threshold)
{
    const double left_part = x - a;  // each way round uses both
    const double right_part = b - x;
    model_step best{not_a_number, infinity};
    {
        // x on the falling line, the kink to its right.
        const double falling = (fx - fa) / left_part;
        const double misfit = std::fabs(fx + falling * (a2 - x) - fa2);
        if (misfit < threshold) {
            const double rising = (fb2 - fb) / (b2 - b);
            const double offset = (fb - fx + rising * (x - b)) / (falling - rising);
            if (falling < 0.0 && rising > 0.0 && offset >= 0.0 && offset <= right_part) {
                best = {offset, misfit};
            }
        }
    }
    {
        // x on the rising line, the kink to its left.
        const double rising = (fb - fx) / right_part;
        const double misfit = std::fabs(fx + rising * (b2 - x) - fb2);
        if (misfit < threshold && (std::isnan(best.step) || misfit < best.misfit)) {
            const double falling = (fa - fa2) / (a - a2);
            const double offset = (fa - fx + falling * left_part) / (rising - falling);
            if (falling < 0.0 && rising > 0.0 && offset <= 0.0 && offset >= a - x) {
                best = {offset, misfit};
            }
        }
    }
    return best;
}

}  // namespace golden_min::engine

#endif
