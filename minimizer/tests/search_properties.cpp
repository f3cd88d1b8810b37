// SPDX-License-Identifier: MIT
#include "search_properties.h"

#include "double_bits.h"
#include "evaluation_log.h"
#include "plain_golden_loop.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Far more than any bracket that narrows needs; a plain loop still running then cycles.
constexpr long plain_iteration_limit = 4000;

// After the last iteration that narrowed the bracket: six that leave it fixed prove the cycle,
// then the two ends are evaluated afresh.
constexpr std::size_t iterations_proving_cycle = 6;

bool same_points(const std::vector<double>& x, const std::vector<double>& y)
{
    if (x.size() != y.size()) {
        return false;
    }
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!identical(x[i], y[i])) {
            return false;
        }
    }
    return true;
}

bool overflows(double x, double y, double result)
{
    return std::isinf(result) && std::isfinite(x) && std::isfinite(y);
}

// (a + b) * 0.5, or from the halves where the sum of finite ends overflows.
double expected_midpoint(double a, double b)
{
    return overflows(a, b, a + b) ? a * 0.5 + b * 0.5 : (a + b) * 0.5;
}

std::string check_stays_inside(double a, double b, const recorded_call& call)
{
    if (!std::isfinite(a) || !std::isfinite(b)) {
        return "";
    }
    const double low = std::fmin(a, b);
    const double high = std::fmax(a, b);
    if (!(call.result >= low && call.result <= high)) {
        return "result outside the interval or not finite";
    }
    const auto outside = [low, high](double x) { return !(x >= low && x <= high); };
    if (std::any_of(call.points.begin(), call.points.end(), outside)) {
        return "evaluation point outside the interval or not finite";
    }
    return "";
}

// b < a: no iteration, two evaluations, and the midpoint of the ends as given.
std::string check_reversed(double a, double b, const recorded_call& call,
                           const std::vector<double>& plain_points)
{
    if (call.points.size() != 2) {
        return "reversed ends made " + std::to_string(call.points.size()) + " evaluations";
    }
    if (!overflows(a, b, b - a) && !same_points(call.points, plain_points)) {
        return "reversed ends evaluated other points than the plain loop";
    }
    if (!identical(call.result, expected_midpoint(a, b))) {
        return "reversed ends did not return their midpoint";
    }
    return "";
}

std::string check_ended_by_width(const recorded_call& call, const plain_run& plain,
                                 const std::vector<double>& plain_points)
{
    if (!same_points(call.points, plain_points)) {
        return "evaluation points differ from the plain loop's";
    }
    if (!identical(call.result, expected_midpoint(plain.a, plain.b))) {
        return "result differs from the plain loop's";
    }
    return "";
}

// The plain loop cycles: the search follows it up to six iterations past its last narrowing,
// then evaluates the two ends and returns the better one.
std::string check_cycle_ended(const recorded_call& call, const plain_run& plain,
                              std::vector<double> plain_points, objective_fn f)
{
    const std::size_t followed =
        static_cast<std::size_t>(plain.last_narrowing) + 2 + iterations_proving_cycle;
    if (call.points.size() != followed + 2) {
        return "stuck bracket: " + std::to_string(call.points.size()) + " evaluations, not " +
               std::to_string(followed + 2);
    }
    plain_points.resize(followed);
    plain_points.push_back(plain.a);
    plain_points.push_back(plain.b);
    if (!same_points(call.points, plain_points)) {
        return "stuck bracket: other points than the plain loop's, then its two ends";
    }
    const double better = f(plain.a) <= f(plain.b) ? plain.a : plain.b;
    if (!identical(call.result, better)) {
        return "result is not the better end of the stuck bracket";
    }
    return "";
}

}  // namespace

bool identical(double x, double y)
{
    return bits_of(x) == bits_of(y) || (std::isnan(x) && std::isnan(y));
}

std::string check_search_properties(double a, double b, objective_fn f)
{
    const recorded_call call = record_call(a, b, f);
    if (call.points.size() > evaluation_bound) {
        return "too many evaluations: " + std::to_string(call.points.size());
    }
    std::string broken = check_stays_inside(a, b, call);
    if (!broken.empty()) {
        return broken;
    }

    evaluation_log().clear();
    const plain_run plain = run_plain_loop(a, b, f, plain_iteration_limit);
    const std::vector<double> plain_points = evaluation_log();
    if (b < a) {
        return check_reversed(a, b, call, plain_points);
    }
    if (overflows(a, b, b - a)) {
        return "";  // the arithmetic is not the plain loop's here, on purpose
    }
    // Where the plain loop puts its inner points out of order, the search places them afresh
    // and goes its own way; check_finds_minimizer holds it to the known answer instead.
    const bool followed_in_order =
        plain.first_disorder == 0 ||
        (!plain.ended_by_width &&
         plain.first_disorder > plain.last_narrowing + static_cast<long>(iterations_proving_cycle));
    if (!followed_in_order) {
        return "";
    }
    if (plain.ended_by_width) {
        return check_ended_by_width(call, plain, plain_points);
    }
    return check_cycle_ended(call, plain, plain_points, f);
}

double v_shape::operator()(double x) const
{
    return x < p ? falling_slope * (p - x) : rising_slope * (x - p);
}

std::string check_finds_minimizer(double a, double b, const v_shape& v)
{
    std::vector<double> points;
    std::vector<double> values;
    const double result = golden_section_min(a, b, [&](double x) {
        points.push_back(x);
        values.push_back(v(x));
        return values.back();
    });
    const recorded_call call{points, result};
    if (call.points.size() > evaluation_bound) {
        return "too many evaluations: " + std::to_string(call.points.size());
    }
    std::string broken = check_stays_inside(a, b, call);
    if (!broken.empty()) {
        return broken;
    }
    // Values that overflow to infinity or underflow to zero away from p tie where the
    // objective does not, and the tie rule decides.
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i] != v.p && (values[i] == 0.0 || std::isinf(values[i]))) {
            return "";
        }
    }
    const double allowed = std::fmax(2e-8, 4.0 * spacing_at(v.p));
    if (!(std::fabs(result - v.p) <= allowed)) {
        char text[120];
        std::snprintf(text, sizeof text, "result %a is %g from the minimizer %a", result,
                      std::fabs(result - v.p), v.p);
        return text;
    }
    return "";
}

namespace {

// The points a search made one step at a time, and its result, against minimize's and those
// of an ask_tell told the same values: bit for bit.
std::string check_same_as_minimize_and_ask_tell(double a, double b, const v_shape& shape,
                                                const golden_min::options& o,
                                                const std::vector<double>& stepped,
                                                const golden_min::result& stepped_result)
{
    std::vector<double> called;
    const golden_min::result r = golden_min::minimize(
        a, b,
        [&shape, &called](double x) {
            called.push_back(x);
            return shape(x);
        },
        o);
    std::vector<double> asked;
    golden_min::ask_tell s(a, b, o);
    while (!s.ended() && asked.size() <= called.size()) {
        asked.push_back(s.ask());
        s.tell(shape(asked.back()));
    }
    const auto same = [](const golden_min::result& x, const golden_min::result& y) {
        return bits_of_result(x) == bits_of_result(y);
    };
    if (bits_of(stepped) != bits_of(called) || !same(stepped_result, r)) {
        return "search and minimize differ";
    }
    if (bits_of(asked) != bits_of(called) || !same(s.outcome(), r)) {
        return "ask_tell and minimize differ";
    }
    return "";
}

}  // namespace

std::string check_search_with_options(double a, double b, const v_shape& shape,
                                      const golden_min::options& o)
{
    bool tied = false;
    bool found_a_number = false;  // a value below +infinity
    const auto v = [&shape, &tied, &found_a_number](double x) {
        const double value = shape(x);
        // Infinite, zero or subnormal values away from p: rounded so coarsely that different
        // distances can tie.
        tied = tied || (x != shape.p && (std::isinf(value) || std::fabs(value) < DBL_MIN));
        found_a_number = found_a_number || value < INFINITY;
        return value;
    };
    std::vector<double> stepped;
    const auto recorded_v = [&v, &stepped](double x) {
        stepped.push_back(x);
        return v(x);
    };
    golden_min::search steps(a, b, recorded_v, o);
    const bool golden = o.method == golden_min::method::golden_section;
    do {
        if (golden &&
            !inner_points_in_order(steps.lower(), steps.upper(), steps.x1(), steps.x2())) {
            return "inner points out of order at iteration " + std::to_string(steps.iterations());
        }
        // Within four units in the last place, golden section's inner points may coincide, and
        // a tie between a point and itself keeps the left part; the interpolating method's
        // bracket holds the minimizer itself.
        const double larger_end = std::fmax(std::fabs(steps.lower()), std::fabs(steps.upper()));
        const double outside = std::fmax(steps.lower() - shape.p, shape.p - steps.upper());
        const double allowed = golden ? 4.0 * spacing_at(larger_end) : 0.0;
        if (!tied && !(outside <= allowed)) {
            return "minimizer outside the bracket at iteration " +
                   std::to_string(steps.iterations());
        }
    } while (steps.step());
    const golden_min::result r = steps.outcome();
    std::string differs = check_same_as_minimize_and_ask_tell(a, b, shape, o, stepped, r);
    if (!differs.empty()) {
        return differs;
    }
    if (o.max_evaluations != 0 && r.evaluations > o.max_evaluations) {
        return "more evaluations than allowed";
    }
    if (!std::all_of(stepped.begin(), stepped.end(),
                     [a, b](double x) { return a <= x && x <= b; })) {
        return "evaluated outside the interval";
    }
    if (!golden && r.evaluations > 0 && !(r.lower <= r.x && r.x <= r.upper)) {
        return "the best point outside the final bracket";
    }
    // A relative part only widens the bound, so the search ends no later than with its
    // absolute part alone.
    const bool coarse = o.absolute_tolerance >= 2e-8;
    const int bound =
        golden ? (coarse ? static_cast<int>(evaluation_bound) : evaluation_bound_any_options)
               : (coarse ? interpolating_evaluation_bound
                         : interpolating_evaluation_bound_any_options);
    if (r.evaluations > bound) {
        return "too many evaluations: " + std::to_string(r.evaluations);
    }
    const double width = r.upper - r.lower;
    switch (r.how) {
    case golden_min::ending::resolution_limit: {
        // Golden section's bracket stuck a few units wide; the interpolating method's parts
        // beside x each narrower than twice its least distance: the larger of a quarter of the
        // tolerance's width bound (rounded: where the bound is subnormal the quarter may round
        // up, and the bracket stop a unit or two above the bound) and 2^-50 of its larger end.
        const double larger_end = std::fmax(std::fabs(r.lower), std::fabs(r.upper));
        const bool holds_zero = r.lower <= 0.0 && r.upper >= 0.0;
        const double smaller_end =
            holds_zero ? 0.0 : std::fmin(std::fabs(r.lower), std::fabs(r.upper));
        const double quarter_bound =
            0.25 * (o.absolute_tolerance + o.relative_tolerance * smaller_end);
        const double widest =
            golden ? 4.0 * spacing_at(larger_end)
                   : 4.0 * std::fmax(quarter_bound, std::fmax(0x1p-50 * larger_end, DBL_TRUE_MIN));
        if (!(width <= widest)) {
            return "stuck on a bracket wider than the resolution allows";
        }
        break;
    }
    case golden_min::ending::flat_values:
        if (golden) {
            return "golden section ended on flat values";
        }
        break;
    case golden_min::ending::nothing_found:
        if (found_a_number) {
            return "nothing found, though a value was below infinity";
        }
        break;
    case golden_min::ending::tolerance_reached: {
        if (!found_a_number) {
            return "tolerance reached, though no value was below infinity";
        }
        const bool holds_zero = r.lower <= 0.0 && 0.0 <= r.upper;
        const double m = std::fmin(std::fabs(r.lower), std::fabs(r.upper));
        const double width_bound =
            holds_zero ? o.absolute_tolerance : o.absolute_tolerance + o.relative_tolerance * m;
        if (!(width < width_bound)) {
            return "ended wider than the tolerance";
        }
        break;
    }
    case golden_min::ending::evaluation_limit:
        if (o.max_evaluations == 0 || r.evaluations + 2 < o.max_evaluations) {
            return "stopped by a limit with evaluations to spare";
        }
        break;
    default: return "unexpected ending " + std::to_string(static_cast<int>(r.how));
    }
    return "";
}

std::string check_global_search(double a, double b, const v_shape& shape,
                                const golden_min::options& o)
{
    bool tied = false;
    std::vector<double> called;
    const golden_min::result r = golden_min::minimize(
        a, b,
        [&](double x) {
            called.push_back(x);
            const double value = shape(x);
            tied = tied || (x != shape.p && (std::isinf(value) || std::fabs(value) < DBL_MIN));
            return value;
        },
        o);
    std::vector<double> room(golden_min::global_room);
    std::vector<double> stepped;
    const auto recorded_v = [&](double x) {
        stepped.push_back(x);
        return shape(x);
    };
    golden_min::search steps(a, b, recorded_v, o, room.data());
    while (steps.step()) {
    }
    std::vector<double> asked;
    golden_min::ask_tell s(a, b, o, room.data());
    while (!s.ended() && asked.size() <= called.size()) {
        asked.push_back(s.ask());
        s.tell(shape(asked.back()));
    }
    const auto bits = bits_of_result(r);
    if (bits_of(stepped) != bits_of(called) || bits_of_result(steps.outcome()) != bits) {
        return "global: search and minimize differ";
    }
    if (bits_of(asked) != bits_of(called) || bits_of_result(s.outcome()) != bits) {
        return "global: ask_tell and minimize differ";
    }
    if (!std::all_of(called.begin(), called.end(), [a, b](double x) { return a <= x && x <= b; })) {
        return "global: evaluated outside the interval";
    }
    std::vector<std::uint64_t> sorted = bits_of(called);
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
        return "global: a point evaluated twice";
    }
    const int bound = o.absolute_tolerance >= 2e-8 ? global_evaluation_bound
                                                   : global_evaluation_bound_any_options;
    if (r.evaluations != static_cast<int>(called.size()) || r.evaluations > bound ||
        (o.max_evaluations != 0 && r.evaluations > o.max_evaluations)) {
        return "global: too many evaluations: " + std::to_string(r.evaluations);
    }
    if (o.lipschitz > 0.0 && !tied) {
        if (r.how == golden_min::ending::lipschitz_exceeded) {
            return "global: a valid Lipschitz constant reported exceeded";
        }
        if (r.certified == 1 && !(r.best_value - r.certified_gap <= 0.0)) {
            return "global: the certificate is false";
        }
    }
    return "";
}
