# SPDX-License-Identifier: MIT
"""golden_min: golden-section search for the minimum of a function of one variable.

The C++ library golden_min, for Python objectives: the same engine, the same points and the
same bits as its C++ and C interfaces.

minimize_scalar(fun, bounds, ...)    one search, with SciPy's result names
scipy_method                         the same as a custom method of scipy.optimize.minimize_scalar
Search(fun, bounds, ...)             one iteration at a time
AskTell(bounds, ...)                 a search that asks for values instead of calling fun
minimize_many(fun, lower, upper)     many searches at once over one vectorized fun (NumPy)

Every search finds a local minimum inside the bounds: for a function with a single minimum
there, that minimum, within xatol + xrtol * min(|a|, |b|) (xrtol counts only where the
bracket does not hold 0). The bounds must be finite numbers: an infinite or NaN bound raises
ValueError, as in SciPy. The options, the same for all of them:

method   "golden_section" (the default, the points and bits of C++'s golden_section_min) or
         "interpolating" (parabolic steps where they pay)
xatol    absolute tolerance, 2e-8 unless given; at least 0
xrtol    relative tolerance, 0 unless given; at least 0 (both 0: as far as doubles allow)
maxfev   the most evaluations the search may make (at least 2), or None for no limit

Results hold x (golden section: the midpoint of the final bracket, or its better end where
the bracket stopped narrowing; interpolating: the best point evaluated), fun = f(x), nfev,
nit, success, status, message, and this library's lower, upper (the final bracket), best_x,
best_value (the lowest value evaluated, the first on a tie; NaN only if every value was),
evaluations (the search's own count) and ending, the name of status (ENDINGS[status]):

0 tolerance_reached  the bracket is narrower than the tolerance (success)
1 resolution_limit   the bracket cannot narrow further, its ends a few units in the last place
                     apart (success)
2 evaluation_limit   the next iteration would have passed maxfev
3 not_a_bracket      reversed bounds (a > b): no iteration
4 invalid_options    (never in a result: invalid options raise ValueError)
5 in_progress        Search.result() or AskTell.result() before the end
6 stopped            (never in a result: only the C interface's objective can stop a search)
7 nothing_found      every value was NaN or +infinity: no point was better than another
8 flat_values        interpolating method: the values stopped telling points apart over the
                     final bracket (success; where values overflowed or underflowed to equal
                     values far from the minimum, the minimizer may lie outside it)

fun is f(x). Where the search has evaluated x (the interpolating method always; golden section
where it ended on an end), fun is that value and nfev == evaluations. Where it has not (golden
section's midpoint, most often), minimize_scalar and minimize_many call fun once more, at x,
after the search; that call is counted in nfev (nfev == evaluations + 1) and comes on top of
maxfev, which bounds the search itself. Search.result() and AskTell.result() never call
anything: their fun is None where x was not evaluated.

Objective values may be a float, an int, a NumPy floating or integer scalar or a 0-d array of
one; anything else (a bool, a str, None, a complex or a longer array) raises TypeError. An
exception raised by the objective goes on to the caller at once, unchanged, and the search
keeps no reference to it or to the objective; so does a KeyboardInterrupt (Ctrl-C), which is
checked after every evaluation.

A Search or an AskTell takes one call at a time: Search.step(), AskTell.ask() or
AskTell.tell() called while a step() or a tell() of the same object is under way (by the
objective, or by another thread that the objective lets run) raises RuntimeError and changes
nothing. Different searches may nest (an objective that runs a search of its own) and run in
several threads at once.
"""

import math
import numbers
import operator

import numpy as np

from . import _core

__all__ = ["AskTell", "ENDINGS", "METHODS", "MinimizeResult", "Search", "minimize_many",
           "minimize_scalar", "scipy_method"]
__version__ = "2.2.0"

METHODS = ("golden_section", "interpolating")
ENDINGS = tuple(_core.ENDINGS)

_MESSAGES = {
    "tolerance_reached": "the bracket is narrower than the tolerance",
    "resolution_limit": "the bracket cannot narrow further: its ends a few units in the last"
                        " place apart",
    "evaluation_limit": "the next iteration would have passed maxfev",
    "not_a_bracket": "the bounds are no bracket: the lower one is above the upper one",
    "invalid_options": "the options are invalid",
    "in_progress": "the search has not ended",
    "stopped": "the objective asked the search to stop",
    "nothing_found": "no value was a number below +infinity: nothing was found",
    "flat_values": "the values stopped telling points apart over the final bracket; where they"
                   " overflowed or underflowed to equal values, the minimizer may lie outside it",
}
_SUCCESSFUL = ("tolerance_reached", "resolution_limit", "flat_values")
_INT_MAX = 2**31 - 1


class MinimizeResult(dict):
    """The result of a search: a dict whose keys are also attributes, as SciPy's
    OptimizeResult is.

    x, fun, nfev, nit, success, status, message: SciPy's names. x is the library's answer,
    fun the value at x (see the package's documentation for when it costs a call), nfev the
    calls of the objective, nit the iterations, success whether the bracket narrowed to the
    tolerance or as far as doubles or the values allow, status the ending's number
    (0 tolerance_reached, 1 resolution_limit, 2 evaluation_limit, 3 not_a_bracket,
    4 invalid_options, 5 in_progress, 6 stopped, 7 nothing_found, 8 flat_values; the package's
    documentation tells what each means), message in words.
    lower, upper, best_x, best_value, evaluations, ending: the library's own.
    """

    def __getattr__(self, name):
        try:
            return self[name]
        except KeyError as missing:
            raise AttributeError(name) from missing

    __setattr__ = dict.__setitem__
    __delattr__ = dict.__delitem__

    def __repr__(self):
        width = max(map(len, self), default=0)
        return "\n".join(f"{key:>{width}}: {value!r}" for key, value in self.items())

    def __dir__(self):
        return list(self)


def _method_number(method):
    if not isinstance(method, str):
        raise TypeError(f"method must be a str, one of {', '.join(METHODS)}; got {method!r}")
    try:
        return METHODS.index(method)
    except ValueError:
        raise ValueError(f"unknown method {method!r}: it is one of "
                         f"{', '.join(map(repr, METHODS))}") from None


def _tolerance(name, value):
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name} must be a real number, not {value!r}")
    try:
        value = float(value)
    except OverflowError:
        raise ValueError(f"{name} must be a real number that a float can hold, "
                         f"not {value!r}") from None
    if not value >= 0.0:  # NaN too
        raise ValueError(f"{name} must be 0 or more, not {value!r}")
    return value


def _maxfev(value):
    if value is None:
        return 0
    if isinstance(value, bool):
        raise TypeError(f"maxfev must be an int or None, not {value!r}")
    try:
        count = operator.index(value)
    except TypeError:
        raise TypeError(f"maxfev must be an int or None, not {value!r}") from None
    if not 2 <= count <= _INT_MAX:
        raise ValueError(f"maxfev must be None or from 2 to {_INT_MAX}, not {count}")
    return count


def _options(method, xatol, xrtol, maxfev):
    """The options as the compiled module takes them, each checked: ValueError names the one
    that is wrong."""
    return (_tolerance("xatol", xatol), _tolerance("xrtol", xrtol), _maxfev(maxfev),
            _method_number(method))


def _end(value):
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise ValueError
    return float(value)


def _bounds(bounds):
    """The two ends, as floats; ValueError unless bounds is a pair of finite real numbers."""
    try:
        a, b = bounds
        a, b = _end(a), _end(b)
    except (TypeError, ValueError, OverflowError):  # OverflowError: an int too large for a float
        raise ValueError(f"bounds must be two real numbers (a, b), not {bounds!r}") from None
    if not (math.isfinite(a) and math.isfinite(b)):
        raise ValueError(f"bounds must be finite numbers, not ({a!r}, {b!r})")
    return a, b


def _args(args):
    return args if isinstance(args, tuple) else (args,)


def _finish(fields):
    """A MinimizeResult from the compiled module's fields."""
    ending = fields["ending"]
    return MinimizeResult(
        x=fields["x"], fun=fields["fun"], nfev=fields["nfev"], nit=fields["iterations"],
        success=ending in _SUCCESSFUL, status=fields["status"], message=_MESSAGES[ending],
        lower=fields["lower"], upper=fields["upper"], best_x=fields["best_x"],
        best_value=fields["best_value"], evaluations=fields["evaluations"], ending=ending)


def minimize_scalar(fun, bounds, args=(), method="golden_section", xatol=2e-8, xrtol=0.0,
                    maxfev=None):
    """Finds where fun takes its least value on [a, b] = bounds, and returns a MinimizeResult.

    fun(x, *args) is called with a float and must return a real number (float, int, NumPy
    real scalar or 0-d array; a bool or anything else raises TypeError). The search narrows
    the bracket [a, b] until it is narrower than xatol + xrtol * min(|a|, |b|) (xrtol counts
    only where the bracket does not hold 0), or until maxfev evaluations would be passed.
    method is "golden_section" (the default: with the default options, x is exactly C++'s
    golden_section_min(a, b, f)) or "interpolating".

    It finds a local minimum inside [a, b]: for a function with a single minimum there, that
    minimum. It never leaves [a, b], never hangs, and makes at most 7,880 evaluations for
    xatol >= 2e-8 (17,844 for any options). a and b must be finite (ValueError otherwise).
    Reversed bounds (a > b) run no iteration, ending "not_a_bracket": golden section makes two
    evaluations, the interpolating method none; x is the midpoint.

    The result's x, lower, upper, best_x, best_value, evaluations, nit and ending are the bits
    of C++'s golden_min::minimize. fun is f(x): the value the search had where it evaluated x,
    otherwise one more call at x after the search (counted in nfev, not limited by maxfev).
    success is True where the bracket narrowed to the tolerance (ending "tolerance_reached"),
    as far as doubles allow ("resolution_limit") or as far as the values tell points apart
    ("flat_values", the interpolating method; see its message); False where the search ran out
    of evaluations ("evaluation_limit"), had reversed bounds ("not_a_bracket") or got no value
    that was a number below +infinity ("nothing_found").

    Errors: ValueError for bounds that are not two finite real numbers, for a negative or NaN
    xatol or xrtol, a maxfev below 2, or an unknown method (each named); an exception raised
    by fun (KeyboardInterrupt included) goes on unchanged, at once.

    >>> import math, golden_min
    >>> r = golden_min.minimize_scalar(math.cos, (0.0, 6.28))
    >>> r.x, r.nfev, r.ending
    (3.1415926467588973, 44, 'tolerance_reached')
    """
    a, b = _bounds(bounds)
    options = _options(method, xatol, xrtol, maxfev)
    return _finish(_core.minimize(fun, a, b, _args(args), *options))


def scipy_method(fun, args=(), bounds=None, bracket=None, tol=None, xatol=None, xrtol=0.0,
                 maxfev=None, method="golden_section", **unknown):
    """minimize_scalar as a custom method of SciPy:
    scipy.optimize.minimize_scalar(fun, bounds=(a, b), method=golden_min.scipy_method,
    options={"xatol": ..., "xrtol": ..., "maxfev": ..., "method": "interpolating"}).

    SciPy's tol stands for xatol where xatol is not given. bounds is required; a bracket is
    not used. Returns a scipy.optimize.OptimizeResult with the fields of minimize_scalar's.
    """
    from scipy.optimize import OptimizeResult

    if unknown:
        raise TypeError(f"golden_min.scipy_method: unknown options {sorted(unknown)}")
    if bounds is None:
        raise ValueError("golden_min.scipy_method needs bounds=(a, b)"
                         + ("; a bracket is not used" if bracket is not None else ""))
    if xatol is None:
        xatol = 2e-8 if tol is None else tol
    result = minimize_scalar(fun, bounds, args=args, method=method, xatol=xatol, xrtol=xrtol,
                             maxfev=maxfev)
    return OptimizeResult(result)


class Search:
    """The search one iteration at a time, as C++'s golden_min::search.

    Search(fun, bounds, args=(), method=..., xatol=..., xrtol=..., maxfev=...) makes the two
    first evaluations (the interpolating method one, and none on bounds that are no bracket);
    step() makes one iteration and returns whether the search goes on
    (once it has ended it evaluates nothing and returns False). lower, upper, x1, f1, x2, f2
    (golden section's inner points; for the interpolating method the best point so far and the
    second best), evaluations, iterations and ended tell where it stands; result() is a
    MinimizeResult (ending "in_progress" until the end; its fun is None where x was not
    evaluated, since result() calls nothing). Where fun raises, the exception goes on and the
    search is as it was before that step: stepping on makes the step again. Stepped to the
    end, it evaluates the points of minimize_scalar, and gives its result but for fun.

    One step at a time: step() called while a step is under way, by fun itself or by another
    thread while fun lets it run, raises RuntimeError and changes nothing. Where fun lets that
    error go on, it is fun's exception like any other: the step under way raises it, the
    search as it was before that step. The fields and result() may be read at any time, from
    fun too: they show the search as of its last complete step.
    """

    __slots__ = ("_fun", "_args", "_search")

    def __init__(self, fun, bounds, args=(), method="golden_section", xatol=2e-8, xrtol=0.0,
                 maxfev=None):
        a, b = _bounds(bounds)
        options = _options(method, xatol, xrtol, maxfev)
        self._fun = fun
        self._args = _args(args)
        self._search = _core.Search(a, b, fun, self._args, *options)

    def step(self):
        """One iteration; whether the search goes on."""
        return self._search.step(self._fun, self._args)

    def __iter__(self):
        """Steps until the search ends, giving the search after each step."""
        while self.step():
            yield self

    lower = property(lambda self: self._search.lower, doc="the bracket's lower end")
    upper = property(lambda self: self._search.upper, doc="the bracket's upper end")
    x1 = property(lambda self: self._search.x1, doc="the inner point nearer lower")
    x2 = property(lambda self: self._search.x2, doc="the inner point nearer upper")
    f1 = property(lambda self: self._search.f1, doc="the value at x1")
    f2 = property(lambda self: self._search.f2, doc="the value at x2")
    evaluations = property(lambda self: self._search.evaluations, doc="evaluations so far")
    iterations = property(lambda self: self._search.iterations, doc="iterations so far")
    ended = property(lambda self: self._search.ended, doc="whether the search has ended")

    def result(self):
        """The result so far, or the final one."""
        return _finish(self._search.outcome())


class AskTell:
    """The search that asks for values instead of calling an objective, as C++'s
    golden_min::ask_tell: evaluate the points wherever you like (other processes, a cluster).

    AskTell(bounds, method=..., xatol=..., xrtol=..., maxfev=...). ask() gives the point
    whose value is needed next (the same until told; NaN once ended); tell(value) gives its
    value and returns True. Told out of turn (before ask(), a second time for one ask(), or
    after the end) it returns False and changes nothing. A value that is not a real number
    raises TypeError. ended, and result() (ending "in_progress" until the end; fun is None where x
    was not told). For the same values it asks for the points of minimize_scalar and gives its
    result, bit for bit, but for fun.

    Turning a value into a float may run Python code (a NumPy scalar's own __float__), which
    may call this search again, or let another thread run that does: ask() or tell() called
    while a tell() is under way raises RuntimeError and changes nothing.
    """

    __slots__ = ("_search",)

    def __init__(self, bounds, method="golden_section", xatol=2e-8, xrtol=0.0, maxfev=None):
        a, b = _bounds(bounds)
        self._search = _core.AskTell(a, b, *_options(method, xatol, xrtol, maxfev))

    def ask(self):
        """The point whose value the search needs next; NaN once it has ended."""
        return self._search.ask()

    def tell(self, value):
        """Gives the value at the point asked; False, changing nothing, out of turn."""
        return self._search.tell(value)

    @property
    def ended(self):
        """Whether the search has ended."""
        return self._search.ended

    def result(self):
        """The result so far, or the final one."""
        return _finish(self._search.outcome())


def _batch_values(values, count):
    """The values a batch objective returned, as a float64 array of count; ValueError for
    the wrong shape, TypeError for values that are not real numbers."""
    array = np.asarray(values)
    if array.dtype.kind not in "fiu":
        raise TypeError(f"the objective returned values of dtype {array.dtype} (e.g. "
                        f"{array.flat[0]!r}), not real numbers" if array.size else
                        f"the objective returned values of dtype {array.dtype}, not real numbers")
    if array.shape != (count,):
        raise ValueError(f"the objective returned values of shape {array.shape} for "
                         f"{count} points, not ({count},)")
    return np.ascontiguousarray(array, dtype=np.float64)


def minimize_many(fun, lower, upper, args=(), method="golden_section", xatol=2e-8, xrtol=0.0,
                  maxfev=None):
    """Many searches at once, one for each element of lower and upper, over one vectorized
    objective, as SciPy's elementwise functions do it. Returns a MinimizeResult of arrays.

    lower, upper and each array in args are broadcast together (np.broadcast_arrays); each
    element is one problem, searched on [lower, upper] with the same options as
    minimize_scalar; every element of lower and upper must be finite (ValueError otherwise,
    before any call of fun). Each round calls fun(x, *args) once, for the problems still
    searching: x is a 1-d float64 array of their points and each of args is cut to the same
    problems (np.take with their indices, on the broadcast arrays flattened). fun must return
    an array of x's shape (ValueError otherwise) of real numbers (TypeError otherwise).

    Each problem's x, lower, upper, best_x, best_value, evaluations, nit and ending are the
    bits of minimize_scalar on that problem alone, and its fun is f(x) in the same way: one
    batch call more, after the search, for the problems whose x was not evaluated.
    The result holds arrays of the broadcast shape: x, fun, nfev, nit, success, status,
    lower, upper, best_x, best_value, evaluations and ending (the names, as str).

    >>> import numpy as np, golden_min
    >>> r = golden_min.minimize_many(lambda x, c: (x - c) ** 2, 0.0, 1.0,
    ...                              args=(np.array([0.25, 0.5]),))
    >>> r.x.round(6), r.ending
    (array([0.25, 0.5 ]), array(['tolerance_reached', 'tolerance_reached'], dtype='<U17'))
    """
    options = _options(method, xatol, xrtol, maxfev)
    arrays = np.broadcast_arrays(np.asarray(lower), np.asarray(upper),
                                 *(np.asarray(a) for a in _args(args)))
    shape = arrays[0].shape
    ends = []
    for name, end in (("lower", arrays[0]), ("upper", arrays[1])):
        if end.dtype.kind not in "fiu":
            raise TypeError(f"{name} must hold real numbers, not dtype {end.dtype}")
        flat = np.ascontiguousarray(end.ravel(), dtype=np.float64)
        not_finite = np.flatnonzero(~np.isfinite(flat))
        if not_finite.size:
            first = not_finite[0]
            where = tuple(int(i) for i in np.unravel_index(first, shape))
            raise ValueError(f"{name} must hold finite numbers, not {float(flat[first])!r}"
                             + (f" (at {where} of the broadcast shape {shape})" if shape else ""))
        ends.append(flat)
    flat_args = [a.ravel() for a in arrays[2:]]

    problems = ends[0].shape[0]

    def call(indices, points):
        # While every problem is still searching the cut is the whole, copied (as np.take's
        # would be) without gathering.
        if indices.shape[0] == problems:
            cut = [a.copy() for a in flat_args]
        else:
            cut = [np.take(a, indices) for a in flat_args]
        return _batch_values(fun(points, *cut), points.shape[0])

    fields = _core.minimize_many(call, ends[0], ends[1], *options)
    status = fields["status"].reshape(shape)
    endings = np.asarray(ENDINGS)[status]
    successful = np.logical_or.reduce([status == ENDINGS.index(e) for e in _SUCCESSFUL])
    return MinimizeResult(
        x=fields["x"].reshape(shape), fun=fields["fun"].reshape(shape),
        nfev=fields["nfev"].reshape(shape), nit=fields["iterations"].reshape(shape),
        success=successful, status=status, lower=fields["lower"].reshape(shape),
        upper=fields["upper"].reshape(shape), best_x=fields["best_x"].reshape(shape),
        best_value=fields["best_value"].reshape(shape),
        evaluations=fields["evaluations"].reshape(shape), ending=endings)

