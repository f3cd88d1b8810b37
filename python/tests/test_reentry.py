# SPDX-License-Identifier: MIT
"""A Search or an AskTell takes one call at a time. Called again while a step() or a tell() is
under way (by its own objective or value, or by another thread that the objective lets run), it
raises RuntimeError and changes nothing; the call under way goes on, and the search gives the
same points and bits as one left alone. Reading it (its fields, result()) is allowed at any
time and shows it as of its last complete step. Different searches may nest and run side by
side."""
import math
import struct
import threading

import numpy as np
import pytest

import golden_min

WAIT = 60  # seconds: only so that a broken build fails instead of hanging

BOUNDS = (0.0, 6.28)


def bits(value):
    return struct.pack("<d", value) if isinstance(value, float) else value


def state(search):
    """Everything a Search or an AskTell shows of itself, floats as bit patterns."""
    fields = {name: bits(value) for name, value in search.result().items()}
    if isinstance(search, golden_min.Search):
        for name in ("lower", "upper", "x1", "x2", "f1", "f2", "evaluations", "iterations"):
            fields[name] = bits(getattr(search, name))
    fields["ended"] = search.ended
    return fields


def undisturbed(method):
    """The points of a Search left alone, and its state after each step."""
    points = []
    search = golden_min.Search(lambda x: points.append(x) or math.cos(x), BOUNDS, method=method)
    states = [state(search)]
    while search.step():
        states.append(state(search))
    states.append(state(search))
    return points, states


def before_the_fifth_evaluation(states):
    return next(s for s in states if s["evaluations"] == 4)


class Reentering:
    """cos, which at its n-th call steps its own search, and then either lets the RuntimeError
    go on or catches it and returns cos(x)."""

    def __init__(self, n, catches):
        self.n, self.catches = n, catches
        self.calls = 0
        self.points = []
        self.search = None
        self.raised = None
        self.seen = None  # the search as the objective saw it, at the n-th call

    def __call__(self, x):
        self.calls += 1
        if self.calls == self.n:
            self.seen = state(self.search)
            with pytest.raises(RuntimeError, match="already in a call") as caught:
                self.search.step()
            assert state(self.search) == self.seen  # the refused call changed nothing
            self.raised = caught.value
            if not self.catches:
                raise self.raised
        self.points.append(x)
        return math.cos(x)


@pytest.mark.parametrize("method", golden_min.METHODS)
@pytest.mark.parametrize("catches", [False, True], ids=["goes_on", "caught"])
def test_an_objective_that_steps_its_own_search(method, catches):
    points, states = undisturbed(method)
    # The 5th evaluation is the first of a step (two or one at the start, then one a step).
    f = Reentering(5, catches)
    search = golden_min.Search(f, BOUNDS, method=method)
    f.search = search
    seen = [state(search)]
    failures = 0
    while True:
        before = state(search)
        try:
            going_on = search.step()
        except RuntimeError as error:
            # The objective's exception, the very same, out of the outer step, which is undone.
            assert error is f.raised and state(search) == before
            failures += 1
            continue
        seen.append(state(search))
        if not going_on:
            break
    assert f.raised is not None and failures == (0 if catches else 1)
    assert f.points == points and seen == states
    # Read from the objective during the step: the search as of the step before.
    assert f.seen == before_the_fifth_evaluation(states)


class Waiting:
    """cos, which at its n-th call lets another thread run, with the GIL released, until that
    thread says it is done."""

    def __init__(self, n):
        self.n = n
        self.calls = 0
        self.points = []
        self.entered = threading.Event()
        self.done = threading.Event()

    def __call__(self, x):
        self.calls += 1
        if self.calls == self.n:
            self.entered.set()
            assert self.done.wait(WAIT)
        self.points.append(x)
        return math.cos(x)


def step_to_the_end(search):
    """Steps search until it has ended, where another thread may be stepping it too."""
    while not search.ended:
        try:
            search.step()
        except RuntimeError:
            pass


@pytest.mark.parametrize("method", golden_min.METHODS)
def test_two_threads_stepping_one_search(method):
    points, states = undisturbed(method)
    f = Waiting(5)
    search = golden_min.Search(f, BOUNDS, method=method)
    seen = {}

    def other():
        try:
            assert f.entered.wait(WAIT)
            with pytest.raises(RuntimeError, match="already in a call"):
                search.step()
            seen["refused"] = state(search)
            # Searches of its own run meanwhile.
            seen["own"] = golden_min.minimize_scalar(math.cos, bounds=BOUNDS, method=method).x
            own = golden_min.Search(math.cos, BOUNDS, method=method)
            asks = golden_min.AskTell(BOUNDS, method=method)
            while own.step():
                pass
            while asks.tell(math.cos(asks.ask())):
                pass
            seen["own_steps"] = own.result().x
            seen["own_asks"] = asks.result().x
        finally:
            f.done.set()
        step_to_the_end(search)

    thread = threading.Thread(target=other)
    thread.start()
    step_to_the_end(search)
    thread.join()
    assert seen["refused"] == before_the_fifth_evaluation(states)
    alone = golden_min.minimize_scalar(math.cos, bounds=BOUNDS, method=method).x
    assert seen["own"] == seen["own_steps"] == seen["own_asks"] == alone
    assert f.points == points and state(search) == states[-1]


class Telling(np.float32):
    """A NumPy value whose conversion to a float, which tell() makes, runs Python code: first
    what_then(), then it gives told."""

    def __float__(self):
        self.what_then()
        return self.told


def telling(told, what_then):
    value = Telling(0.0)
    value.told, value.what_then = told, what_then
    return value


def ask_tell_to_the_end(search):
    while not search.ended:
        assert search.tell(math.cos(search.ask()))
    return state(search)


@pytest.mark.parametrize("method", golden_min.METHODS)
@pytest.mark.parametrize("reenter", [lambda s: s.ask(), lambda s: s.tell(0.5)],
                         ids=["ask", "tell"])
def test_a_value_whose_conversion_reenters_its_ask_tell(method, reenter):
    alone = golden_min.AskTell(BOUNDS, method=method)
    search = golden_min.AskTell(BOUNDS, method=method)
    for _ in range(3):
        assert alone.tell(math.cos(alone.ask())) and search.tell(math.cos(search.ask()))
    x = search.ask()
    before = state(search)
    raised = []

    def what_then():
        assert state(search) == before  # reading is allowed
        with pytest.raises(RuntimeError, match="already in a call") as caught:
            reenter(search)
        raised.append(caught.value)
        raise caught.value

    with pytest.raises(RuntimeError) as caught:
        search.tell(telling(math.cos(x), what_then))
    assert caught.value is raised[0] and state(search) == before and search.ask() == x
    assert ask_tell_to_the_end(search) == ask_tell_to_the_end(alone)


@pytest.mark.parametrize("method", golden_min.METHODS)
def test_another_thread_while_a_value_is_told(method):
    alone = golden_min.AskTell(BOUNDS, method=method)
    search = golden_min.AskTell(BOUNDS, method=method)
    entered, done = threading.Event(), threading.Event()
    seen = {}

    def what_then():
        entered.set()
        assert done.wait(WAIT)

    def other():
        try:
            assert entered.wait(WAIT)
            for name, call in (("ask", search.ask), ("tell", lambda: search.tell(0.5))):
                with pytest.raises(RuntimeError, match="already in a call"):
                    call()
                seen[name] = state(search)
            seen["own"] = ask_tell_to_the_end(golden_min.AskTell(BOUNDS, method=method))
        finally:
            done.set()

    x = search.ask()
    before = state(search)
    value = telling(math.cos(x), what_then)
    thread = threading.Thread(target=other)
    thread.start()
    assert search.tell(value)  # taken, once the other thread has been refused
    thread.join()
    assert seen["ask"] == seen["tell"] == before
    assert alone.tell(math.cos(alone.ask()))
    assert ask_tell_to_the_end(search) == ask_tell_to_the_end(alone)
    assert seen["own"] == ask_tell_to_the_end(golden_min.AskTell(BOUNDS, method=method))


# The inner search, on [0, 3] for (x - y) ** 2, whose minimizer is y; each gives its x.
def inner_minimize_scalar(y):
    return golden_min.minimize_scalar(lambda x: (x - y) ** 2, bounds=(0.0, 3.0), method="golden_section").x


def inner_search(y):
    search = golden_min.Search(lambda x: (x - y) ** 2, (0.0, 3.0))
    while search.step():
        pass
    return search.result().x


def inner_ask_tell(y):
    search = golden_min.AskTell((0.0, 3.0))
    while not search.ended:
        x = search.ask()
        search.tell((x - y) ** 2)
    return search.result().x


def inner_minimize_many(y):
    return float(golden_min.minimize_many(lambda x: (x - y) ** 2, 0.0, 3.0).x)


def outer_minimize_scalar(f):
    return golden_min.minimize_scalar(f, bounds=(0.0, 2.0), method="golden_section").x


def outer_search(f):
    search = golden_min.Search(f, (0.0, 2.0))
    for _ in search:
        pass
    return search.result().x


@pytest.mark.parametrize("inner", [inner_minimize_scalar, inner_search, inner_ask_tell,
                                   inner_minimize_many], ids=lambda f: f.__name__[6:])
@pytest.mark.parametrize("outer", [outer_minimize_scalar, outer_search],
                         ids=lambda f: f.__name__[6:])
def test_searches_nest(outer, inner):
    # The outer search's objective runs a whole search of its own at every point: each gives
    # the bits it gives alone, and the outer one finds 1.2, the minimizer of (inner(y) - 1.2)**2.
    inner_results = {}

    def f(y):
        inner_results[y] = inner(y)
        return (inner_results[y] - 1.2) ** 2

    y = outer(f)
    assert abs(y - 1.2) < 1e-7
    assert all(bits(inner(point)) == bits(x) for point, x in inner_results.items())
    # The outer search over the same values, looked up instead of searched for.
    assert outer(lambda y: (inner_results[y] - 1.2) ** 2) == y
