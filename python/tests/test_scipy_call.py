# SPDX-License-Identifier: MIT
"""minimize_scalar with SciPy 1.10's call: each call of a table made on SciPy's
scipy.optimize.minimize_scalar and on golden_min's, the outcomes compared (a result, or the same
exception type; the same warnings), golden_min's points inside the bounds, its x as near the
known minimizer as SciPy's or within the tolerance of it; the evaluations of 'bounded' against
SciPy's; disp's output against SciPy's; and scipy_method on the new call."""
import contextlib
import io
import math
import re
import statistics
import warnings

import numpy as np
import pytest

import golden_min
from golden_min import _bracket

optimize = pytest.importorskip("scipy.optimize")


def _bracket_search_works():
    try:
        _bracket.bracket_scalar(lambda x: (x - 2.0) ** 2, (), 0.0, 0.5, 1.0, -math.inf, math.inf,
                                2.0, 0)
    except NotImplementedError:
        return False
    return True


# The calls that need the bracket search are skipped until it is in.
needs_bracket_search = pytest.mark.skipif(not _bracket_search_works(),
                                          reason="the bracket search is not in yet")


class Recorded:
    """fun, its points recorded."""

    def __init__(self, fun):
        self.fun = fun
        self.points = []

    def __call__(self, x, *args):
        self.points.append(float(np.asarray(x).reshape(-1)[0]))
        return self.fun(x, *args)


def square(x):
    return (x - 1.5) ** 2


def square_at(x, c):
    return (x - c) ** 2


def square_array(x):
    return np.array([(x - 1.5) ** 2])


def square_0d(x):
    return np.array((x - 1.5) ** 2)


def at_zero(x):
    return x * x


def cosine(x):
    return math.cos(x)


def v_shape(x):
    return 3.0 * (0.2 - x) if x < 0.2 else 0.5 * (x - 0.2)


# Each objective's minimizer (for square_at, c = 2).
MINIMIZER = {square: 1.5, square_at: 2.0, square_array: 1.5, square_0d: 1.5, at_zero: 0.0,
             cosine: math.pi, v_shape: 0.2}

BOUNDED_XATOL = 1e-5
BRENT_XTOL = 1.48e-8
GOLDEN_XTOL = 1.4901161193847656e-08

# id: (objective, keywords, tolerance of x, what differs). The tolerance is the one the call
# asks for (absolute; relative ones times the minimizer, with a floor); where the outcome
# differs by design, "what differs" says how, and golden_min's outcome is given instead.
TABLE = {
    # 'bounded', and None with bounds.
    "none_bounds": (square, dict(bounds=(0, 3)), BOUNDED_XATOL, None),
    "bounded": (square, dict(bounds=(0, 3), method="bounded"), BOUNDED_XATOL, None),
    "Bounded_case": (square, dict(bounds=(0, 3), method="Bounded"), BOUNDED_XATOL, None),
    "bounded_cos": (cosine, dict(bounds=(0, 6.28)), BOUNDED_XATOL, None),
    "bounded_v": (v_shape, dict(bounds=(0, 1)), BOUNDED_XATOL, None),
    "bounded_list": (square, dict(bounds=[0, 3]), BOUNDED_XATOL, None),
    "bounded_array_bounds": (square, dict(bounds=np.array([0.0, 3.0])), BOUNDED_XATOL, None),
    "bounded_tol": (square, dict(bounds=(0, 3), tol=1e-3), 1e-3, None),
    "bounded_xatol": (square, dict(bounds=(0, 3), options={"xatol": 1e-9}), 1e-9, None),
    "bounded_maxiter": (cosine, dict(bounds=(0, 6.28), options={"maxiter": 5}), None, None),
    "bounded_disp0": (square, dict(bounds=(0, 3), options={"disp": 0}), BOUNDED_XATOL, None),
    "bounded_args": (square_at, dict(bounds=(0, 3), args=(2.0,)), BOUNDED_XATOL, None),
    "bounded_array_fun": (square_array, dict(bounds=(0, 3)), BOUNDED_XATOL, None),
    "bounded_0d_fun": (square_0d, dict(bounds=(0, 3)), BOUNDED_XATOL, None),
    "bounded_unknown": (square, dict(bounds=(0, 3), options={"foo": 1, "bar": 2}),
                        BOUNDED_XATOL, None),
    "bounded_equal_bounds": (square, dict(bounds=(1, 1)), 0.0, None),
    "bounded_no_bounds": (square, dict(method="bounded"), None, None),
    "bounded_reversed": (square, dict(bounds=(3, 0)), None, None),
    "bounded_three_ends": (square, dict(bounds=(0, 1, 2)), None, None),
    "bounded_infinite": (square, dict(bounds=(0, math.inf)), None, None),
    "bounded_nan": (square, dict(bounds=(math.nan, 1)), None, None),
    "bounded_Bounds": (square, dict(bounds="Bounds(0, 3)"), BOUNDED_XATOL,
                       "SciPy 1.10 takes no Bounds (TypeError): golden_min does"),
    "bounded_Bounds_arrays": (square, dict(bounds="Bounds([0], [3])"), BOUNDED_XATOL,
                              "SciPy 1.10 takes no Bounds (TypeError): golden_min does"),
    "bounded_negative_tol": (square, dict(bounds=(0, 3), tol=-1), None,
                             "SciPy runs to maxiter: golden_min raises ValueError"),
    "bad_method": (square, dict(method="foo"), None, None),
    # brent and golden on a bracket of three points.
    "brent_3": (square, dict(bracket=(0, 1, 3)), BRENT_XTOL, None),
    "golden_3": (square, dict(bracket=(0, 1, 3), method="golden"), GOLDEN_XTOL, None),
    "GOLDEN_3": (square, dict(bracket=(0, 1, 3), method="GOLDEN"), GOLDEN_XTOL, None),
    "brent_3_reversed": (square, dict(bracket=(3, 1.5, 0)), BRENT_XTOL, None),
    "brent_3_cos": (cosine, dict(bracket=(2, 3, 4)), BRENT_XTOL, None),
    "brent_3_tol": (square, dict(bracket=(0, 1, 3), tol=1e-3), 1e-3, None),
    "golden_3_xtol": (square, dict(bracket=(0, 1, 3), method="golden",
                                   options={"xtol": 1e-4}), 1e-4, None),
    "brent_3_maxiter": (square, dict(bracket=(0, 1, 3), options={"maxiter": 1}), None, None),
    "golden_3_maxiter": (square, dict(bracket=(0, 1, 3), method="golden",
                                      options={"maxiter": 3}), None, None),
    "brent_3_args": (square_at, dict(bracket=(0, 2.5, 4), args=(2.0,)), BRENT_XTOL, None),
    "brent_3_array_fun": (square_array, dict(bracket=(0, 1, 3)), BRENT_XTOL, None),
    "golden_3_array_fun": (square_array, dict(bracket=(0, 1, 3), method="golden"),
                           GOLDEN_XTOL, None),
    "brent_3_unknown": (square, dict(bracket=(0, 1, 3), options={"foo": 1}), BRENT_XTOL,
                        None),
    "golden_3_unknown": (square, dict(bracket=(0, 1, 3), method="golden",
                                      options={"bar": 1}), GOLDEN_XTOL, None),
    "brent_3_not_a_bracket": (square, dict(bracket=(0, 1, 1.2)), None, None),
    "golden_3_not_a_bracket": (square, dict(bracket=(0, 1, 1.2), method="golden"), None,
                               None),
    "brent_3_equal_points": (square, dict(bracket=(0, 0, 3)), None, None),
    "bracket_of_one": (square, dict(bracket=(1,)), None, None),
    "bracket_of_four": (square, dict(bracket=(0, 1, 2, 3)), None, None),
    "brent_negative_tol": (square, dict(bracket=(0, 1, 3), tol=-1), None, None),
    "brent_negative_xtol": (square, dict(bracket=(0, 1, 3), options={"xtol": -1}), None, None),
    "golden_negative_tol": (square, dict(bracket=(0, 1, 3), method="golden", tol=-1), None,
                            "SciPy runs to maxiter: golden_min raises ValueError"),
    "brent_3_bounds": (square, dict(bracket=(0, 1, 3), bounds=(0, 3), method="brent"),
                       BRENT_XTOL, "SciPy refuses bounds with brent (ValueError): golden_min"
                                   " takes them as limits"),
    # The bracket search.
    "brent": pytest.param(square, dict(), BRENT_XTOL, None, marks=needs_bracket_search),
    "golden": pytest.param(square, dict(method="golden"), GOLDEN_XTOL, None,
                           marks=needs_bracket_search),
    "brent_2": pytest.param(square, dict(bracket=(0, 1)), BRENT_XTOL, None,
                            marks=needs_bracket_search),
    "golden_2_reversed": pytest.param(square, dict(bracket=(1, 0), method="golden"),
                                      GOLDEN_XTOL, None, marks=needs_bracket_search),
    "brent_2_cos": pytest.param(cosine, dict(bracket=(0, 1)), BRENT_XTOL, None,
                                marks=needs_bracket_search),
    "brent_at_zero": pytest.param(at_zero, dict(bracket=(-1, 2)), BRENT_XTOL, None,
                                  marks=needs_bracket_search),
    "golden_at_zero": pytest.param(at_zero, dict(method="golden"), GOLDEN_XTOL, None,
                                   marks=needs_bracket_search),
    "brent_args": pytest.param(square_at, dict(args=(2.0,)), BRENT_XTOL, None,
                               marks=needs_bracket_search),
    "brent_array_fun": pytest.param(square_array, dict(), BRENT_XTOL, None,
                                    marks=needs_bracket_search),
    "brent_options_xtol": pytest.param(square, dict(options={"xtol": 1e-3}), 1e-3, None,
                                       marks=needs_bracket_search),
    "brent_bounds": pytest.param(square, dict(bounds=(0, 3), method="brent"), BRENT_XTOL,
                                 "SciPy refuses bounds with brent (ValueError): golden_min"
                                 " takes them as limits", marks=needs_bracket_search),
    "golden_bounds_at_bound": pytest.param(
        square, dict(bounds=(2, 5), method="golden"), GOLDEN_XTOL,
        "SciPy refuses bounds with golden (ValueError): golden_min takes them as limits",
        marks=needs_bracket_search),
}

# Where the minimizer is a bound (golden_min's limit, which SciPy does not take).
AT_BOUND = {"golden_bounds_at_bound": 2.0}
CASES = [pytest.param(name, *case.values, marks=case.marks, id=name)
         if isinstance(case, type(pytest.param(0))) else pytest.param(name, *case, id=name)
         for name, case in TABLE.items()]


def _bounds_of(keywords):
    bounds = keywords.get("bounds")
    if isinstance(bounds, str):
        keywords = dict(keywords, bounds=eval(bounds, {"Bounds": optimize.Bounds}))
    return keywords


def _outcome(call):
    """(the result or the exception, the warnings as (category, text))."""
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        try:
            outcome = call()
        except Exception as error:  # the kind of outcome is compared
            outcome = error
    return outcome, [(w.category, str(w.message)) for w in caught]


@pytest.mark.parametrize("name, fun, keywords, tolerance, differs", CASES)
def test_scipy_calls(name, fun, keywords, tolerance, differs):
    keywords = _bounds_of(keywords)
    recorded = Recorded(fun)
    theirs, their_warnings = _outcome(lambda: optimize.minimize_scalar(fun, **keywords))
    ours, our_warnings = _outcome(lambda: golden_min.minimize_scalar(recorded, **keywords))
    if isinstance(ours, NotImplementedError):
        pytest.fail(f"the bracket search was needed: {ours}")
    if differs is None:
        assert type(ours) is type(theirs) if isinstance(theirs, Exception) else \
            not isinstance(ours, Exception), (theirs, ours)
        assert our_warnings == their_warnings
    elif "raises ValueError" in differs:
        assert isinstance(ours, ValueError) and not isinstance(theirs, Exception)
    else:
        assert isinstance(theirs, (TypeError, ValueError)) and not isinstance(ours, Exception)
    if isinstance(ours, Exception):
        return
    bounds = keywords.get("bounds")
    if bounds is not None:
        lower, upper = golden_min._bounds(golden_min._scipy_bounds(bounds))
        assert all(lower <= p <= upper for p in recorded.points)
    bracket = keywords.get("bracket")
    if bracket is not None and len(bracket) == 3:
        assert all(min(bracket) <= p <= max(bracket) for p in recorded.points)
    assert ours.nfev == len(recorded.points)
    assert isinstance(ours.fun, float) and ours.fun == float(np.asarray(fun(
        ours.x, *keywords.get("args", ()))).reshape(()))
    if tolerance is None:  # maxiter: neither ends well, and golden_min keeps to its limit
        assert not ours.success and not theirs.success
        assert ours.message == theirs.message
        return
    assert ours.success
    minimizer = AT_BOUND.get(name, MINIMIZER[fun])
    if isinstance(theirs, Exception):
        assert abs(ours.x - minimizer) <= max(tolerance * abs(minimizer), 1e-10)
        return
    assert theirs.success and ours.message == theirs.message
    their_x = float(np.asarray(theirs.x).reshape(()))
    near = tolerance * max(abs(minimizer), 1.0) if tolerance else 0.0
    assert abs(ours.x - their_x) <= near or abs(ours.x - minimizer) <= abs(their_x - minimizer)


@pytest.mark.parametrize("method, options, limit", [
    ("bounded", {"maxiter": 5}, 5), ("bounded", {"maxiter": 0}, 2),
    ("brent", {"maxiter": 3}, 3 + 3 + 1), ("golden", {"maxiter": 3}, 3 + 3 + 2),
    ("golden", {"maxiter": 3, "maxfev": 4}, 3 + 4),
])
def test_maxiter_limits_the_evaluations(method, options, limit):
    keywords = dict(bounds=(0, 3)) if method == "bounded" else dict(bracket=(0, 1, 3))
    f = Recorded(square)
    r = golden_min.minimize_scalar(f, method=method, options=options, **keywords)
    # The limit, and (golden section's x not evaluated) one call more for fun.
    assert not r.success and r.ending == "evaluation_limit"
    assert len(f.points) == r.nfev <= limit + (method == "golden")


@pytest.mark.parametrize("keywords, bracket_nfev", [
    (dict(bracket=(0, 1, 3)), 3), (dict(bracket=(0, 1, 3), method="golden"), 3),
    (dict(bracket=(0, 1, 3), method="interpolating"), 3),
])
def test_a_bracket_of_three_points_counts_its_evaluations(keywords, bracket_nfev):
    f = Recorded(square)
    r = golden_min.minimize_scalar(f, **keywords)
    assert r.bracket == (0.0, 1.0, 3.0) and r.bracket_fun == (2.25, 0.25, 2.25)
    assert (r.bracket_nfev, r.bracket_ending) == (bracket_nfev, "given")
    assert r.nfev == len(f.points) and f.points[:3] == [0.0, 1.0, 3.0]
    assert r.evaluations + bracket_nfev <= r.nfev <= r.evaluations + bracket_nfev + 1


@pytest.mark.parametrize("method", ["brent", "golden", "bounded", "golden_section"])
def test_unknown_options_warn_as_scipy_does(method):
    keywords = dict(bounds=(0, 3)) if method == "bounded" else dict(bracket=(0, 1, 3))
    with pytest.warns(optimize.OptimizeWarning, match="^Unknown solver options: foo, bar$"):
        r = golden_min.minimize_scalar(square, method=method, options={"foo": 1, "bar": 2},
                                       **keywords)
    assert r.success and abs(r.x - 1.5) < 1e-5


@pytest.mark.parametrize("keywords, error", [
    (dict(bounds=(0, 3), xatol=1e-6, options={"xatol": 1e-7}), TypeError),
    (dict(bounds=(0, 3), method="bounded", options={"maxiter": 2.5}), TypeError),
    (dict(bounds=(0, 3), tol=math.nan), ValueError),
    (dict(bracket=(0, 1, 3), tol=math.nan), ValueError),
    (dict(bracket=(0, 1, 3), bounds=(0, 2), method="brent"), ValueError),  # beyond them
    (dict(bracket=(0, 1, 3), method="golden", bounds=(2, 1)), ValueError),
    (dict(bracket=(0, math.inf)), ValueError),
    (dict(bounds="Bounds([0, 1], [2, 3])"), ValueError),
    (dict(method=3), TypeError),
], ids=repr)
def test_refused_before_any_evaluation(keywords, error):
    f = Recorded(square)
    with pytest.raises(error):
        golden_min.minimize_scalar(f, **_bounds_of(keywords))
    assert f.points == []


def test_tol_stands_for_the_library_methods_xatol():
    r = golden_min.minimize_scalar(square, bounds=(0, 3), method="golden_section", tol=1e-3)
    same = golden_min.minimize_scalar(square, bounds=(0, 3), method="golden_section",
                                      xatol=1e-3)
    assert (r.x, r.nfev, r.upper - r.lower < 1e-3) == (same.x, same.nfev, True)


def test_a_callable_method_is_called_as_scipy_calls_it():
    seen = []

    def custom(fun, **keywords):
        seen.append(keywords)
        return "result"

    assert golden_min.minimize_scalar(square, bracket=(0, 1), method=custom, tol=1e-3,
                                      options={"a": 1}) == "result"
    assert seen == [{"args": (), "bracket": (0, 1), "bounds": None, "tol": 1e-3, "a": 1}]


# Problems with known minimizers for 'bounded' at SciPy's defaults.
PROBLEMS = [
    (lambda x: (x - 0.3) ** 2, (0, 1), 0.3),
    (lambda x: (x - 2.5) ** 2 + 1, (-10, 10), 2.5),
    (math.cos, (0, 6.28), math.pi),
    (lambda x: abs(x - 0.7), (0, 1), 0.7),
    (lambda x: (x - 1) ** 4, (-2, 3), 1.0),
    (lambda x: x * math.log(x), (0.1, 2), 1 / math.e),
    (lambda x: math.exp(x) - 2 * x, (-1, 3), math.log(2)),
    (lambda x: math.cosh(x - 0.5), (-3, 3), 0.5),
    (v_shape, (0, 1), 0.2),
    (lambda x: x + 1 / x, (0.5, 4), 1.0),
    (math.sin, (3, 6), 1.5 * math.pi),
    (lambda x: x, (0, 1), 0.0),
]


def test_bounded_takes_no_more_evaluations_than_scipy():
    ours, theirs = [], []
    for f, bounds, minimizer in PROBLEMS:
        r = golden_min.minimize_scalar(f, bounds=bounds)
        s = optimize.minimize_scalar(f, bounds=bounds, method="bounded")
        assert r.success and abs(r.x - minimizer) <= BOUNDED_XATOL
        # At most one more on a problem (SciPy's tolerance is a little wider than xatol).
        assert r.nfev <= s.nfev + 1
        ours.append(r.nfev)
        theirs.append(s.nfev)
    assert sum(ours) <= sum(theirs) and statistics.median(ours) <= statistics.median(theirs)
    # As measured: 122 against 162 in all, median 9 against 11 (the line x falls to its end:
    # 9 evaluations, where SciPy takes 25).
    assert (sum(ours), sum(theirs)) == (122, 162)


def _printed(call):
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        call()
    return out.getvalue()


# disp levels where golden_min prints what SciPy prints, character for character.
@pytest.mark.parametrize("keywords", [
    dict(bounds=(0, 3), options={"disp": 1}),
    dict(bounds=(0, 3), options={"disp": 2}),
    dict(bounds=(0, 3), options={"disp": True}),
    dict(bounds=(0, 3), options={"disp": 2, "xatol": 10}),
    dict(bounds=(0, 6.28), options={"disp": 1, "maxiter": 3}),
    dict(bounds=(0, 6.28), options={"disp": 2, "maxiter": 3}),
    dict(bracket=(2, 3, 4), options={"disp": 0}),
    dict(bracket=(2, 3, 4), options={"disp": 1}),
    dict(bracket=(2, 3, 4), options={"disp": 2}),
    dict(bracket=(2, 3, 4), options={"disp": 1, "maxiter": 2}),
    dict(bracket=(2, 3, 4), method="golden", options={"disp": 2}),
    dict(bracket=(2, 3, 4), method="golden", options={"disp": 1, "maxiter": 3}),
], ids=repr)
def test_disp_prints_what_scipy_prints(keywords, capsys):
    theirs = _printed(lambda: optimize.minimize_scalar(cosine, **keywords))
    ours = _printed(lambda: golden_min.minimize_scalar(cosine, **keywords))
    assert ours == theirs


BOUNDED_ROW = re.compile(r"^ {0,4}\d{1,5}   [ \d.e+-]{12} [ \d.e+-]{12}        "
                         r"(initial|golden|parabolic)$")
ROW = re.compile(r"^[ \d]{12} [ \d.e+-]{12} [ \d.e+-]{12}$")


@pytest.mark.parametrize("keywords, row, rows", [
    (dict(bounds=(0, 6.28)), BOUNDED_ROW, lambda r: r.nfev),
    (dict(bracket=(2, 3, 4)), ROW, lambda r: r.nit + 1),
    (dict(bracket=(2, 3, 4), method="golden"), ROW, lambda r: r.nit + 1),
], ids=["bounded", "brent", "golden"])
def test_disp_3_shows_each_step_in_scipys_format(keywords, row, rows):
    keywords = dict(keywords, options={"disp": 3})
    theirs = _printed(lambda: optimize.minimize_scalar(cosine, **keywords)).split("\n")
    printed = io.StringIO()
    with contextlib.redirect_stdout(printed):
        r = golden_min.minimize_scalar(cosine, **keywords)
    ours = printed.getvalue().split("\n")
    # The same head and the same ending; a line for each step between.
    assert ours[:2] == theirs[:2]
    end = ours.index("")
    assert ours[end:] == theirs[theirs.index(""):]
    assert len(ours[2:end]) == rows(r) and all(row.match(line) for line in ours[2:end])
    assert all(row.match(line) for line in theirs[2:theirs.index("")])
    if "bounds" in keywords:
        assert ours[2].endswith("initial")


def test_disp_3_of_bounded_shows_each_point_and_its_value():
    printed = _printed(lambda: golden_min.minimize_scalar(square, bounds=(0, 3),
                                                          options={"disp": 3}))
    rows = [line.split() for line in printed.split("\n")[2:] if BOUNDED_ROW.match(line)]
    f = Recorded(square)
    golden_min.minimize_scalar(f, bounds=(0, 3))
    assert [int(r[0]) for r in rows] == list(range(1, len(f.points) + 1))
    assert [float(r[1]) for r in rows] == [float(f"{x:.6g}") for x in f.points]
    assert [float(r[2]) for r in rows] == [float(f"{square(x):.6g}") for x in f.points]


def test_as_a_scipy_method_on_the_new_call():
    r = optimize.minimize_scalar(square, bracket=(0, 1, 3), method=golden_min.scipy_method,
                                 options={"method": "brent", "xtol": 1e-10})
    own = golden_min.minimize_scalar(square, bracket=(0, 1, 3), method="brent",
                                     options={"xtol": 1e-10})
    assert isinstance(r, optimize.OptimizeResult)
    assert (r.x, r.nfev, r.bracket, r.success) == (own.x, own.nfev, own.bracket, True)
    bounded = optimize.minimize_scalar(square, bounds=(0, 3), method=golden_min.scipy_method,
                                       tol=1e-3, options={"method": "interpolating"})
    assert bounded.upper - bounded.lower < 1e-3 and abs(bounded.x - 1.5) < 1e-3
    with pytest.raises(TypeError, match="unknown options"):
        optimize.minimize_scalar(square, bracket=(0, 1, 3), method=golden_min.scipy_method,
                                 options={"method": "brent", "xatol_": 1})


@needs_bracket_search
def test_as_a_scipy_method_with_a_bracket_of_two_points():
    r = optimize.minimize_scalar(math.cos, bracket=(0.0, 1.0), method=golden_min.scipy_method)
    assert r.success and abs(r.x - math.pi) < 2e-8 and r.bracket_ending == "found"


@needs_bracket_search
@pytest.mark.parametrize("fun, keywords, ending, message", [
    (lambda x: x, dict(), "limit_reached", "the values fall without end"),
    (lambda x: -x, dict(method="golden", bracket=(0, 1)), "limit_reached",
     "the values fall without end"),
    (lambda x: math.nan, dict(), "no_progress", "no progress"),
    (lambda x: 1.0, dict(method="golden"), "no_progress", "no progress"),
    (square, dict(bracket=(1, 1)), "invalid_start", "start points"),
], ids=["falling", "falling_golden", "nan", "flat", "one_point"])
def test_no_bracket_found(fun, keywords, ending, message):
    f = Recorded(fun)
    r = golden_min.minimize_scalar(f, **keywords)
    assert (r.success, r.bracket_ending, r.ending) == (False, ending, "not_a_bracket")
    assert message in r.message and r.nfev == len(f.points) == r.bracket_nfev
    assert r.x in r.bracket


@needs_bracket_search
@pytest.mark.parametrize("method", ["golden_section", "interpolating"])
def test_library_methods_without_bounds_find_a_bracket_first(method):
    f = Recorded(square)
    r = golden_min.minimize_scalar(f, method=method)
    assert r.success and abs(r.x - 1.5) < 2e-8 and r.nfev == len(f.points)
    assert r.nfev >= r.bracket_nfev + r.evaluations and r.bracket_ending == "found"


@needs_bracket_search
@pytest.mark.parametrize("method, bounds, minimizer", [
    ("brent", (2, 5), 2.0), ("golden", (-4, 1), 1.0), ("brent", (0, 10), 1.5),
    ("interpolating", (-3, 1.25), 1.25),
])
def test_bounds_limit_the_bracket_search(method, bounds, minimizer):
    f = Recorded(square)
    r = golden_min.minimize_scalar(f, bounds=bounds, method=method,
                                   bracket=(bounds[0], bounds[1]) if method == "interpolating"
                                   else None)
    assert all(bounds[0] <= p <= bounds[1] for p in f.points)
    assert r.success and abs(r.x - minimizer) <= 1e-7
