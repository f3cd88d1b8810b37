# SPDX-License-Identifier: MIT
"""The bracket search: three points a < b < c with f(b) below f(a) and f(c), found by steps that
grow geometrically from a start, every point inside the limits (C++'s golden_min::bracket_search,
whose header gives its rules and the bound on its evaluations)."""

import math
import operator

import numpy as np

from . import _core

BRACKET_ENDINGS = ("found", "limit_reached", "no_progress", "evaluation_limit", "invalid_start")
# SciPy's bracket_minimum status for each ending.
BRACKET_STATUS = {"found": 0, "limit_reached": -1, "evaluation_limit": -2, "no_progress": -3,
                  "invalid_start": -5}
SMALLEST_FACTOR = 1.0625
_INT_MAX = 2**31 - 1


def bracket_scalar(fun, args, xl0, xm0, xr0, xmin, xmax, factor, max_evaluations):
    """One bracket search over a scalar objective fun(x, *args) (called with a float, returning
    a real number as minimize_scalar's objectives do), from xl0 < xm0 < xr0 inside
    [xmin, xmax] (floats; the limits may be infinite), the step growing by factor (a float,
    at least 1.0625), at most max_evaluations calls (0: no limit but the proven one).

    Returns a dict: lower, middle, upper, f_lower, f_middle, f_upper, evaluations,
    iterations, ending (one of BRACKET_ENDINGS)."""
    return _core.bracket(fun, tuple(args), float(xl0), float(xm0), float(xr0), float(xmin),
                         float(xmax), float(factor), int(max_evaluations))


def _real_array(name, value):
    array = np.asarray(value)
    if array.dtype.kind not in "fiu":
        raise ValueError(f"{name} must be real numbers, not {value!r}")
    return array.astype(np.float64)


def _default_start(xm0, step, limit):
    """Half a unit from xm0 towards step's sign, or the neighbouring double where half a unit
    does not move it, and not past the limit."""
    moved = np.where(xm0 + step != xm0, xm0 + step, np.nextafter(xm0, step * np.inf))
    return np.minimum(moved, limit) if step > 0 else np.maximum(moved, limit)


def _integer(name, value, kind, error):
    """value as an int (NumPy's integers too, by operator.index); error, saying that name must
    be kind, for a bool or anything that is no integer."""
    if isinstance(value, bool):
        raise error(f"{name} must be {kind}, not {value!r}")
    try:
        return operator.index(value)
    except TypeError:
        raise error(f"{name} must be {kind}, not {value!r}") from None


def _maxiter(maxiter):
    count = _integer("maxiter", maxiter, "a non-negative integer", ValueError)
    if not 0 <= count <= _INT_MAX - 3:
        raise ValueError(f"maxiter must be from 0 to {_INT_MAX - 3}, not {count}")
    return count


def bracket_minimum(f, xm0, *, xl0=None, xr0=None, xmin=None, xmax=None, factor=None, args=(),
                    maxiter=1000):
    """Brackets a minimum of f, elementwise, as SciPy 1.15's
    scipy.optimize.elementwise.bracket_minimum does: for each element, points xl < xm < xr
    with f(xm) below f(xl) and f(xr), found by steps downhill from xl0, xm0, xr0 that grow
    by factor each time, or further to the vertex of the parabola through the last three points
    where they are convex (at most 100 times the step before), every point in [xmin, xmax].
    Returns a MinimizeResult.

    xm0, xl0, xr0, xmin, xmax, factor and each array in args are broadcast together; each
    element is one search. xl0 and xr0 are xm0 - 0.5 and xm0 + 0.5 unless given (where half a
    unit does not move xm0, its neighbouring doubles), cut to the limits; xmin and xmax are
    -inf and +inf unless given; factor is 2 unless given, and at least 1.0625 (SciPy takes any
    factor above 1; here a smaller one is a ValueError, since the evaluations' bound needs
    it). Each round calls f(x, *args) once for the searches still going: x a 1-d float64 array
    of their points, each of args cut to the same searches (np.take of the broadcast array,
    flattened, with their indices); f returns an array of x's shape of real numbers.

    Every point lies in [xmin, xmax] and is finite, none is evaluated twice, and each search
    makes at most maxiter + 3 evaluations (the three starts and one a step; SciPy's maxiter),
    and never more than 2,053 for factor 2 whatever maxiter is.

    The result holds arrays of the broadcast shape (floats and ints where it is ()):
    bracket (xl, xm, xr) and f_bracket (fl, fm, fr), nfev, nit (the steps after the starts),
    success, status as SciPy's, and ending, the library's name for it:
      0 found             f(xm) below f(xl) and f(xr): for f falling to a minimizer and rising
                          after it, the minimizer lies in [xl, xr]
     -1 limit_reached     the values still fall at a limit, xr = xmax or xl = xmin the best point:
                          for such an f the least value on [xmin, xmax] lies between xm and it
     -2 evaluation_limit  maxiter steps made without finding a bracket
     -3 no_progress       a NaN value, all three starts equal, or two equal values with an equal
                          one halfway between (a flat region, or values that underflowed to equal
                          ones, as exp's do far to the left): no way down to follow
     -5 invalid_start     not xmin <= xl0 < xm0 < xr0 <= xmax with finite starts: nothing evaluated

    >>> import numpy as np, golden_min
    >>> r = golden_min.bracket_minimum(lambda x: (x - 5) ** 2, 0.5)
    >>> r.bracket, r.nfev, r.ending
    ((1.0, 5.0, 13.0), 5, 'found')
    """
    from . import MinimizeResult

    middle = _real_array("xm0", xm0)
    lowest = _real_array("xmin", -np.inf if xmin is None else xmin)
    highest = _real_array("xmax", np.inf if xmax is None else xmax)
    growth = _real_array("factor", 2.0 if factor is None else factor)
    if np.any(np.isnan(growth) | (growth < SMALLEST_FACTOR)):
        raise ValueError(f"factor must be at least {SMALLEST_FACTOR}, not {factor!r}")
    max_evaluations = _maxiter(maxiter) + 3
    args = args if isinstance(args, tuple) else (args,)
    given = [middle, lowest, highest, growth,
             _real_array("xl0", 0.0 if xl0 is None else xl0),
             _real_array("xr0", 0.0 if xr0 is None else xr0)]
    arrays = np.broadcast_arrays(*given, *[np.asarray(a) for a in args])
    shape = arrays[0].shape
    middle, lowest, highest, growth, left, right = (np.ravel(a) for a in arrays[:6])
    extra = [np.ravel(a) for a in arrays[6:]]
    with np.errstate(over="ignore", invalid="ignore"):
        if xl0 is None:
            left = _default_start(middle, -0.5, lowest)
        if xr0 is None:
            right = _default_start(middle, 0.5, highest)
    searches = _core.BracketMany(left, middle, right, lowest, highest, growth, max_evaluations)
    while True:
        indices, points = searches.asked()
        if len(indices) == 0:
            break
        values = np.asarray(f(points, *[np.take(a, indices) for a in extra]))
        if values.dtype.kind not in "fiu":
            raise TypeError(f"f returned values of dtype {values.dtype}, not real numbers")
        if values.shape != points.shape:
            raise ValueError(f"f returned values of shape {values.shape} for {points.shape[0]} "
                             f"points, not {points.shape}")
        searches.tell(values.astype(np.float64))
    out = searches.outcomes()
    endings = np.asarray(_core.BRACKET_ENDINGS)[out["how"]]
    status = np.vectorize(BRACKET_STATUS.get, otypes=[int])(endings) if endings.size else \
        np.zeros(0, dtype=int)

    def shaped(array):
        array = np.reshape(array, shape)
        return array[()] if shape == () else array

    def plain(array):
        value = shaped(array)
        return value.item() if shape == () else value

    return MinimizeResult(
        success=plain(status == 0), status=plain(status),
        bracket=tuple(plain(out[k]) for k in ("lower", "middle", "upper")),
        f_bracket=tuple(plain(out[k]) for k in ("f_lower", "f_middle", "f_upper")),
        nfev=plain(out["evaluations"]), nit=plain(out["iterations"]), ending=plain(endings))
