# SPDX-License-Identifier: MIT
"""minimize_scalar and scipy_method: known minimizers and counts, fun = f(x) and what it costs,
the values an objective may return, and the options and bounds that are refused."""
import math
import re
import struct

import numpy as np
import pytest

import golden_min


class Counted:
    """An objective that records its points."""

    def __init__(self, f):
        self.f = f
        self.points = []

    def __call__(self, x, *args):
        self.points.append(x)
        return self.f(x, *args)


def test_cosine_finds_pi_in_43_evaluations_and_one_more_for_fun():
    f = Counted(math.cos)
    r = golden_min.minimize_scalar(f, bounds=(0.0, 6.28), method="golden_section")
    assert abs(r.x - math.pi) < 2e-8
    assert (r.evaluations, r.nit, r.ending, r.success, r.status) == (43, 41, "tolerance_reached", True, 0)
    # x, the midpoint of the final bracket, was not evaluated: one call more, at x, counted.
    assert r.nfev == 44 == len(f.points) and f.points[-1] == r.x
    assert r.fun == math.cos(r.x)
    assert r.lower <= r.best_x <= r.upper and r.best_value == math.cos(r.best_x)


def test_fun_at_an_evaluated_x_costs_no_call():
    # Stuck between neighbouring doubles near 1e9: x is the better end, evaluated afresh.
    f = Counted(math.cos)
    r = golden_min.minimize_scalar(f, bounds=(1e9, 1000000010.0), method="golden_section")
    assert r.ending == "resolution_limit" and r.success
    assert r.nfev == r.evaluations == len(f.points) == 48
    assert r.x in f.points and r.fun == math.cos(r.x)


def test_fun_at_minus_zero_is_f_there_not_at_plus_zero():
    # On [-0, -0] the points a + r (b - a) are +0, and x, the midpoint, is -0: f tells them
    # apart, so fun takes the one call more.
    f = Counted(lambda x: math.copysign(1.0, x))
    r = golden_min.minimize_scalar(f, bounds=(-0.0, -0.0), method="golden_section")
    assert math.copysign(1.0, r.x) == -1.0 and r.evaluations == 2
    assert (r.fun, r.nfev) == (-1.0, 3) and math.copysign(1.0, f.points[-1]) == -1.0


@pytest.mark.parametrize("method, evaluations, x", [("golden_section", 10, -0.0),
                                                   ("interpolating", 1, 0.0)])
def test_nfev_on_a_zero_width_bracket(method, evaluations, x):
    # [-0, +0] at xatol=0 cannot narrow. Golden section's points are +0 until it finds the
    # bracket stuck and evaluates both ends afresh: x is -0, the better, its 9th evaluation.
    # The interpolating method evaluates +0 once, and x is that point. x was evaluated either
    # way: fun costs no call, and nfev is the search's own count.
    def sign(x):
        return np.copysign(1.0, x)

    f = Counted(sign)
    r = golden_min.minimize_scalar(f, bounds=(-0.0, 0.0), xatol=0.0, method=method)
    many = golden_min.minimize_many(sign, -0.0, 0.0, xatol=0.0, method=method)
    for result in (r, many):
        assert (result.ending, result.evaluations, result.nfev) == (
            "resolution_limit", evaluations, evaluations)
        assert struct.pack("<d", result.x) == struct.pack("<d", x) and result.fun == sign(x)
    assert len(f.points) == evaluations


@pytest.mark.parametrize("w, evaluations", [(1e15, 114), (1e20, 138), (1e100, 525)])
def test_wide_intervals_around_zero(w, evaluations):
    r = golden_min.minimize_scalar(lambda x: abs(x - 0.3), bounds=(-w, w), method="golden_section")
    assert abs(r.x - 0.3) < 2e-8 and r.evaluations == evaluations


def test_args_are_passed_after_x():
    r = golden_min.minimize_scalar(lambda x, c, k: k * (x - c) ** 2, bounds=(0.0, 1.0),
                                   args=(0.25, 3.0), method="golden_section")
    assert abs(r.x - 0.25) < 2e-8
    # A single argument that is not a tuple counts as one.
    assert abs(golden_min.minimize_scalar(lambda x, c: (x - c) ** 2, bounds=(0, 1), args=0.5,
                                      method="golden_section").x - 0.5) < 2e-8


@pytest.mark.parametrize("options, ending, check", [
    ({"maxfev": 20}, "evaluation_limit", lambda r: r.evaluations <= 20 and not r.success),
    ({"xatol": 0.0}, "resolution_limit", lambda r: r.upper - r.lower <= 4 * math.ulp(r.upper)),
    ({"xatol": 1e-3}, "tolerance_reached", lambda r: r.upper - r.lower < 1e-3),
    ({"xatol": 0.0, "xrtol": 1e-6}, "tolerance_reached", lambda r: r.upper - r.lower < 1e-6 * r.lower),
])
def test_options(options, ending, check):
    r = golden_min.minimize_scalar(lambda x: (x - 0.7) ** 2, bounds=(0.5, 1.0), method="golden_section",
                                   **options)
    assert r.ending == ending and check(r)


# What each ending means, in words; the ending's number is its place in ENDINGS.
MESSAGES = {
    "tolerance_reached": "narrower than the tolerance",
    "resolution_limit": "cannot narrow further: its ends a few units in the last place apart",
    "evaluation_limit": "maxfev",
    "not_a_bracket": "the lower one is above the upper one",
    "nothing_found": "no value was a number below +infinity",
    "flat_values": "the values stopped telling points apart over the final bracket; where they"
                   " overflowed or underflowed to equal values, the minimizer may lie outside it",
}
STATUS = {"tolerance_reached": 0, "resolution_limit": 1, "evaluation_limit": 2,
          "not_a_bracket": 3, "in_progress": 5, "nothing_found": 7, "flat_values": 8}


@pytest.mark.parametrize("f, bounds, options, ending, success", [
    (math.cos, (0.0, 6.28), {}, "tolerance_reached", True),
    (math.cos, (0.0, 6.28), {"method": "interpolating"}, "tolerance_reached", True),
    (math.cos, (1e9, 1000000010.0), {}, "resolution_limit", True),
    (math.cos, (1e9, 1000000010.0), {"method": "interpolating"}, "resolution_limit", True),
    (math.cos, (0.0, 6.28), {"maxfev": 10}, "evaluation_limit", False),
    (math.cos, (5.0, 1.0), {"method": "interpolating"}, "not_a_bracket", False),
    (lambda x: math.nan, (0.0, 1.0), {}, "nothing_found", False),
    (lambda x: math.inf, (0.0, 1.0), {}, "nothing_found", False),
    (lambda x: math.nan if x < 0.5 else math.inf, (0.0, 1.0), {"method": "interpolating"},
     "nothing_found", False),
    (lambda x: 1.0, (0.0, 1.0), {"method": "interpolating"}, "flat_values", True),
    # Values that underflowed to 0: flat, whatever the minimizer (1, here).
    (lambda x: math.exp(-1000.0 - x), (0.0, 1.0), {"method": "interpolating"}, "flat_values",
     True),
], ids=lambda v: v if isinstance(v, str) else None)
def test_endings(f, bounds, options, ending, success):
    r = golden_min.minimize_scalar(f, bounds=bounds, **{"method": "golden_section", **options})
    many = golden_min.minimize_many(lambda x: np.array([f(p) for p in x]), *bounds, **options)
    for result in (r, many):
        assert (result.ending, result.status, result.success) == (ending, STATUS[ending], success)
        assert golden_min.ENDINGS[result.status] == ending
    assert MESSAGES[ending] in r.message


def test_the_search_in_progress():
    for search in (golden_min.Search(math.cos, (0.0, 6.28)), golden_min.AskTell((0.0, 6.28))):
        r = search.result()
        assert (r.ending, r.status, r.success, r.message) == (
            "in_progress", STATUS["in_progress"], False, "the search has not ended")


def test_every_ending_is_told_in_words_and_numbered_in_the_documentation():
    documents = [" ".join(doc.split())
                 for doc in (golden_min.__doc__, golden_min.MinimizeResult.__doc__)]
    for status, ending in enumerate(golden_min.ENDINGS):
        assert golden_min._MESSAGES[ending]
        assert all(f"{status} {ending}" in d for d in documents), ending
    assert len(golden_min.ENDINGS) == 10


def test_reversed_ends_are_no_bracket():
    r = golden_min.minimize_scalar(math.cos, bounds=(5.0, 1.0), method="golden_section")
    assert (r.ending, r.success, r.evaluations, r.nit, r.x) == ("not_a_bracket", False, 2, 0, 3.0)


@pytest.mark.parametrize("value", [-0.5, -1, np.float64(-0.5), np.float32(-0.5), np.int64(-1),
                                   np.uint8(0), np.array(-0.5), np.array(-1, dtype=np.int32)],
                         ids=repr)
def test_values_that_are_numbers(value):
    r = golden_min.minimize_scalar(lambda x: value, bounds=(0.0, 1.0), method="golden_section")
    assert r.best_value == float(value)


@pytest.mark.parametrize("value, shown", [
    ("abc", "'abc' (str)"), (None, "None (NoneType)"), (True, "True (bool)"),
    (np.bool_(False), "False (numpy.bool_)"), (1 + 2j, "(1+2j) (complex)"),
    (np.array([1.0]), "array([1.]) (numpy.ndarray)"), ([1.0], "[1.0] (list)"),
    (np.array("x"), "array('x', dtype='<U1') (numpy.ndarray)"),
], ids=repr)
def test_values_that_are_not_numbers(value, shown):
    with pytest.raises(TypeError, match=f"^objective returned {re.escape(shown)}, not a number$"):
        golden_min.minimize_scalar(lambda x: value, bounds=(0.0, 1.0), method="golden_section")


def test_an_int_beyond_the_doubles_is_an_overflow():
    with pytest.raises(OverflowError):
        golden_min.minimize_scalar(lambda x: 10 ** 400, bounds=(0.0, 1.0), method="golden_section")


@pytest.mark.parametrize("options, message", [
    ({"xatol": -1e-9}, "xatol must be 0 or more"),
    ({"xatol": math.nan}, "xatol must be 0 or more"),
    ({"xrtol": -1.0}, "xrtol must be 0 or more"),
    ({"xrtol": math.nan}, "xrtol must be 0 or more"),
    ({"maxfev": 1}, "maxfev must be None or from 2"),
    ({"maxfev": 0}, "maxfev must be None or from 2"),
    ({"maxfev": -5}, "maxfev must be None or from 2"),
    ({"maxfev": 2**31}, "maxfev must be None or from 2"),
    ({"xatol": 10 ** 400}, "xatol must be a real number that a float can hold"),
    ({"xrtol": -10 ** 400}, "xrtol must be a real number that a float can hold"),
    ({"method": "brent"}, "unknown method 'brent'"),
    ({"method": "newton"}, "unknown method 'newton'"),
    ({"method": "Golden_Section"}, "unknown method 'Golden_Section'"),
])
def test_invalid_options(options, message):
    f = Counted(math.cos)
    calls = [lambda: golden_min.Search(f, (0.0, 1.0), **options),
             lambda: golden_min.AskTell((0.0, 1.0), **options),
             lambda: golden_min.minimize_many(np.cos, 0.0, 1.0, **options)]
    # minimize_scalar takes SciPy's method names too (test_scipy_call.py).
    if options.get("method") != "brent":
        calls.append(lambda: golden_min.minimize_scalar(
            f, bounds=(0.0, 1.0), **{"method": "golden_section", **options}))
    for call in calls:
        with pytest.raises(ValueError, match=message):
            call()
    assert f.points == []


@pytest.mark.parametrize("options", [{"xatol": "1e-8"}, {"maxfev": 10.0}, {"maxfev": True},
                                     {"method": 1}, {"xatol": True}, {"xrtol": False}])
def test_options_of_the_wrong_type(options):
    with pytest.raises(TypeError):
        golden_min.minimize_scalar(math.cos, bounds=(0.0, 1.0),
                                   **{"method": "golden_section", **options})


@pytest.mark.parametrize("bounds", [(0.0,), (0.0, 1.0, 2.0), 5.0, None, ("0", "1"), (0.0, None),
                                    (True, 1.0), (0.0, 1j),
                                    pytest.param((0, 10 ** 400), id="(0, 10 ** 400)")], ids=repr)
def test_bounds_that_are_not_two_numbers(bounds):
    calls = [lambda: golden_min.Search(math.cos, bounds), lambda: golden_min.AskTell(bounds)]
    # minimize_scalar's bounds=None is no bounds: a bracket search (test_scipy_call.py).
    if bounds is not None:
        calls.append(lambda: golden_min.minimize_scalar(math.cos, bounds=bounds,
                                                        method="golden_section"))
    for call in calls:
        with pytest.raises(ValueError, match="bounds must be two real numbers"):
            call()


@pytest.mark.parametrize("bounds", [(0.0, math.inf), (-math.inf, 0.0), (math.nan, 1.0),
                                    (0.0, math.nan), (math.inf, math.inf), (-math.inf, math.inf),
                                    (np.float64("-inf"), np.float32(1.0)), (1.0, -math.inf)],
                         ids=repr)
def test_bounds_must_be_finite(bounds):
    f = Counted(math.cos)

    def batch(x):
        f.points.extend(x)
        return np.cos(x)

    a, b = bounds
    for call in (lambda: golden_min.minimize_scalar(f, bounds=bounds, method="golden_section"),
                 lambda: golden_min.scipy_method(f, bounds=bounds),
                 lambda: golden_min.Search(f, bounds, method="interpolating"),
                 lambda: golden_min.AskTell(bounds)):
        with pytest.raises(ValueError, match=r"^bounds must be finite numbers, not \("):
            call()
    # minimize_many, for one such problem among others, or broadcast over all.
    for lower, upper in ((a, b), ([0.0, a, 0.0], [1.0, b, 1.0]), ([[a], [0.0]], [b, 1.0])):
        with pytest.raises(ValueError, match="(lower|upper) must hold finite numbers, not"):
            golden_min.minimize_many(batch, lower, upper)
    assert f.points == []


def test_bounds_of_numpy_numbers_and_ints():
    plain = golden_min.minimize_scalar(math.cos, bounds=(0.0, 6.28), method="golden_section")
    assert golden_min.minimize_scalar(math.cos, bounds=np.array([0, 6.28]), method="golden_section").x == plain.x
    assert golden_min.minimize_scalar(math.cos, bounds=[np.int64(0), np.float64(6.28)],
                                      method="golden_section").x == plain.x


def test_result_is_a_dict_with_attributes():
    r = golden_min.minimize_scalar(math.cos, bounds=(0.0, 6.28), method="golden_section")
    assert r["x"] == r.x and set(r) >= {"x", "fun", "nfev", "nit", "success", "status", "message",
                                        "lower", "upper", "best_x", "best_value", "ending"}
    with pytest.raises(AttributeError):
        r.jac


def test_help_tells_what_it_does():
    doc = golden_min.minimize_scalar.__doc__
    for words in ("fun(x, *args)", "xatol", "maxfev", "golden_section", "interpolating",
                  "fun is f(x)", "ValueError", "KeyboardInterrupt"):
        assert words in doc


def test_as_a_scipy_method():
    from scipy.optimize import OptimizeResult, minimize_scalar

    r = minimize_scalar(math.cos, bounds=(0.0, 6.28), method=golden_min.scipy_method)
    assert isinstance(r, OptimizeResult)
    own = golden_min.minimize_scalar(math.cos, bounds=(0.0, 6.28), method="golden_section")
    assert (r.x, r.fun, r.nfev, r.nit, r.success, r.ending) == (own.x, own.fun, own.nfev, own.nit,
                                                               own.success, own.ending)
    # SciPy's tol is xatol; options reach the method; args too.
    tol = minimize_scalar(math.cos, bounds=(0.0, 6.28), method=golden_min.scipy_method, tol=1e-3)
    assert tol.upper - tol.lower < 1e-3 and tol.nit < own.nit
    limited = minimize_scalar(lambda x, c: (x - c) ** 2, bounds=(0, 1), args=(0.3,),
                              method=golden_min.scipy_method,
                              options={"maxfev": 10, "xrtol": 1e-9})
    assert limited.ending == "evaluation_limit" and limited.evaluations <= 10
    # A bracket instead of bounds: test_scipy_call.py.
    with pytest.raises(TypeError, match="unknown options"):
        minimize_scalar(math.cos, bounds=(0, 1), method=golden_min.scipy_method,
                        options={"maxiter": 5})


def test_the_examples_in_the_docstrings():
    import doctest

    assert doctest.testmod(golden_min).failed == 0
    assert doctest.testmod(golden_min._bracket).attempted > 0
    assert doctest.testmod(golden_min._bracket).failed == 0
