# SPDX-License-Identifier: MIT
"""golden_min: golden-section search for the minimum of a function of one variable.

The C++ library golden_min, for Python objectives: the same engine, the same points and the
same bits as its C++ and C interfaces.

minimize_scalar(fun, bracket, bounds, args, method, tol, options)
                                     one search, with the call of SciPy's minimize_scalar (1.10):
                                     its methods brent, golden and bounded, and this library's
scipy_method                         the same as a custom method of scipy.optimize.minimize_scalar
bracket_minimum(f, xm0, ...)         SciPy 1.15's elementwise bracket_minimum
Search(fun, bounds, ...)             one iteration at a time
AskTell(bounds, ...)                 a search that asks for values instead of calling fun
minimize_many(fun, lower, upper)     many searches at once over one vectorized fun (NumPy)

minimize_scalar takes SciPy's call: the second positional argument is the bracket, bounds go
by name (bounds=(a, b)), and method None is SciPy's 'bounded' with bounds, 'brent' without
(its documentation tells the rest). What follows is the library's methods: "golden_section"
and "interpolating", which Search, AskTell and minimize_many take too, as they take "global".

Every search of the first two finds a local minimum inside the bounds: for a function with a
single minimum there, that minimum, within xatol + xrtol * min(|a|, |b|) (xrtol counts only
where the bracket does not hold 0). The global method first looks over the whole interval for
the valley with the least value (Strongin's information algorithm, or with a Lipschitz
constant Piyavskii and Shubert's minorant; at most 1,000 trials), then narrows in on it as the
interpolating method does, to the same tolerance. The bounds must be finite numbers: an
infinite or NaN bound raises ValueError, as in SciPy. The options, the same for all of them:

method       "golden_section" (the default, the points and bits of C++'s golden_section_min),
             "interpolating" (parabolic steps where they pay) or "global" (the least valley)
xatol        absolute tolerance, 2e-8 unless given; at least 0
xrtol        relative tolerance, 0 unless given; at least 0 (both 0: as far as doubles allow)
maxfev       the most evaluations the search may make (at least 2), or None for no limit
lipschitz    "global" only: a Lipschitz constant of fun on the bounds, finite and positive,
             for a certified result; None or 0 for none
reliability  "global" only, without lipschitz: the factor on the slopes the values show,
             finite and above 1 (larger looks wider, at more trials); None or 0 for 3.5

Results hold x (golden section: the midpoint of the final bracket, or its better end where
the bracket stopped narrowing; interpolating: the best point evaluated), fun = f(x), nfev,
nit, success, status, message, and this library's lower, upper (the final bracket), best_x,
best_value (the lowest value evaluated, the first on a tie; NaN only if every value was),
evaluations (the search's own count), certified and certified_gap (the global method with
lipschitz: where certified is True, the least value of an L-Lipschitz fun on the bounds lies in
[best_value - certified_gap, best_value]; elsewhere certified is False and certified_gap NaN)
and ending, the name of status (ENDINGS[status]):

0 tolerance_reached  the bracket is narrower than the tolerance (success)
1 resolution_limit   the bracket cannot narrow further, its ends a few units in the last place
                     apart (success)
2 evaluation_limit   the next iteration would have passed maxfev
3 not_a_bracket      reversed bounds (a > b): no iteration; or minimize_scalar found no
                     bracket (bracket_ending says why): no search
4 invalid_options    (never in a result: invalid options raise ValueError)
5 in_progress        Search.result() or AskTell.result() before the end
6 stopped            (never in a result: only the C interface's objective can stop a search)
7 nothing_found      every value was NaN or +infinity: no point was better than another
8 flat_values        interpolating method: the values stopped telling points apart over the
                     final bracket (success; where values overflowed or underflowed to equal
                     values far from the minimum, the minimizer may lie outside it)
9 lipschitz_exceeded global method: two neighbouring trials further apart in value than
                     lipschitz times their distance, so fun is not lipschitz-Lipschitz; x the best
                     trial, [lower, upper] the bounds, nothing certified

fun is f(x). Where the search has evaluated x (the interpolating and global methods always;
golden section where it ended on an end), fun is that value and nfev == evaluations. Where it
has not (golden section's midpoint, most often), minimize_scalar and minimize_many call fun
once more, at x, after the search; that call is counted in nfev (nfev == evaluations + 1) and
comes on top of maxfev, which bounds the search itself. Search.result() and AskTell.result()
never call anything: their fun is None where x was not evaluated.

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
import sys
import warnings

import numpy as np

from . import _bracket, _core
from ._bracket import bracket_minimum

__all__ = ["AskTell", "ENDINGS", "METHODS", "MinimizeResult", "Search", "bracket_minimum",
           "minimize_many", "minimize_scalar", "scipy_method"]
__version__ = "2.6.2"

METHODS = ("golden_section", "interpolating", "global")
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
    "lipschitz_exceeded": "two neighbouring trials are further apart in value than lipschitz times"
                          " their distance: the objective is not lipschitz-Lipschitz, and nothing"
                          " is certified",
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
    4 invalid_options, 5 in_progress, 6 stopped, 7 nothing_found, 8 flat_values,
    9 lipschitz_exceeded; the package's documentation tells what each means), message in words.
    lower, upper, best_x, best_value, evaluations, ending: the library's own; certified and
    certified_gap too: the global method with lipschitz certifies that the least value lies in
    [best_value - certified_gap, best_value] (elsewhere False and NaN).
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


_SCIPY_METHODS = ("brent", "golden", "bounded")
# The options each method knows: SciPy's names for its own methods, and the library's.
_LIBRARY_OPTIONS = ("xatol", "xrtol", "maxfev")
_KNOWN_OPTIONS = {
    "bounded": ("xatol", "maxiter", "disp", "xrtol", "maxfev"),
    "brent": ("xtol", "maxiter", "disp") + _LIBRARY_OPTIONS,
    "golden": ("xtol", "maxiter", "disp") + _LIBRARY_OPTIONS,
    "golden_section": _LIBRARY_OPTIONS,
    "interpolating": _LIBRARY_OPTIONS,
    "global": _LIBRARY_OPTIONS + ("lipschitz", "reliability"),
}
# SciPy's defaults: brent's xtol, golden's, bounded's xatol, and each one's maxiter.
_BRENT_XTOL = 1.48e-8
_GOLDEN_XTOL = math.sqrt(sys.float_info.epsilon)
_BOUNDED_XATOL = 1e-5
_MAXITER = {"brent": 500, "golden": 5000, "bounded": 500}
# The absolute floor under brent's and golden's relative tolerance: a minimizer at 0 ends.
_ABSOLUTE_FLOOR = 1e-11
_LIBRARY_METHOD = {"brent": "interpolating", "golden": "golden_section"}
_BRACKET_MESSAGES = {
    "limit_reached": "no minimum found: the values fall without end (they were still falling"
                     " at the limit of the doubles)",
    "no_progress": "no minimum found: no progress (a NaN value, or equal values: no downhill"
                   " direction)",
    "evaluation_limit": "no minimum found: the bracket search ran out of evaluations",
    "invalid_start": "no minimum found: the bracket's start points are not three distinct"
                     " points in order",
}


class _OwnOptimizeWarning(RuntimeWarning):
    """Unknown options, where SciPy (and its OptimizeWarning) is not installed."""


def _optimize_warning():
    try:
        from scipy.optimize import OptimizeWarning
    except ImportError:
        return _OwnOptimizeWarning
    return OptimizeWarning


def _method_name(method, bounds):
    if method is None:
        return "bounded" if bounds is not None else "brent"
    if not isinstance(method, str):
        raise TypeError(f"method must be a str or a callable, not {method!r}")
    if method in METHODS:
        return method
    if method.lower() in _SCIPY_METHODS:
        return method.lower()
    raise ValueError(f"unknown method {method!r}: it is one of 'brent', 'golden', 'bounded' "
                     f"(SciPy's, in any case), {', '.join(map(repr, METHODS))} or a callable")


def _scipy_bounds(bounds):
    """bounds as a pair: a scipy.optimize.Bounds of one variable (scalar or one-element lb and
    ub) becomes (lb, ub); anything else is left to _bounds."""
    optimize = sys.modules.get("scipy.optimize")  # not imported: bounds is no Bounds
    kind = getattr(optimize, "Bounds", None)
    if kind is None or not isinstance(bounds, kind):
        return bounds
    ends = []
    for name in ("lb", "ub"):
        end = np.asarray(getattr(bounds, name))
        if end.size != 1:
            raise ValueError(f"bounds: a Bounds of one variable has one {name}, not "
                             f"{end.size}")
        ends.append(end.reshape(()).item())
    return tuple(ends)


def _bracket_points(bracket):
    if bracket is None:
        return None
    try:
        count = len(bracket)
    except TypeError:
        raise TypeError(f"bracket must be a sequence of 2 or 3 numbers, not "
                        f"{bracket!r}") from None
    if count not in (2, 3):
        raise ValueError("Bracketing interval must be length 2 or 3 sequence.")
    points = []
    for point in bracket:
        if isinstance(point, (bool, np.bool_)) or not isinstance(point, numbers.Real):
            raise TypeError(f"bracket must hold real numbers, not {point!r}")
        points.append(float(point))
    if not all(math.isfinite(p) for p in points):
        raise ValueError(f"bracket must hold finite numbers, not {tuple(points)!r}")
    return points


def _maxiter(value):
    if isinstance(value, bool):
        raise TypeError(f"maxiter must be an int, not {value!r}")
    if isinstance(value, float) and value.is_integer():
        return int(value)
    try:
        return operator.index(value)
    except TypeError:
        raise TypeError(f"maxiter must be an int, not {value!r}") from None


def _disp(value):
    try:
        return int(operator.index(value))
    except TypeError:
        raise TypeError(f"disp must be an int (0 to 3) or a bool, not {value!r}") from None


def _one_value(fun):
    """fun, a value that is an array of one element made a 0-d array (SciPy takes
    np.array([v])), and a list whose one element counts fun's calls."""
    calls = [0]

    def value(x, *args):
        calls[0] += 1
        v = fun(x, *args)
        if isinstance(v, np.ndarray) and v.ndim and v.size == 1:
            return v.reshape(())
        return v

    return value, calls


def _best_of(points):
    """The (x, f) of the lowest f, the first on a tie; NaN values only where all are."""
    best = None
    for x, f in points:
        if best is None or f < best[1] or (math.isnan(best[1]) and not math.isnan(f)):
            best = (x, f)
    return best


def _method_number(method):
    if not isinstance(method, str):
        raise TypeError(f"method must be a str, one of {', '.join(METHODS)}; got {method!r}")
    try:
        return METHODS.index(method)
    except ValueError:
        raise ValueError(f"unknown method {method!r}: it is one of "
                         f"{', '.join(map(repr, METHODS))}") from None


def _real(name, value):
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name} must be a real number, not {value!r}")
    try:
        return float(value)
    except OverflowError:
        raise ValueError(f"{name} must be a real number that a float can hold, "
                         f"not {value!r}") from None


def _tolerance(name, value):
    value = _real(name, value)
    if not value >= 0.0:  # NaN too
        raise ValueError(f"{name} must be 0 or more, not {value!r}")
    return value


def _lipschitz(value):
    """0.0 for none (None or 0), else a finite positive float."""
    if value is None:
        return 0.0
    value = _real("lipschitz", value)
    if value == 0.0:
        return 0.0
    if not 0.0 < value < math.inf:  # NaN too
        raise ValueError(f"lipschitz must be None, 0 or a finite positive number, not {value!r}")
    return value


def _reliability(value):
    """0.0 for the library's default (None or 0), else a finite float above 1."""
    if value is None:
        return 0.0
    value = _real("reliability", value)
    if value == 0.0:
        return 0.0
    if not 1.0 < value < math.inf:  # NaN too
        raise ValueError(f"reliability must be None, 0 or a finite number above 1, "
                         f"not {value!r}")
    return value


def _maxfev(value):
    if value is None:
        return 0
    count = _bracket._integer("maxfev", value, "an int or None", TypeError)
    if not 2 <= count <= _INT_MAX:
        raise ValueError(f"maxfev must be None or from 2 to {_INT_MAX}, not {count}")
    return count


def _block_size(value, problems):
    """A positive int (NumPy's too), as the compiled module takes it: no more than the
    problems, so that any larger one, however large, means one block of them all."""
    size = _bracket._integer("block_size", value, "an int", TypeError)
    if size < 1:
        raise ValueError(f"block_size must be at least 1, not {size}")
    return min(size, max(problems, 1))


def _options(method, xatol, xrtol, maxfev, lipschitz=None, reliability=None):
    """The options as the compiled module takes them, each checked: ValueError names the one
    that is wrong."""
    checked = (_tolerance("xatol", xatol), _tolerance("xrtol", xrtol), _maxfev(maxfev),
               _method_number(method), _lipschitz(lipschitz), _reliability(reliability))
    if checked[4] and checked[5]:
        raise ValueError(f"lipschitz and reliability may not both be given ({checked[4]!r}, "
                         f"{checked[5]!r}): reliability tunes the global method without "
                         f"lipschitz")
    return checked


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


def _gap(fields):
    """certified_gap: the library's where certified, else math.nan itself, one object, so that
    results equal in everything else still compare equal (NaN == NaN is False, but == on
    dicts takes the same object as equal)."""
    return fields["certified_gap"] if fields["certified"] else math.nan


def _finish(fields):
    """A MinimizeResult from the compiled module's fields."""
    ending = fields["ending"]
    return MinimizeResult(
        x=fields["x"], fun=fields["fun"], nfev=fields["nfev"], nit=fields["iterations"],
        success=ending in _SUCCESSFUL, status=fields["status"], message=_MESSAGES[ending],
        lower=fields["lower"], upper=fields["upper"], best_x=fields["best_x"],
        best_value=fields["best_value"], evaluations=fields["evaluations"],
        certified=bool(fields["certified"]), certified_gap=_gap(fields), ending=ending)


def minimize_scalar(fun, bracket=None, bounds=None, args=(), method=None, tol=None,
                    options=None, *, xatol=None, xrtol=None, maxfev=None):
    """Finds a minimum of fun(x, *args), with the call of SciPy's
    scipy.optimize.minimize_scalar (1.10), and returns a MinimizeResult.

    method is one of SciPy's, in any case ("brent", "golden", "bounded"; None: "bounded" where
    bounds are given, else "brent"), one of this library's ("golden_section", "interpolating",
    "global", as spelt), or a callable, called as SciPy calls a custom method:
    method(fun, args=args, bracket=bracket, bounds=bounds, **options), with tol=tol where tol
    is given. options is a dict of the method's options; xatol, xrtol and maxfev may also be
    given as keywords (not both ways: TypeError). Options a method does not know are left out
    with a warning, as SciPy does: "Unknown solver options: a, b", an
    scipy.optimize.OptimizeWarning (where SciPy is not installed, a RuntimeWarning).

    bounds is (a, b), or a scipy.optimize.Bounds of one variable (scalar or one-element lb and
    ub); a and b finite (ValueError otherwise). bracket is (a, b) or (a, b, c).

    "bounded": the library's interpolating method on [a, b] = bounds (required: ValueError
    without). Options xatol (1e-5: the final bracket is narrower), maxiter (500: the most
    evaluations, as SciPy's fminbound counts them; below 2 it is 2) and disp; tol stands for
    xatol, with SciPy's RuntimeWarning. Reversed bounds raise ValueError.

    "brent" and "golden": the interpolating method ("brent") or golden section ("golden") on a
    bracket: three points xa < xb < xc with f(xb) below f(xa) and f(xc). A bracket (a, b, c) is
    taken as it is (ValueError where it is none, with SciPy's message; its three evaluations
    count in nfev); from (a, b), or from nothing, the bracket search finds one, starting from
    a, b and their midpoint (nothing: from 0, 0.5 and 1), its steps doubling. bounds, which
    SciPy refuses with these methods, are taken here as limits that nothing passes: the
    bracket search starts from (a, midpoint, b) where no bracket is given, a bracket must lie
    within them (ValueError otherwise), and where the values still fall at a bound the search
    goes on between the bracket's middle and that bound. Options xtol (tol where not given;
    brent 1.48e-8, golden sqrt(eps) = 1.4901161193847656e-08) a relative tolerance, the
    library's xrtol, over an absolute floor xatol of 1e-11 (so that a minimizer at 0 ends);
    maxiter (brent 500, golden 5000), the search's iterations past its first evaluations:
    maxfev = maxiter + 1 for brent, maxiter + 2 for golden (at least 2); the bracket search is
    not counted against it (as SciPy does not count its own); and disp. A negative xtol or tol
    raises ValueError (as SciPy's brent does; SciPy's golden and bounded run on to maxiter).

    The library's options, for every method: xatol and xrtol (the bracket narrows below
    xatol + xrtol * min(|a|, |b|); xrtol counts only where the bracket does not hold 0) and
    maxfev (the most evaluations of the search itself, at least 2, or None), which stand for
    SciPy's where given. For "golden_section" (the default of earlier versions) and
    "interpolating" they are all there is: xatol 2e-8 (tol where given), xrtol 0, maxfev None;
    "global" also takes lipschitz and reliability (None unless given; not both), which the
    other methods do not know.
    With bounds, these search [a, b] at once: with the default options, golden section's x is
    exactly C++'s golden_section_min(a, b, f). Without bounds they find a bracket first, as
    brent and golden do; with bounds and a bracket, the bracket as limited by the bounds.

    disp (SciPy's methods): 0 prints nothing; 1 the message where the search did not end well
    ("bounded"; brent and golden: the final message, always); 2 the final message; 3 also a
    line for each step, in SciPy's format: for "bounded" each evaluation (count, x, f(x), and
    golden or parabolic as the point is a golden-section step from the best point or not);
    for brent and golden the count and the best point after each iteration. The counts are
    this library's (its bracket search and its first evaluations are not SciPy's, and it
    starts the search on the bracket afresh).

    fun(x, *args) is called with a float and returns a real number (float, int, NumPy real
    scalar or 0-d array; with SciPy's methods also an array of one element, as SciPy takes
    them; a bool or anything else raises TypeError). The search never evaluates outside the
    bounds, never hangs, and finds a local minimum on the bracket.

    The result: SciPy's x, fun (fun is f(x), a float: where the search had not evaluated x, one
    call more after it), nfev (every call: the bracket search's, the search's and that one), nit
    (the search's iterations), success, status, message; the library's lower, upper, best_x,
    best_value, evaluations (the search's own count), certified, certified_gap and ending.
    status is the library's ending's number (ENDINGS[status] == ending), not SciPy's. Where a
    bracket was used: bracket (xa, xb, xc), bracket_fun (their values), bracket_nfev,
    bracket_nit and bracket_ending ("given" for a bracket of three points, else the bracket
    search's ending). Where no bracket was found (the values fall without end, a NaN value or
    equal values give no downhill direction, the bracket search ran out of evaluations, or a
    bracket (a, a)), no search runs: success is False, x the best point seen, message says why,
    ending "evaluation_limit" where the bracket search ran out of evaluations, else
    "not_a_bracket". SciPy raises RuntimeError for values falling without end; this returns that
    result.

    The library's own methods keep the results of earlier versions: x, lower, upper, best_x,
    best_value, evaluations, nit and ending are the bits of C++'s golden_min::minimize;
    success means "tolerance_reached", "resolution_limit" or "flat_values"; reversed bounds
    run no iteration, ending "not_a_bracket" (golden section makes two evaluations, the
    interpolating method none). It makes at most 7,880 evaluations for xatol >= 2e-8 (17,844
    for any options) on bounds.

    Errors: ValueError for bounds that are not two finite real numbers, for a negative or NaN
    tolerance, a maxfev below 2, a lipschitz that is not finite and positive, a reliability that
    is not finite and above 1, both given, an unknown method, or a bracket of the wrong length
    or that is none; an exception raised by fun (KeyboardInterrupt included) goes on unchanged,
    at once.

    >>> import math, golden_min
    >>> r = golden_min.minimize_scalar(math.cos, bounds=(0.0, 6.28), method="golden_section")
    >>> r.x, r.nfev, r.ending
    (3.1415926467588973, 44, 'tolerance_reached')
    >>> r = golden_min.minimize_scalar(lambda x: (x - 1.5) ** 2, bounds=(0, 3))
    >>> round(r.x, 5), r.success, r.message
    (1.5, True, 'Solution found.')
    """
    if callable(method):
        extra = {} if tol is None else {"tol": tol}
        return method(fun, args=args, bracket=bracket, bounds=bounds, **extra,
                      **(options or {}))
    given = dict(options) if options is not None else {}
    for name, value in (("xatol", xatol), ("xrtol", xrtol), ("maxfev", maxfev)):
        if value is not None:
            if name in given:
                raise TypeError(f"{name} given both as a keyword and in options")
            given[name] = value
    name = _method_name(method, bounds)
    unknown = [key for key in given if key not in _KNOWN_OPTIONS[name]]
    if unknown:
        warnings.warn(f"Unknown solver options: {', '.join(map(str, unknown))}",
                      _optimize_warning(), stacklevel=2)
    known = {key: value for key, value in given.items() if key not in unknown}
    args = _args(args)
    if name in METHODS:
        return _library_method(fun, bracket, bounds, args, name, tol, known)
    if name == "bounded":
        return _bounded(fun, bounds, args, tol, known)
    return _bracketed_method(fun, bracket, bounds, args, name, tol, known)


def _library_method(fun, bracket, bounds, args, method, tol, known):
    xatol = known.get("xatol")
    if xatol is None:
        xatol = 2e-8 if tol is None else _tolerance("tol", tol)
    xrtol = known.get("xrtol")
    options = _options(method, xatol, 0.0 if xrtol is None else xrtol, known.get("maxfev"),
                       known.get("lipschitz"), known.get("reliability"))
    if bracket is None and bounds is not None:
        a, b = _bounds(_scipy_bounds(bounds))
        return _finish(_core.minimize(fun, a, b, args, *options))
    a, b, fields = _start(fun, args, bracket, bounds)
    if a is None:
        return _no_minimum(fields)
    result = _finish(_core.minimize(fun, a, b, args, *options))
    result.nfev += fields["bracket_nfev"]
    result.update(fields)
    return result


def _bounded(fun, bounds, args, tol, known):
    if bounds is None:
        raise ValueError("The `bounds` parameter is mandatory for method `bounded`.")
    a, b = _bounds(_scipy_bounds(bounds))
    if a > b:
        raise ValueError("The lower bound exceeds the upper bound.")
    disp = _disp(known.get("disp", 0))
    shown, name = known.get("xatol"), "xatol"
    if shown is None and tol is not None:
        warnings.warn("Method 'bounded' does not support relative tolerance in x; defaulting"
                      " to absolute tolerance.", RuntimeWarning, stacklevel=3)
        shown, name = tol, "tol"
    if shown is None:
        shown = _BOUNDED_XATOL
    xatol = _tolerance(name, shown)
    maxfev = known.get("maxfev")
    if maxfev is None:
        maxfev = min(max(2, _maxiter(known.get("maxiter", _MAXITER["bounded"]))), _INT_MAX)
    xrtol = known.get("xrtol")
    value, calls = _one_value(fun)
    result = _run(value, calls, args, a, b, "interpolating", xatol,
                  0.0 if xrtol is None else xrtol, maxfev, disp, True)
    if result.ending == "evaluation_limit":
        result.message = "Maximum number of function calls reached."
        if disp >= 1:
            print("\nMaximum number of function evaluations exceeded --- increase maxfun"
                  " argument.\n")
    elif result.ending in ("tolerance_reached", "resolution_limit"):
        result.message = "Solution found."
    if result.success and disp >= 2:
        print("\nOptimization terminated successfully;\nThe returned value satisfies the"
              " termination criteria\n(using xtol = ", shown, ")")
    return result


def _bracketed_method(fun, bracket, bounds, args, method, tol, known):
    disp = _disp(known.get("disp", 0))
    xtol = known.get("xtol", tol)
    if xtol is None:
        xtol = _BRENT_XTOL if method == "brent" else _GOLDEN_XTOL
    if isinstance(xtol, bool) or not isinstance(xtol, numbers.Real):
        raise TypeError(f"xtol must be a real number, not {xtol!r}")
    if not xtol >= 0:
        raise ValueError(f"tolerance should be >= 0, got {xtol!r}")
    xrtol = known.get("xrtol")
    xrtol = _tolerance("xtol", xtol) if xrtol is None else xrtol
    xatol = known.get("xatol")
    xatol = _ABSOLUTE_FLOOR if xatol is None else xatol
    maxfev = known.get("maxfev")
    if maxfev is None:
        maxiter = _maxiter(known.get("maxiter", _MAXITER[method]))
        maxfev = min(max(2, maxiter + (1 if method == "brent" else 2)), _INT_MAX)
    library = _LIBRARY_METHOD[method]
    _options(library, xatol, xrtol, maxfev)  # checked before any evaluation
    value, calls = _one_value(fun)
    a, b, fields = _start(value, args, bracket, bounds)
    if a is None:
        result = _no_minimum(fields)
        if disp >= 1:
            print("\n" + result.message)
        return result
    result = _run(value, calls, args, a, b, library, xatol, xrtol, maxfev, disp, False)
    if result.ending == "evaluation_limit":
        result.message = "\nMaximum number of iterations exceeded"
    elif result.ending in ("tolerance_reached", "resolution_limit"):
        result.message = ("\nOptimization terminated successfully;\nThe returned value"
                          f" satisfies the termination criteria\n(using xtol = {xtol} )")
    if disp >= 1:
        print(result.message)
    result.update(fields)
    return result


def _start(fun, args, bracket, bounds):
    """Where a search with a bracket runs: (a, b, fields), fields the bracket's for the result,
    or (None, None, fields) where no bracket was found. fun is called through the bracket
    search (or at the three points of a bracket given)."""
    points = _bracket_points(bracket)
    if bounds is not None:
        lo, hi = _bounds(_scipy_bounds(bounds))
        if lo > hi:
            raise ValueError("The lower bound exceeds the upper bound.")
        if points is not None and not all(lo <= p <= hi for p in points):
            raise ValueError(f"the bracket {tuple(points)!r} must lie within the bounds "
                             f"({lo!r}, {hi!r})")
    else:
        lo, hi = -math.inf, math.inf
    if points is not None and len(points) == 3:
        xa, xb, xc = points
        if xa > xc:
            xa, xc = xc, xa
        if not xa < xb < xc:
            raise ValueError("Bracketing values (xa, xb, xc) do not fulfill this requirement:"
                             " (xa < xb) and (xb < xc)")
        fa, fb, fc = (_as_float(fun(x, *args)) for x in (xa, xb, xc))
        if not (fb < fa and fb < fc):
            raise ValueError("Bracketing values (xa, xb, xc) do not fulfill this requirement:"
                             " (f(xb) < f(xa)) and (f(xb) < f(xc))")
        return xa, xc, {"bracket": (xa, xb, xc), "bracket_fun": (fa, fb, fc),
                        "bracket_nfev": 3, "bracket_nit": 0, "bracket_ending": "given"}
    if points is not None:
        xl, xr = sorted(points)
        xm = 0.5 * xl + 0.5 * xr
    elif bounds is not None:
        xl, xm, xr = lo, 0.5 * lo + 0.5 * hi, hi
    else:
        xl, xm, xr = 0.0, 0.5, 1.0
    found = _bracket.bracket_scalar(fun, args, xl, xm, xr, lo, hi, 2.0, 0)
    ends = (found["lower"], found["middle"], found["upper"])
    values = (found["f_lower"], found["f_middle"], found["f_upper"])
    fields = {"bracket": ends, "bracket_fun": values, "bracket_nfev": found["evaluations"],
              "bracket_nit": found["iterations"], "bracket_ending": found["ending"]}
    if found["ending"] == "found":
        return ends[0], ends[2], fields
    if found["ending"] == "limit_reached":
        # Falling at a bound of the caller's: the minimum may lie on it.
        sides = []
        if bounds is not None and ends[2] == hi:
            sides.append((values[2], ends[1], hi))
        if bounds is not None and ends[0] == lo:
            sides.append((values[0], lo, ends[1]))
        if sides:
            _, a, b = min(sides, key=lambda side: (math.isnan(side[0]), side[0]))
            return a, b, fields
    return None, None, fields


def _no_minimum(fields):
    """The result where no bracket was found: no search, x the best point seen."""
    x, f = _best_of(zip(fields["bracket"], fields["bracket_fun"]))
    ending = fields["bracket_ending"]
    own = "evaluation_limit" if ending == "evaluation_limit" else "not_a_bracket"
    nfev = fields["bracket_nfev"]
    return MinimizeResult(
        x=x, fun=f, nfev=nfev, nit=0, success=False, status=ENDINGS.index(own),
        message=_BRACKET_MESSAGES[ending], lower=fields["bracket"][0],
        upper=fields["bracket"][2], best_x=x, best_value=f, evaluations=nfev, certified=False,
        certified_gap=math.nan, ending=own, **fields)


def _run(value, calls, args, a, b, method, xatol, xrtol, maxfev, disp, bounded):
    """One search of a SciPy-named method on [a, b], stepped here so that disp can show it;
    value is fun wrapped by _one_value, calls its count of calls. Without a row a step to print,
    the compiled search runs it whole: the same points and result as stepping it."""
    if disp < 3:
        result = _finish(_core.minimize(value, a, b, args,
                                        *_options(method, xatol, xrtol, maxfev)))
        result.nfev = calls[0]
        return result
    seen = []

    def recorded(x, *more):
        v = value(x, *more)
        seen.append((x, v))
        return v

    print(" ")
    if bounded:
        print(" Func-count     x          f(x)          Procedure")
    else:
        print(f"{'Func-count':^12} {'x':^12} {'f(x)':^12}")
    search = Search(recorded, (a, b), args=args, method=method, xatol=xatol, xrtol=xrtol,
                    maxfev=maxfev)

    def show(procedure):
        if bounded:
            for x, v in seen:
                print(f"{calls[0] - len(seen) + 1:5d}   {x:12.6g} {float(v):12.6g}"
                      f"        {procedure}")
                procedure = "golden"
        elif method == "golden_section" and search.f2 < search.f1:
            print(f"{calls[0]:^12} {search.x2:^12.6g} {search.f2:^12.6g}")
        else:
            print(f"{calls[0]:^12} {search.x1:^12.6g} {search.f1:^12.6g}")
        seen.clear()

    show("initial")
    going = True
    while going:
        best, lower, upper, iterations = search.x1, search.lower, search.upper, search.iterations
        going = search.step()
        if seen if bounded else search.iterations > iterations:
            golden = bounded and _golden_step(best, lower, upper, seen[0][0])
            show("golden" if golden else "parabolic")
    result = search.result()
    if result.fun is None:
        result.fun = _as_float(value(result.x, *args))
    result.nfev = calls[0]
    return result


def _golden_step(best, lower, upper, x):
    """Whether x is the golden-section step from best into the larger part of [lower, upper]."""
    far = upper if upper - best >= best - lower else lower
    step = best + (3.0 - math.sqrt(5.0)) / 2.0 * (far - best)
    return abs(x - step) <= 1e-6 * (upper - lower)


def _as_float(v):
    """A value the objective returned, as a float: what the compiled module takes, and an array
    of one element."""
    if isinstance(v, np.ndarray) and v.size == 1 and v.dtype.kind in "fiu":
        return float(v.reshape(()))
    if isinstance(v, (bool, np.bool_)) or not isinstance(v, (numbers.Real, np.floating,
                                                             np.integer)):
        raise TypeError(f"objective returned {v!r} ({type(v).__name__}), not a number")
    return float(v)


def scipy_method(fun, args=(), bounds=None, bracket=None, tol=None, method="golden_section",
                 **options):
    """minimize_scalar as a custom method of SciPy:
    scipy.optimize.minimize_scalar(fun, bounds=(a, b), method=golden_min.scipy_method,
    options={"xatol": ..., "xrtol": ..., "maxfev": ..., "method": "interpolating"}).

    SciPy passes bracket, bounds, tol and options on, and so does this, to minimize_scalar:
    method (one of minimize_scalar's, "golden_section" unless given) and that method's options.
    Options the method does not know raise TypeError (SciPy leaves them to the method).
    Returns a scipy.optimize.OptimizeResult with the fields of minimize_scalar's.
    """
    from scipy.optimize import OptimizeResult

    name = _method_name(method, bounds)
    unknown = sorted(set(options) - set(_KNOWN_OPTIONS[name]))
    if unknown:
        raise TypeError(f"golden_min.scipy_method: unknown options {unknown} for method "
                        f"{method!r}")
    return OptimizeResult(minimize_scalar(fun, bracket=bracket, bounds=bounds, args=args,
                                          method=method, tol=tol, options=options))


class Search:
    """The search one iteration at a time, as C++'s golden_min::search.

    Search(fun, bounds, args=(), method=..., xatol=..., xrtol=..., maxfev=..., lipschitz=...,
    reliability=...) makes the two first evaluations (the interpolating and global methods one,
    and none on bounds that are no bracket; the global method's trials are kept in room of the
    search's own, and each of its steps is one evaluation, x1 and f1 its best point so far and
    x2 and f2 its last trial until the end game); step()
    makes one iteration and returns whether the search goes on (once it has ended it evaluates
    nothing and returns False). lower, upper, x1, f1, x2, f2 (golden section's inner points; for
    the interpolating method the best point so far and the second best), evaluations, iterations
    and ended tell where it stands; result() is a MinimizeResult (ending "in_progress" until the
    end; its fun is None where x was not evaluated, since result() calls nothing). Where fun
    raises, the exception goes on and the search is as it was before that step (but for a raise
    at the ends of a stuck bracket, which follow the iteration that left it stuck: that
    iteration stays made): stepping on evaluates the point that raised again. Stepped to the
    end, it evaluates the points of minimize_scalar, and gives its result but for fun.

    One step at a time: step() called while a step is under way, by fun itself or by another
    thread while fun lets it run, raises RuntimeError and changes nothing. Where fun lets that
    error go on, it is fun's exception like any other: the step under way raises it, the
    search as it was before that step. The fields and result() may be read at any time, from
    fun too: they show the search as of its last complete step.
    """

    __slots__ = ("_fun", "_args", "_search")

    def __init__(self, fun, bounds, args=(), method="golden_section", xatol=2e-8, xrtol=0.0,
                 maxfev=None, lipschitz=None, reliability=None):
        a, b = _bounds(bounds)
        options = _options(method, xatol, xrtol, maxfev, lipschitz, reliability)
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

    AskTell(bounds, method=..., xatol=..., xrtol=..., maxfev=..., lipschitz=...,
    reliability=...) (the global method's trials kept in room of its own). ask() gives the point
    whose value is needed
    next (the same until told; NaN once ended); tell(value) gives its value and returns True.
    Told out of turn (before ask(), a second time for one ask(), or after the end) it returns
    False and changes nothing. A value that is not a real number raises TypeError. ended, and
    result() (ending "in_progress" until the end; fun is None where x was not told). For the
    same values it asks for the points of minimize_scalar and gives its result, bit for bit, but
    for fun.

    Turning a value into a float may run Python code (a NumPy scalar's own __float__), which
    may call this search again, or let another thread run that does: ask() or tell() called
    while a tell() is under way raises RuntimeError and changes nothing.
    """

    __slots__ = ("_search",)

    def __init__(self, bounds, method="golden_section", xatol=2e-8, xrtol=0.0, maxfev=None,
                 lipschitz=None, reliability=None):
        a, b = _bounds(bounds)
        self._search = _core.AskTell(a, b, *_options(method, xatol, xrtol, maxfev, lipschitz,
                                                     reliability))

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
                  maxfev=None, block_size=None, lipschitz=None, reliability=None):
    """Many searches at once, one for each element of lower and upper, over one vectorized
    objective, as SciPy's elementwise functions do it. Returns a MinimizeResult of arrays.

    lower, upper and each array in args are broadcast together (np.broadcast_arrays); each
    element is one problem, searched on [lower, upper] with the same options as
    minimize_scalar; every element of lower and upper must be finite (ValueError otherwise,
    before any call of fun). Each round calls fun(x, *args) once, for the problems still
    searching: x is a 1-d float64 array of their points and each of args is cut to the same
    problems (np.take with their indices, on the broadcast arrays flattened). fun must return
    an array of x's shape (ValueError otherwise) of real numbers (TypeError otherwise).
    The problems are searched in blocks of block_size (an int, at least 1; TypeError or
    ValueError otherwise; the last block smaller),
    one block after the other: each round calls fun for the problems of one block still
    searching. The default, None, is 65,536 problems: large enough for a call's own cost not
    to show, and small enough for a block's working state (some 200 bytes a problem) to stay
    near the cache; for the global method 1024, whose problems hold their trials (16 kB each).
    lipschitz and reliability are the global method's, as for minimize_scalar.
    Between rounds the library works with the GIL released, so other threads run meanwhile.

    Each problem's x, lower, upper, best_x, best_value, evaluations, nit and ending are the
    bits of minimize_scalar on that problem alone, and its fun is f(x) in the same way: one
    batch call more, after the search, for the problems whose x was not evaluated.
    The result holds arrays of the broadcast shape: x, fun, nfev, nit, success, status,
    lower, upper, best_x, best_value, evaluations, certified, certified_gap and ending (the
    names, as str).

    >>> import numpy as np, golden_min
    >>> r = golden_min.minimize_many(lambda x, c: (x - c) ** 2, 0.0, 1.0,
    ...                              args=(np.array([0.25, 0.5]),))
    >>> r.x.round(6), r.ending
    (array([0.25, 0.5 ]), array(['tolerance_reached', 'tolerance_reached'], dtype='<U18'))
    """
    options = _options(method, xatol, xrtol, maxfev, lipschitz, reliability)
    if block_size is None:
        block_size = 1024 if method == "global" else 65536
    arrays = np.broadcast_arrays(np.asarray(lower), np.asarray(upper),
                                 *(np.asarray(a) for a in _args(args)))
    shape = arrays[0].shape
    ends = []
    for name, end in (("lower", arrays[0]), ("upper", arrays[1])):
        if end.dtype.kind not in "fiu":
            raise TypeError(f"{name} must hold real numbers, not dtype {end.dtype}")
        # A copy of its own: the blocks after the first read their ends once the objective
        # has run, which may write into the caller's arrays.
        flat = np.array(end.ravel(), dtype=np.float64, copy=True)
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
        # While every problem of a block is still searching the cut is a slice, copied (as
        # np.take's would be) without gathering.
        count = indices.shape[0]
        first = int(indices[0])
        if int(indices[-1]) - first + 1 == count:
            cut = [a[first:first + count].copy() for a in flat_args]
        else:
            cut = [np.take(a, indices) for a in flat_args]
        return _batch_values(fun(points, *cut), points.shape[0])

    fields = _core.minimize_many(call, ends[0], ends[1], *options,
                                 _block_size(block_size, problems))
    status = fields["status"].reshape(shape)
    endings = np.asarray(ENDINGS)[status]
    successful = np.logical_or.reduce([status == ENDINGS.index(e) for e in _SUCCESSFUL])
    return MinimizeResult(
        x=fields["x"].reshape(shape), fun=fields["fun"].reshape(shape),
        nfev=fields["nfev"].reshape(shape), nit=fields["iterations"].reshape(shape),
        success=successful, status=status, lower=fields["lower"].reshape(shape),
        upper=fields["upper"].reshape(shape), best_x=fields["best_x"].reshape(shape),
        best_value=fields["best_value"].reshape(shape),
        evaluations=fields["evaluations"].reshape(shape),
        certified=fields["certified"].reshape(shape).astype(bool),
        certified_gap=fields["certified_gap"].reshape(shape), ending=endings)

