# SPDX-License-Identifier: MIT
"""The global method through minimize_scalar: the least of several minima, certified where a
Lipschitz constant is given, with the C++ library's bits; its options checked, and the
interfaces that do not run it refusing it."""
import math

import numpy as np
import pytest
from scipy.optimize import OptimizeWarning, brentq
from scipy.optimize import minimize_scalar as scipy_minimize_scalar

import golden_min


def sin_10_3(x):
    return math.sin(x) + math.sin(10 * x / 3)


def sin_2_3(x):
    return math.sin(x) + math.sin(2 * x / 3)


def never_called(x):
    raise AssertionError(f"evaluated at {x!r}")


# name: (objective, bounds, its derivative, a bracket of the global minimizer's root of it, a
# Lipschitz constant: at least the largest |f'| on the bounds, 1 + 10/3 and 1 + 2/3)
PROBLEMS = {
    "sin_10_3": (sin_10_3, (2.7, 7.5), lambda x: math.cos(x) + 10 / 3 * math.cos(10 * x / 3),
                 (5.0, 5.3), 4.8),
    "sin_2_3": (sin_2_3, (3.1, 20.4), lambda x: math.cos(x) + 2 / 3 * math.cos(2 * x / 3),
                (16.5, 17.5), 1.9),
}


def global_minimum(name):
    """(x*, f(x*)): the root of f' in the bracket, found by SciPy's brentq."""
    f, _, derivative, (lo, hi), _ = PROBLEMS[name]
    x = brentq(derivative, lo, hi, xtol=1e-15)
    return x, f(x)


def run(name, **options):
    f, bounds, *_ = PROBLEMS[name]
    return golden_min.minimize_scalar(f, bounds=bounds, method="global", options=options)


@pytest.mark.parametrize("with_lipschitz", [False, True])
@pytest.mark.parametrize("name", sorted(PROBLEMS))
def test_finds_the_global_minimum_and_certifies_it_with_a_lipschitz_constant(name,
                                                                            with_lipschitz):
    _, (a, b), _, _, lipschitz = PROBLEMS[name]
    x_star, f_star = global_minimum(name)
    r = run(name, lipschitz=lipschitz if with_lipschitz else None)
    assert r.success and r.ending == "tolerance_reached"
    assert abs(r.x - x_star) <= 1e-4 * (b - a)
    assert r.fun == r.best_value and abs(r.fun - f_star) <= 1e-12
    assert r.certified is with_lipschitz
    if with_lipschitz:
        # f_star is itself rounded: it may lie a unit in the last place above the least value.
        assert r.best_value - r.certified_gap <= f_star <= r.best_value + math.ulp(f_star)
        assert 0.0 < r.certified_gap < 0.1
    else:
        assert math.isnan(r.certified_gap)


def test_the_interpolating_method_stops_in_another_valley():
    # What makes sin_2_3 a test of the global method: a local search from the whole interval
    # ends near 5.36, well above the least value.
    f, bounds, *_ = PROBLEMS["sin_2_3"]
    r = golden_min.minimize_scalar(f, bounds=bounds, method="interpolating")
    assert abs(r.x - 5.3622) < 1e-3 and r.fun > global_minimum("sin_2_3")[1] + 0.5


# (name, options): (x, fun, nfev, ending, certified_gap or None for NaN). The C++ library's own
# bits for the same calls: golden_min::minimize with these options on the same objectives
# (std::sin, glibc's as math.sin is), printed once with %a.
LIBRARY_BITS = {
    ("sin_10_3", ()): ("0x1.4953ba1ca6ba2p+2", "-0x1.e64c24981c785p+0", 45,
                       "tolerance_reached", None),
    ("sin_10_3", (("lipschitz", 4.8),)): ("0x1.4953ba1c7a829p+2", "-0x1.e64c24981c786p+0", 40,
                                          "tolerance_reached", "0x1.7351015542181p-6"),
    ("sin_10_3", (("lipschitz", 4.8), ("maxfev", 20))): (
        "0x1.494875cc21efap+2", "-0x1.e64bf5459af6ep+0", 20, "evaluation_limit",
        "0x1.828e73e0094c1p-4"),
    ("sin_2_3", (("lipschitz", 1.9),)): ("0x1.10a08f13f4f31p+4", "-0x1.e7ed116054f57p+0", 41,
                                         "tolerance_reached", "0x1.d5f048986a501p-6"),
    ("sin_2_3", (("xatol", 1e-10),)): ("0x1.10a08f1357234p+4", "-0x1.e7ed116054f58p+0", 48,
                                       "flat_values", None),
    ("sin_2_3", (("xatol", 1e-10), ("reliability", 2.0))): (
        "0x1.10a08f12ebf76p+4", "-0x1.e7ed116054f58p+0", 37, "flat_values", None),
    ("sin_2_3", (("xatol", 0.0), ("xrtol", 1e-3))): (
        "0x1.109785e044121p+4", "-0x1.e7ecd8c41f6d2p+0", 42, "tolerance_reached", None),
}


def through_scipy(name, options):
    f, bounds, *_ = PROBLEMS[name]
    return scipy_minimize_scalar(f, bounds=bounds, method=golden_min.scipy_method,
                                 options={"method": "global", **options})


@pytest.mark.parametrize("call", [lambda name, options: run(name, **options), through_scipy],
                         ids=["minimize_scalar", "scipy_method"])
@pytest.mark.parametrize("name, options", sorted(LIBRARY_BITS))
def test_the_library_bits(name, options, call):
    x, fun, nfev, ending, gap = LIBRARY_BITS[name, options]
    r = call(name, dict(options))
    assert (r.x.hex(), r.fun.hex(), r.nfev, r.evaluations, r.ending) == (x, fun, nfev, nfev, ending)
    assert r.best_x == r.x and r.best_value == r.fun
    if gap is None:
        assert not r.certified and math.isnan(r.certified_gap)
    else:
        assert r.certified and r.certified_gap.hex() == gap


# Options that leave the defaults: the same search as none given.
@pytest.mark.parametrize("name, same, options", [
    ("sin_10_3", (), {"lipschitz": None, "reliability": None}),
    ("sin_10_3", (), {"lipschitz": 0, "reliability": 0.0}),
    ("sin_10_3", (), {"reliability": 3.5}),
    ("sin_10_3", (), {"lipschitz": np.float64(0.0), "reliability": np.int64(0)}),
    ("sin_10_3", (("lipschitz", 4.8),), {"lipschitz": 4.8, "reliability": 0}),
    ("sin_2_3", (("lipschitz", 1.9),), {"lipschitz": np.float64(1.9), "reliability": None}),
])
def test_none_and_zero_mean_the_default(name, same, options):
    x, fun, nfev, _, _ = LIBRARY_BITS[name, same]
    r = run(name, **options)
    assert (r.x.hex(), r.fun.hex(), r.nfev) == (x, fun, nfev)


@pytest.mark.parametrize("name, lipschitz", [("sin_10_3", 0.1), ("sin_2_3", 0.5)])
def test_a_lipschitz_constant_too_small_is_found_out(name, lipschitz):
    _, bounds, *_ = PROBLEMS[name]
    r = run(name, lipschitz=lipschitz)
    assert (r.ending, r.status, r.success, r.certified) == ("lipschitz_exceeded", 9, False, False)
    assert math.isnan(r.certified_gap) and (r.lower, r.upper) == bounds
    assert r.x == r.best_x and r.fun == r.best_value == PROBLEMS[name][0](r.x)


@pytest.mark.parametrize("options, error, words", [
    ({"lipschitz": -1.0}, ValueError, "lipschitz must be None, 0 or a finite positive"),
    ({"lipschitz": math.nan}, ValueError, "lipschitz must be None, 0 or a finite positive"),
    ({"lipschitz": math.inf}, ValueError, "lipschitz must be None, 0 or a finite positive"),
    ({"lipschitz": 10**400}, ValueError, "lipschitz must be a real number that a float can"),
    ({"lipschitz": "4.8"}, TypeError, "lipschitz must be a real number"),
    ({"lipschitz": True}, TypeError, "lipschitz must be a real number"),
    ({"reliability": 1.0}, ValueError, "reliability must be None, 0 or a finite number above 1"),
    ({"reliability": 0.5}, ValueError, "reliability must be None, 0 or a finite number above 1"),
    ({"reliability": -math.inf}, ValueError, "reliability must be None, 0 or a finite number"),
    ({"reliability": math.inf}, ValueError, "reliability must be None, 0 or a finite number"),
    ({"reliability": 2j}, TypeError, "reliability must be a real number"),
    ({"lipschitz": 4.8, "reliability": 2.0}, ValueError, "may not both be given"),
    ({"lipschitz": 4.8, "xatol": -1.0}, ValueError, "xatol must be 0 or more"),
])
def test_invalid_options_raise_before_any_evaluation(options, error, words):
    with pytest.raises(error, match=words):
        golden_min.minimize_scalar(never_called, bounds=(2.7, 7.5), method="global",
                                   options=options)


@pytest.mark.parametrize("option", [("lipschitz", 4.8), ("reliability", 2.0)])
@pytest.mark.parametrize("method", ["interpolating", "golden_section", "bounded", "brent"])
def test_the_global_options_are_unknown_to_other_methods(method, option):
    # minimize_scalar leaves them out with SciPy's warning; scipy_method refuses them.
    f, bounds, *_ = PROBLEMS["sin_10_3"]
    plain = golden_min.minimize_scalar(f, bounds=bounds, method=method)
    with pytest.warns(OptimizeWarning, match=f"Unknown solver options: {option[0]}"):
        r = golden_min.minimize_scalar(f, bounds=bounds, method=method, options=dict([option]))
    assert (r.x, r.nfev, r.ending) == (plain.x, plain.nfev, plain.ending)
    with pytest.raises(TypeError, match=f"unknown options \\['{option[0]}'\\]"):
        golden_min.scipy_method(never_called, bounds=bounds, method=method, **dict([option]))


@pytest.mark.parametrize("options", [{}, {"lipschitz": 4.8}, {"maxfev": 25}])
def test_search_and_ask_tell_ask_for_minimize_scalars_points(options):
    f = PROBLEMS["sin_10_3"][0]
    bounds = PROBLEMS["sin_10_3"][1]
    points = []

    def logged(x):
        points.append(x)
        return f(x)

    alone = golden_min.minimize_scalar(logged, bounds=bounds, method="global", options=options)
    searched, points = points, []
    search = golden_min.Search(logged, bounds, method="global", **options)
    while search.step():
        assert search.f1 == min(f(x) for x in points)
    stepped, asked = points, []
    asking = golden_min.AskTell(bounds, method="global", **options)
    while not asking.ended:
        asked.append(asking.ask())
        asking.tell(f(asked[-1]))
    assert stepped == searched and asked == searched
    for r in (search.result(), asking.result()):
        assert (r.x, r.nfev, r.ending, r.certified) == (alone.x, alone.nfev, alone.ending,
                                                        alone.certified)


@pytest.mark.parametrize("options", [{}, {"lipschitz": 5.0}, {"maxfev": 30},
                                     {"reliability": 2.0}])
@pytest.mark.parametrize("block_size", [None, 1, 2])
def test_minimize_many_gives_each_problem_its_single_search(options, block_size):
    # Problem i is sin(x + i) + sin(10 (x + i) / 3) on its own interval.
    lower = np.array([2.7, 3.1, -10.0, 0.0, 0.5])
    upper = np.array([7.5, 20.4, 10.0, 1.0, 2.5])
    shift = np.arange(lower.size, dtype=np.float64)
    # math.sin in both, point by point: NumPy's vectorized sin may round otherwise.
    def batch(x, s):
        return np.array([math.sin(p + q) + math.sin(10 * (p + q) / 3) for p, q in zip(x, s)])

    many = golden_min.minimize_many(batch, lower, upper, args=(shift,), method="global",
                                    block_size=block_size, **options)
    for i in range(lower.size):
        alone = golden_min.minimize_scalar(
            lambda x, s=shift[i]: math.sin(x + s) + math.sin(10 * (x + s) / 3),
            bounds=(lower[i], upper[i]), method="global", options=options)
        got = [many[key][i] for key in ("x", "nfev", "best_x", "best_value", "lower", "upper",
                                        "ending", "certified")]
        assert got == [alone[key] for key in ("x", "nfev", "best_x", "best_value", "lower",
                                              "upper", "ending", "certified")]
        assert np.float64(many.certified_gap[i]).tobytes() == \
            np.float64(alone.certified_gap).tobytes()


def stepped(f, bounds, method):
    search = golden_min.Search(f, bounds, method=method)
    while search.step():
        pass
    return search.result()


def told(f, bounds, method):
    search = golden_min.AskTell(bounds, method=method)
    while not search.ended:
        search.tell(f(search.ask()))
    return search.result()


def many(f, bounds, method):
    r = golden_min.minimize_many(np.vectorize(f), *bounds, method=method)
    assert r.certified.dtype == bool and r.certified_gap.dtype == np.float64
    return golden_min.MinimizeResult(certified=r.certified.item(),
                                     certified_gap=r.certified_gap.item())


def unbracketed(f, bounds, method):
    # Values that fall without end: no bracket, and no search.
    del f, bounds
    r = golden_min.minimize_scalar(lambda x: -x, method=method)
    assert r.bracket_ending == "limit_reached"
    return r


@pytest.mark.parametrize("method", ["golden_section", "interpolating"])
@pytest.mark.parametrize("call", [
    lambda f, bounds, method: golden_min.minimize_scalar(f, bounds=bounds, method=method),
    stepped, told, many, unbracketed,
], ids=["minimize_scalar", "Search", "AskTell", "minimize_many", "no_bracket"])
def test_the_other_searches_certify_nothing(call, method):
    f, bounds, *_ = PROBLEMS["sin_10_3"]
    r = call(f, bounds, method)
    assert r.certified is False and math.isnan(r.certified_gap)
