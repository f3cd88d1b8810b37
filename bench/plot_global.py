#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The picture of the global method at work (docs/global_trials.svg): on HJL 9 of the problem
set, f(x) = sin(x) + sin(2x/3) on [3.1, 20.4], searched by golden_min_minimize with
GOLDEN_MIN_GLOBAL and the Lipschitz constant 1.9 (its steepest slope is below 5/3), it draws
the objective, every point the search evaluates, the saw-tooth minorant of those points,
max_i f(x_i) - L |x - x_i|, through its corners, and the global minimizer.

The search runs in the C library itself (libgolden_min.so of a build with
-DBUILD_SHARED_LIBS=ON), called through ctypes with an objective that records each point it is
asked for. The objective sees no difference between the global phase's trials and the end
game's points, so the dots and the minorant are those of all of them. The SVG is written as
plain text, with no plotting library.

  /usr/bin/python3 bench/plot_global.py [shared build folder] [output svg]

By default the build folder is build-shared, under the working folder, and the picture goes
to the repository's docs/global_trials.svg.
"""

import ctypes
import math
import sys
from pathlib import Path
from xml.sax.saxutils import escape

LOWER, UPPER = 3.1, 20.4
LIPSCHITZ = 1.9
GOLDEN_MIN_GLOBAL = 2


def objective(x):
    return math.sin(x) + math.sin(2.0 * x / 3.0)


class Options(ctypes.Structure):
    _fields_ = [("absolute_tolerance", ctypes.c_double),
                ("relative_tolerance", ctypes.c_double),
                ("max_evaluations", ctypes.c_int),
                ("method", ctypes.c_int),  # enum golden_min_method
                ("lipschitz", ctypes.c_double),
                ("reliability", ctypes.c_double),
                ("reserved", ctypes.c_double * 2)]


class Result(ctypes.Structure):
    _fields_ = [("x", ctypes.c_double),
                ("lower", ctypes.c_double),
                ("upper", ctypes.c_double),
                ("best_x", ctypes.c_double),
                ("best_value", ctypes.c_double),
                ("evaluations", ctypes.c_int),
                ("iterations", ctypes.c_int),
                ("how", ctypes.c_int),  # enum golden_min_ending
                ("stop_code", ctypes.c_double),
                ("value", ctypes.c_double),
                ("x_evaluated", ctypes.c_int),
                ("certified", ctypes.c_int)]


OBJECTIVE = ctypes.CFUNCTYPE(ctypes.c_double, ctypes.c_double, ctypes.c_void_p)


def search(build):
    """The points evaluated, in order, with their values; the result and the certified gap."""
    library = ctypes.CDLL(str(Path(build) / "minimizer" / "libgolden_min.so"))
    library.golden_min_default_options.restype = Options
    library.golden_min_default_options.argtypes = []
    library.golden_min_options_valid.restype = ctypes.c_int
    library.golden_min_options_valid.argtypes = [ctypes.POINTER(Options)]
    library.golden_min_ending_name.restype = ctypes.c_char_p
    library.golden_min_ending_name.argtypes = [ctypes.c_int]
    library.golden_min_minimize_certified.restype = Result
    library.golden_min_minimize_certified.argtypes = [
        ctypes.c_double, ctypes.c_double, OBJECTIVE, ctypes.c_void_p, ctypes.POINTER(Options),
        ctypes.POINTER(ctypes.c_double)]

    options = library.golden_min_default_options()
    options.method = GOLDEN_MIN_GLOBAL
    options.lipschitz = LIPSCHITZ
    if not library.golden_min_options_valid(ctypes.byref(options)):
        raise SystemExit("the library refuses the global method's options (a build before 2.6?)")

    points = []

    def record(x, _context):
        value = objective(x)
        points.append((x, value))
        return value

    callback = OBJECTIVE(record)  # kept alive for the whole call
    gap = ctypes.c_double(math.nan)
    result = library.golden_min_minimize_certified(LOWER, UPPER, callback, None,
                                                   ctypes.byref(options), ctypes.byref(gap))
    if result.evaluations != len(points):
        raise SystemExit(f"{result.evaluations} evaluations reported, {len(points)} recorded")
    how = library.golden_min_ending_name(result.how).decode()
    return points, result, gap.value, how


def minorant_at(points, x):
    return max(f - LIPSCHITZ * abs(x - p) for p, f in points)


def minorant_corners(points):
    """The saw-tooth minorant's corners, in rising order of x: each point evaluated (a peak),
    each meeting of two neighbours' cones (a valley), and the ends."""
    ordered = sorted(points)
    candidates = {LOWER, UPPER}
    for (x0, f0), (x1, f1) in zip(ordered, ordered[1:]):
        candidates.add(x0)
        candidates.add(x1)
        valley = 0.5 * (x0 + x1) + (f0 - f1) / (2.0 * LIPSCHITZ)
        candidates.add(min(max(valley, x0), x1))
    xs = sorted(candidates)
    return [(x, minorant_at(points, x)) for x in xs]


def least_point(samples=1 << 20):
    """The global minimizer on a fine grid, refined by the parabola through the grid's least
    value and its two neighbours."""
    h = (UPPER - LOWER) / samples
    best = min(range(samples + 1), key=lambda k: objective(LOWER + k * h))
    best = min(max(best, 1), samples - 1)
    x = LOWER + best * h
    fl, fm, fr = objective(x - h), objective(x), objective(x + h)
    denominator = fl - 2.0 * fm + fr
    if denominator > 0:
        x += 0.5 * h * (fl - fr) / denominator
    return x, objective(x)


def nice_step(span, count):
    raw = span / count
    power = 10.0 ** math.floor(math.log10(raw))
    for factor in (1, 2, 2.5, 5, 10):
        if factor * power >= raw:
            return factor * power
    return 10 * power


def ticks(lo, hi, count):
    step = nice_step(hi - lo, count)
    first = math.ceil(lo / step - 1e-9)
    values = []
    k = first
    while k * step <= hi + 1e-9 * step:
        values.append(k * step)
        k += 1
    return values, step


def label(value, step):
    digits = max(0, -math.floor(math.log10(step) + 1e-9))
    if step * 10 ** digits != round(step * 10 ** digits):
        digits += 1
    text = f"{value:.{digits}f}"
    return "\u2212" + text[1:] if text.startswith("-") else text


def svg(points, result, gap, how, minimizer):
    width, height = 800, 400
    left, right, top, bottom = 64, 24, 58, 52
    plot_w, plot_h = width - left - right, height - top - bottom

    xs = [LOWER + (UPPER - LOWER) * k / 400 for k in range(401)]
    curve = [(x, objective(x)) for x in xs]
    corners = minorant_corners(points)

    y_lo = min(min(f for _, f in curve), min(f for _, f in corners))
    y_hi = max(f for _, f in curve)
    pad = 0.05 * (y_hi - y_lo)
    y_lo, y_hi = y_lo - pad, y_hi + pad

    def sx(x):
        return left + (x - LOWER) / (UPPER - LOWER) * plot_w

    def sy(y):
        return top + (y_hi - y) / (y_hi - y_lo) * plot_h

    def polyline(pairs):
        return " ".join(f"{sx(x):.2f},{sy(y):.2f}" for x, y in pairs)

    out = []
    add = out.append
    add('<?xml version="1.0" encoding="UTF-8"?>')
    add("<!-- SPDX-License-Identifier: MIT -->")
    add("<!-- Written by bench/plot_global.py. -->")
    add(f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {width} {height}" '
        f'width="{width}" height="{height}" font-family="DejaVu Sans, Helvetica, Arial, '
        'sans-serif">')
    add(f'<rect x="0" y="0" width="{width}" height="{height}" fill="white"/>')

    title = "golden_min's global method on HJL 9: f(x) = sin x + sin(2x/3), L = 1.9"
    caption = (f"{len(points)} points evaluated (trials and end game) and their saw-tooth "
               "minorant; " + (f"certified gap {gap:.2g}" if result.certified
                               else f"{how}, not certified"))
    add(f'<text x="{width / 2}" y="22" text-anchor="middle" font-size="15" '
        f'font-weight="bold">{escape(title)}</text>')
    add(f'<text x="{width / 2}" y="42" text-anchor="middle" font-size="13" '
        f'fill="#444">{escape(caption)}</text>')

    # Axes, grid and ticks.
    add('<g stroke="#e6e6e6" stroke-width="1">')
    x_ticks, x_step = ticks(LOWER, UPPER, 9)
    y_ticks, y_step = ticks(y_lo, y_hi, 6)
    for t in x_ticks:
        add(f'<line x1="{sx(t):.2f}" y1="{top}" x2="{sx(t):.2f}" y2="{top + plot_h}"/>')
    for t in y_ticks:
        add(f'<line x1="{left}" y1="{sy(t):.2f}" x2="{left + plot_w}" y2="{sy(t):.2f}"/>')
    add("</g>")
    add(f'<rect x="{left}" y="{top}" width="{plot_w}" height="{plot_h}" fill="none" '
        'stroke="#333" stroke-width="1"/>')
    add('<g font-size="12" fill="#333">')
    for t in x_ticks:
        add(f'<line x1="{sx(t):.2f}" y1="{top + plot_h}" x2="{sx(t):.2f}" '
            f'y2="{top + plot_h + 5}" stroke="#333"/>')
        add(f'<text x="{sx(t):.2f}" y="{top + plot_h + 19}" text-anchor="middle">'
            f"{label(t, x_step)}</text>")
    for t in y_ticks:
        add(f'<line x1="{left - 5}" y1="{sy(t):.2f}" x2="{left}" y2="{sy(t):.2f}" '
            'stroke="#333"/>')
        add(f'<text x="{left - 8}" y="{sy(t) + 4:.2f}" text-anchor="end">'
            f"{label(t, y_step)}</text>")
    add(f'<text x="{left + plot_w / 2}" y="{height - 12}" text-anchor="middle" '
        'font-size="13">x</text>')
    add(f'<text x="16" y="{top + plot_h / 2}" text-anchor="middle" font-size="13" '
        f'transform="rotate(-90 16 {top + plot_h / 2})">f(x)</text>')
    add("</g>")

    # The minorant, the objective, the minimizer, the points.
    add(f'<polyline points="{polyline(corners)}" fill="none" stroke="#d62728" '
        'stroke-width="1.2" stroke-linejoin="miter"/>')
    add(f'<polyline points="{polyline(curve)}" fill="none" stroke="#1f77b4" '
        'stroke-width="2"/>')
    mx, my = minimizer
    add(f'<line x1="{sx(mx):.2f}" y1="{top}" x2="{sx(mx):.2f}" y2="{top + plot_h}" '
        'stroke="#2ca02c" stroke-width="1" stroke-dasharray="5,4"/>')
    add('<g fill="#111" fill-opacity="0.75">')
    for x, f in points:
        add(f'<circle cx="{sx(x):.2f}" cy="{sy(f):.2f}" r="3"/>')
    add("</g>")
    add(f'<path d="M {sx(mx) - 7:.2f} {sy(my) + 13:.2f} l 7 -9 l 7 9 z" fill="#2ca02c"/>')
    add(f'<text x="{sx(mx) - 6:.2f}" y="{top + 16}" text-anchor="end" font-size="12" '
        'fill="#2ca02c">global minimizer</text>')
    add(f'<text x="{sx(mx) - 6:.2f}" y="{top + 31}" text-anchor="end" font-size="12" '
        f'fill="#2ca02c">x* = {mx:.4f}, f(x*) = {label(my, 0.0001)}</text>')

    # Legend.
    lx, ly = left + 12, top + 14
    add('<g font-size="12" fill="#222">')
    add(f'<rect x="{lx - 6}" y="{ly - 10}" width="236" height="62" fill="white" '
        'fill-opacity="0.85" stroke="#ccc"/>')
    add(f'<line x1="{lx}" y1="{ly}" x2="{lx + 24}" y2="{ly}" stroke="#1f77b4" '
        'stroke-width="2"/>')
    add(f'<text x="{lx + 32}" y="{ly + 4}">objective f</text>')
    add(f'<circle cx="{lx + 12}" cy="{ly + 18}" r="3" fill="#111"/>')
    add(f'<text x="{lx + 32}" y="{ly + 22}">points evaluated (trials, end game)</text>')
    add(f'<line x1="{lx}" y1="{ly + 36}" x2="{lx + 24}" y2="{ly + 36}" stroke="#d62728" '
        'stroke-width="1.2"/>')
    add(f'<text x="{lx + 32}" y="{ly + 40}">max_i f(x_i) \u2212 L |x \u2212 x_i|</text>')
    add("</g>")
    add("</svg>")
    return "\n".join(out) + "\n"


def main(build, output):
    points, result, gap, how = search(build)
    minimizer = least_point()
    Path(output).parent.mkdir(parents=True, exist_ok=True)
    Path(output).write_text(svg(points, result, gap, how, minimizer), encoding="utf-8")
    print(f"{output}: {len(points)} points, x = {result.x:.9f}, best value "
          f"{result.best_value:.9f}, {how}, certified {result.certified} (gap {gap:.3g}); "
          f"grid minimizer {minimizer[0]:.9f}")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "build-shared",
         sys.argv[2] if len(sys.argv) > 2 else
         str(Path(__file__).resolve().parent.parent / "docs" / "global_trials.svg"))
