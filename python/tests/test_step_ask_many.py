# SPDX-License-Identifier: MIT
"""Search and AskTell against minimize_scalar point for point; asking out of turn; and
minimize_many: broadcasting, arguments cut to the problems still searching, and the values an
objective may return."""
import math
import sys
import threading
import time

import numpy as np
import pytest

import golden_min


def recorded(f, points):
    def objective(x, *args):
        points.append(x)
        return f(x, *args)
    return objective


def test_search_evaluates_the_points_of_minimize_scalar():
    plain, stepped = [], []
    r = golden_min.minimize_scalar(recorded(math.cos, plain), bounds=(0.0, 6.28), method="golden_section")
    search = golden_min.Search(recorded(math.cos, stepped), (0.0, 6.28))
    assert (search.evaluations, search.iterations, search.ended) == (2, 0, False)
    assert (search.x1, search.x2) == tuple(stepped) and search.f1 == math.cos(search.x1)
    widths = []
    while search.step():
        assert search.lower <= search.x1 <= search.x2 <= search.upper
        widths.append(search.upper - search.lower)
    assert widths == sorted(widths, reverse=True) and search.ended and not search.step()
    assert stepped == plain[:-1]  # minimize_scalar's last call is the one at x, for fun
    final = search.result()
    assert (final.x, final.evaluations, final.nit) == (r.x, r.evaluations, r.nit)
    assert final.fun is None  # x, the midpoint, was not evaluated, and result() calls nothing


def test_ask_tell_asks_for_the_points_of_minimize_scalar():
    plain = []
    r = golden_min.minimize_scalar(recorded(math.cos, plain), bounds=(0.0, 6.28), method="golden_section")
    search = golden_min.AskTell((0.0, 6.28))
    assert search.result().ending == "in_progress"
    asked = []
    while not search.ended:
        x = search.ask()
        assert search.ask() == x  # the same until told
        asked.append(x)
        assert search.tell(math.cos(x))
    assert asked == plain[:-1]
    assert math.isnan(search.ask()) and not search.tell(0.0)
    assert search.result().x == r.x


@pytest.mark.parametrize("value", ["abc", None, True, [1.0]], ids=repr)
def test_tell_refuses_what_is_not_a_number(value):
    search = golden_min.AskTell((0.0, 1.0))
    search.ask()
    with pytest.raises(TypeError, match="not a number"):
        search.tell(value)
    assert search.tell(np.float32(0.5))  # still waiting for the value


def test_many_problems_each_as_alone():
    c = np.array([0.1, 0.25, 0.5, 0.9, 3.0])  # 3.0 lies outside: the search ends at the upper end
    many = golden_min.minimize_many(lambda x, c: (x - c) ** 2, 0.0, 1.0, args=(c,))
    for i, ci in enumerate(c):
        alone = golden_min.minimize_scalar(lambda x: (x - ci) ** 2, bounds=(0.0, 1.0), method="golden_section")
        for name in ("x", "fun", "nfev", "nit", "lower", "upper", "best_x", "best_value", "ending"):
            assert many[name][i] == alone[name], (ci, name)
    assert np.all(np.abs(many.x[:4] - c[:4]) < 2e-8) and many.x[4] > 1.0 - 2e-8


@pytest.mark.parametrize("block_size", [1, 2, 3, 5, 65536])
def test_blocks_give_each_problem_its_result(block_size):
    c = np.array([0.1, 0.25, 0.5, 0.9, 3.0])
    sizes = []

    def objective(x, c):
        sizes.append(x.shape[0])
        return (x - c) ** 2

    whole = golden_min.minimize_many(lambda x, c: (x - c) ** 2, 0.0, 1.0, args=(c,))
    blocked = golden_min.minimize_many(objective, 0.0, 1.0, args=(c,), block_size=block_size)
    for name in ("x", "fun", "nfev", "nit", "lower", "upper", "best_x", "best_value", "ending"):
        assert np.array_equal(blocked[name], whole[name]), name
    assert max(sizes) == min(block_size, c.size)
    # A round for each evaluation of the longest search of each block, and one more call for
    # fun in each block (golden section's x is the bracket's midpoint, never evaluated).
    blocks = [whole.nfev[i:i + block_size] - 1 for i in range(0, c.size, block_size)]
    assert len(sizes) == sum(int(b.max()) + 1 for b in blocks)


@pytest.mark.parametrize("block_size, error", [(0, ValueError), (-1, ValueError),
                                               (1.5, TypeError), (True, TypeError),
                                               ("2", TypeError)])
def test_block_size_must_be_a_positive_int(block_size, error):
    with pytest.raises(error, match="block_size"):
        golden_min.minimize_many(lambda x: x, 0.0, 1.0, block_size=block_size)


@pytest.mark.parametrize("block_size", [np.int64(2), 2 ** 64, 10 ** 30])
def test_block_size_of_any_int_type_and_size(block_size):
    c = np.array([0.1, 0.25, 0.5])
    whole = golden_min.minimize_many(lambda x, c: (x - c) ** 2, 0.0, 1.0, args=(c,))
    blocked = golden_min.minimize_many(lambda x, c: (x - c) ** 2, 0.0, 1.0, args=(c,),
                                       block_size=block_size)
    assert np.array_equal(blocked.x, whole.x) and np.array_equal(blocked.nfev, whole.nfev)


def test_ends_are_read_before_any_call_whatever_the_objective_writes():
    # The objective spoils the caller's ends; the blocks after the first still search the ends
    # given.
    lower = np.zeros(4)
    upper = np.ones(4)

    def spoiling(x):
        lower[:] = np.nan
        upper[:] = np.inf
        return (x - 0.3) ** 2

    r = golden_min.minimize_many(spoiling, lower, upper, block_size=2)
    assert np.all(r.ending == "tolerance_reached") and np.all(np.abs(r.x - 0.3) < 2e-8)


def test_other_threads_run_while_minimize_many_works_between_rounds():
    # A thread that waits for the GIL notes the round whose objective call has returned, where
    # it gets to run. Seeing a round before the last one, it ran before the next call began:
    # where only the library ran (the interpreter is told not to switch threads of its own
    # accord, and the arrays are too short for NumPy to let go of the GIL).
    calls = [0]
    returned = [None]  # the round whose call has returned, None while a call runs
    seen = set()
    stop = threading.Event()

    def watching():
        while not stop.is_set():
            if returned[0] is not None:
                seen.add(returned[0])
            time.sleep(0)  # lets go of the GIL

    def objective(x):
        returned[0] = None
        calls[0] += 1
        values = (x - 0.3) ** 2
        returned[0] = calls[0]
        return values

    interval = sys.getswitchinterval()
    sys.setswitchinterval(100.0)
    watcher = threading.Thread(target=watching)
    watcher.start()
    between_rounds = False
    try:
        for _ in range(100):  # until the watcher was ready at some round
            calls[0] = 0
            seen.clear()
            golden_min.minimize_many(objective, np.zeros(400), np.ones(400))
            returned[0] = None
            between_rounds = any(k < calls[0] for k in seen)
            if between_rounds:
                break
    finally:
        stop.set()
        watcher.join()
        sys.setswitchinterval(interval)
    assert between_rounds


def test_arguments_are_cut_to_the_problems_still_searching():
    # Problems end at different rounds: narrower intervals first. Each call sees the points
    # and the arguments of the same problems.
    widths = np.array([1e-3, 1.0, 1e-6, 100.0])
    seen = []

    def f(x, low, tag):
        seen.append(len(x))
        assert x.dtype == np.float64 and x.shape == low.shape == tag.shape
        assert np.all((low <= x) & (x <= low + widths[tag]))
        return (x - low - widths[tag] / 3) ** 2

    low = np.array([0.0, 5.0, -3.0, 7.0])
    r = golden_min.minimize_many(f, low, low + widths, args=(low, np.arange(4)))
    searching = seen[:-1]  # the last call evaluates fun at the x of every problem
    assert searching == sorted(searching, reverse=True) and searching[0] == 4
    assert searching[-1] == 1 and seen[-1] == 4
    assert np.all(np.abs(r.x - (low + widths / 3)) < 2e-8)


def test_arguments_are_copies_the_objective_may_change():
    # Each call's arguments are cut from the caller's arrays as np.take cuts them, into new
    # arrays, also while every problem is still searching: an objective that writes into them
    # changes neither the caller's array nor the arguments of the calls after.
    c = np.array([0.25, 0.5, 0.75])

    def scribbling(x, c):
        values = (x - c) ** 2
        c[:] = 100.0
        return values

    r = golden_min.minimize_many(scribbling, 0.0, 1.0, args=(c,))
    assert list(c) == [0.25, 0.5, 0.75]
    assert np.all(np.abs(r.x - c) < 2e-8)


def test_shapes_broadcast_and_come_back():
    lower = np.zeros((2, 1))
    upper = np.array([1.0, 2.0, 3.0])
    c = np.array([[0.5], [0.25]])
    r = golden_min.minimize_many(lambda x, c: (x - c) ** 2, lower, upper, args=(c,))
    assert r.x.shape == r.fun.shape == r.ending.shape == r.success.shape == (2, 3)
    assert np.all(np.abs(r.x - np.broadcast_to(c, (2, 3))) < 2e-8)
    scalar = golden_min.minimize_many(np.cos, 0.0, 6.28)
    assert scalar.x.shape == () and abs(scalar.x - math.pi) < 2e-8


@pytest.mark.parametrize("returned, error, message", [
    (lambda x: x[:-1], ValueError, r"shape \(0,\) for 1 points"),
    (lambda x: np.stack([x, x]), ValueError, r"shape \(2, 1\)"),
    (lambda x: 1.0, ValueError, r"shape \(\)"),
    (lambda x: np.array(["a"] * len(x)), TypeError, "dtype <U1"),
    (lambda x: x > 0, TypeError, "dtype bool"),
    (lambda x: x + 0j, TypeError, "dtype complex128"),
    (lambda x: None, TypeError, "dtype object"),
])
def test_what_the_batch_objective_returns(returned, error, message):
    with pytest.raises(error, match=message):
        golden_min.minimize_many(returned, 0.0, 1.0)


def test_integer_and_float32_values_are_taken():
    r = golden_min.minimize_many(lambda x: np.round(np.abs(x - 0.3) * 1000).astype(np.int64), 0.0, 1.0)
    assert abs(r.x - 0.3) < 1e-3
    r32 = golden_min.minimize_many(lambda x: np.abs(x - 0.3).astype(np.float32), 0.0, 1.0)
    assert abs(r32.x - 0.3) < 1e-6


@pytest.mark.parametrize("ends", [(np.array(["a"]), 1.0), (0.0, np.array([1j]))])
def test_ends_must_be_real(ends):
    with pytest.raises(TypeError, match="must hold real numbers"):
        golden_min.minimize_many(np.cos, *ends)


def test_telling_out_of_turn_changes_nothing():
    search = golden_min.AskTell((0.0, 6.28))
    assert not search.tell(1.0)  # before any ask
    x = search.ask()
    assert search.tell(math.cos(x))
    assert not search.tell(math.cos(x))  # twice for one ask
    assert search.result().ending == "in_progress"


@pytest.mark.parametrize("method, extra_calls", [("golden_section", [1, 0, 0, 1]),
                                                 ("interpolating", [1, 0, 0, 0])])
def test_fun_of_minimize_many_is_each_problems_own(method, extra_calls):
    # Reversed bounds (2 > 1) end at the midpoint of the ends, unevaluated, and so does golden
    # section on [0, 1]: their values come from one batch call more. The two stuck near 1e9 end
    # at an end evaluated, the same x for both, told apart by c. Each fun is its problem's
    # f(x), however the values of the call more are shared out.
    c = np.array([1.0, 1.0, 2.0, 1.0])
    r = golden_min.minimize_many(lambda x, c: np.cos(x) * c, [2, 1e9, 1e9, 0],
                                 [1, 1e9 + 1e-6, 1e9 + 1e-6, 1], args=(c,), method=method)
    assert list(r.ending) == ["not_a_bracket", "resolution_limit", "resolution_limit",
                              "tolerance_reached"]
    assert r.x[0] == 1.5 and r.x[1] == r.x[2]
    assert list(r.fun) == list(np.cos(r.x) * c)
    assert list(r.nfev - r.evaluations) == extra_calls


def test_nfev_of_minimize_many_is_every_call_for_each_problem():
    # A step function, on which golden section's counts are those of its width alone: on [0, 1]
    # 37 iterations bring the width below 2e-8 (0.618**37 = 1.85e-8), on [0, 0.3] 35, on
    # [0.3, 1] 37 and on [-1, 0.3] 38, after the two first evaluations; x, the midpoint, costs
    # one call more. Near 1e9, where the doubles are 1.2e-7 apart, the bracket closes on one
    # point, evaluated: x, with no call more (first, so that the calls more are not for the
    # first problems).
    lower = np.array([1e9, 0.0, 0.0, 0.3, -1.0])
    upper = np.array([1e9 + 10, 1.0, 0.3, 1.0, 0.3])
    calls = np.zeros(5, dtype=int)

    def step(x, which):
        np.add.at(calls, which, 1)
        return (x > 0.3).astype(float)

    r = golden_min.minimize_many(step, lower, upper, args=(np.arange(5),))
    assert list(r.evaluations) == [42, 39, 37, 39, 40]
    assert list(r.nfev) == list(calls) == [42, 40, 38, 40, 41]
    assert r.lower[0] == r.upper[0] == r.x[0]


def test_fun_of_minimize_many_at_an_end_that_is_not_the_best_point():
    # On a staircase near 1e9 golden section gets stuck and ends on the end 1e9 + 3, evaluated
    # afresh in its last step, whose value 0 ties with that of the best point, 1e9 + 3.82 (the
    # first of the two): fun is the end's own value, with no call more. The reversed bounds
    # before it end after the two first values, so that from the third call on the problem
    # comes first among those still searching.
    r = golden_min.minimize_many(lambda x: np.abs(np.floor(x) - 1e9 - 3), [2.0, 1e9],
                                 [1.0, 1e9 + 10])
    assert list(r.ending) == ["not_a_bracket", "resolution_limit"]
    assert r.x[1] == 1e9 + 3 and r.best_x[1] != r.x[1] and r.best_value[1] == 0.0
    assert r.fun[1] == 0.0 and r.nfev[1] == r.evaluations[1] == 47


def test_fun_of_search_at_an_end_evaluated_in_its_last_step():
    # As in the test of AskTell below: stuck near 1e9, the last step evaluates both ends afresh,
    # valued 5 and 6 after a best value of about -1 elsewhere; x is the end valued 5, not the
    # best point, and result() has its value from that step, with no call.
    values = []

    def f(x):
        values.append(5.0 + (len(values) - 46) if len(values) >= 46 else math.cos(x))
        return values[-1]

    search = golden_min.Search(f, (1e9, 1000000010.0))
    for _ in search:
        pass
    r = search.result()
    assert r.ending == "resolution_limit" and len(values) == r.evaluations == 48
    assert r.fun == 5.0 and r.best_x != r.x and r.best_value < 0


@pytest.mark.parametrize("refused", [1, 2, 3])
def test_fun_of_ask_tell_after_refused_tells(refused):
    # Stuck near 1e9, golden section ends by evaluating both ends afresh; told 5 and 6 there,
    # after a best value of about -1 elsewhere, x is the end told 5, not the best point: fun
    # comes from the last two values told. Values refused after the end count for nothing.
    bounds = (1e9, 1000000010.0)
    asks = 48  # as for cos alone, since the values before the last two are the same
    search = golden_min.AskTell(bounds)
    asked = []
    for k in range(asks):
        asked.append(search.ask())
        assert search.tell(math.cos(asked[-1]) if k < asks - 2 else 5.0 + (k - asks + 2))
    r = search.result()
    assert search.ended and r.ending == "resolution_limit"
    assert (r.x, r.fun) == (asked[-2], 5.0) and r.best_x != r.x and r.best_value < 0
    for _ in range(refused):
        assert not search.tell(7.0)
    assert search.result() == r


def test_fun_of_ask_tell_before_its_first_values():
    # Until the two first values are told (golden section), x is NaN and nothing is evaluated:
    # fun is None, whatever was asked or told out of turn.
    search = golden_min.AskTell((0.0, 1.0))
    assert search.result().fun is None
    assert not search.tell(2.0)  # before any ask
    assert search.result().fun is None
    x = search.ask()
    assert search.result().fun is None
    assert search.tell(math.cos(x)) and not search.tell(3.0)
    r = search.result()
    assert math.isnan(r.x) and r.evaluations == 0 and r.fun is None
    assert search.tell(math.cos(search.ask()))
    r = search.result()
    assert r.evaluations == 2 and r.fun is None  # x, the midpoint, was not asked for
