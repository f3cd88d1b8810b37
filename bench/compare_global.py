#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""SciPy's global optimizers on the global method's problem set (bench/multimodal_problems.h),
beside the tables of bench/compare_global.cpp: for each class of problems, how many each peer
found (a returned x within 1e-4 of the interval's width of a global minimizer, as the problem
set judges it) and the median of its evaluations; for the published problems, the same for
each problem.

The objectives are the C++ ones, called through ctypes from the problem set's shared library
(libgolden_min_multimodal_problems_shared.so, built in the bench folder of a build). Every call
SciPy makes is counted, those of its local polishing included: each peer gets a fresh counting
wrapper around the value function.

The peers, at SciPy's defaults except where said:
  shgo (sobol)            shgo(sampling_method='sobol'), n and iters left at their defaults
                          (n=None: 128 Sobol points; iters=1)
  shgo                    shgo() (simplicial sampling, iters=1)
  direct                  direct() (maxfun None: 1000 for one variable, locally biased)
  differential_evolution  differential_evolution(seed=1) (polished by L-BFGS-B)
  dual_annealing          dual_annealing(seed=1) (with its local search)
  brute                   brute(Ns=20, the default) and its default finish, fmin (Nelder-Mead,
                          which knows no bounds)

The problems are shared out over processes, one problem at a time; every peer is deterministic
(fixed seeds, unscrambled Sobol points), so the tables do not depend on the number of processes.
The wall time and each peer's time (summed over the processes) go at the end.

Debian's python3 sees python3-scipy: run it as
  /usr/bin/python3 bench/compare_global.py [build folder, default build]
"""

import ctypes
import multiprocessing
import os
import statistics
import sys
import time
import warnings
from pathlib import Path

import numpy as np
import scipy
from scipy import optimize

CLASS_NAMES = ("published", "Shekel-type", "Hill-type", "narrow wells")

PEERS = ("shgo (sobol)", "shgo", "direct", "differential_evolution", "dual_annealing", "brute")

_library = None  # each process's own handle on the problem set


def load(build):
    path = Path(build) / "bench" / "libgolden_min_multimodal_problems_shared.so"
    library = ctypes.CDLL(str(path))
    prefix = "golden_min_bench_multimodal_"
    library.golden_min_bench_multimodal_count.restype = ctypes.c_int
    library.golden_min_bench_multimodal_count.argtypes = []
    library.golden_min_bench_multimodal_name.restype = ctypes.c_char_p
    library.golden_min_bench_multimodal_name.argtypes = [ctypes.c_int]
    library.golden_min_bench_multimodal_class.restype = ctypes.c_int
    library.golden_min_bench_multimodal_class.argtypes = [ctypes.c_int]
    for name in ("lower", "upper", "published_lipschitz", "lipschitz", "least_value"):
        function = getattr(library, prefix + name)
        function.restype = ctypes.c_double
        function.argtypes = [ctypes.c_int]
    for name, restype in (("distance", ctypes.c_double), ("found", ctypes.c_int),
                          ("value", ctypes.c_double)):
        function = getattr(library, prefix + name)
        function.restype = restype
        function.argtypes = [ctypes.c_int, ctypes.c_double]
    return library


def _start_process(build):
    global _library
    _library = load(build)


def scalar(x):
    """The one coordinate of whatever SciPy passes or returns (a scalar or a 1-element array)."""
    return float(np.asarray(x, dtype=float).reshape(-1)[0])


class Counted:
    """The objective of one problem for one peer, counting every call and those outside the
    interval."""

    def __init__(self, library, index, lower, upper):
        self.value = library.golden_min_bench_multimodal_value
        self.index = index
        self.lower = lower
        self.upper = upper
        self.calls = 0
        self.outside = 0

    def __call__(self, x, *args):
        t = scalar(x)
        self.calls += 1
        if not self.lower <= t <= self.upper:
            self.outside += 1
        return self.value(self.index, t)


def run_peer(peer, f, lower, upper):
    """The x the peer returns for f on [lower, upper]."""
    bounds = [(lower, upper)]
    if peer == "shgo (sobol)":
        return optimize.shgo(f, bounds, sampling_method="sobol").x
    if peer == "shgo":
        return optimize.shgo(f, bounds).x
    if peer == "direct":
        return optimize.direct(f, bounds).x
    if peer == "differential_evolution":
        return optimize.differential_evolution(f, bounds, seed=1).x
    if peer == "dual_annealing":
        return optimize.dual_annealing(f, bounds, seed=1).x
    if peer == "brute":
        return optimize.brute(f, ((lower, upper),), Ns=20, finish=optimize.fmin)
    raise ValueError(peer)


def run_problem(index):
    """Every peer on one problem: a dict per peer."""
    library = _library
    lower = library.golden_min_bench_multimodal_lower(index)
    upper = library.golden_min_bench_multimodal_upper(index)
    # Works out the problem's oracle here, outside the peers' timings.
    library.golden_min_bench_multimodal_least_value(index)
    out = {}
    for peer in PEERS:
        f = Counted(library, index, lower, upper)
        record = {"evaluations": 0, "found": False, "x": float("nan"), "outside_x": False,
                  "outside_calls": 0, "warnings": 0, "error": None, "seconds": 0.0}
        began = time.perf_counter()
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            try:
                x = run_peer(peer, f, lower, upper)
                if x is None or np.size(x) == 0:
                    record["error"] = "no x"
                else:
                    record["x"] = scalar(x)
            except Exception as error:  # noqa: BLE001: a peer that fails is reported, not fatal
                record["error"] = f"{type(error).__name__}: {error}"
        record["seconds"] = time.perf_counter() - began
        record["warnings"] = len(caught)
        record["evaluations"] = f.calls
        record["outside_calls"] = f.outside
        x = record["x"]
        if np.isfinite(x):
            record["found"] = bool(library.golden_min_bench_multimodal_found(index, x))
            record["outside_x"] = not lower <= x <= upper
        out[peer] = record
    return out


def median(values):
    return statistics.median(values) if values else 0


def main(build):
    began = time.perf_counter()
    library = load(build)
    n = library.golden_min_bench_multimodal_count()
    names = [library.golden_min_bench_multimodal_name(i).decode() for i in range(n)]
    kinds = [library.golden_min_bench_multimodal_class(i) for i in range(n)]
    processes = min(os.cpu_count() or 1, 16)
    with multiprocessing.get_context("fork").Pool(processes, _start_process, (build,)) as pool:
        results = pool.map(run_problem, range(n), chunksize=1)
    wall = time.perf_counter() - began

    print(f"SciPy {scipy.__version__}, NumPy {np.__version__}; {n} problems; "
          "found: x within 1e-4 (upper - lower) of a global minimizer\n")
    short = {"shgo (sobol)": "shgo sobol", "shgo": "shgo", "direct": "direct",
             "differential_evolution": "DE", "dual_annealing": "DA", "brute": "brute"}
    print("Published problems: found (y/n) and evaluations")
    print("| problem | " + " | ".join(short[p] for p in PEERS) + " |")
    print("|---|" + "---|" * len(PEERS))
    for i in range(n):
        if kinds[i] != 0:
            continue
        cells = []
        for peer in PEERS:
            r = results[i][peer]
            mark = "E" if r["error"] else ("y" if r["found"] else "n")
            cells.append(f"{mark} {r['evaluations']}")
        print(f"| {names[i]} | " + " | ".join(cells) + " |")

    for kind, class_name in enumerate(CLASS_NAMES):
        members = [i for i in range(n) if kinds[i] == kind]
        print(f"\n{class_name} ({len(members)})")
        print("| peer | found | median evaluations | most evaluations | x outside | errors |")
        print("|---|---|---|---|---|---|")
        for peer in PEERS:
            runs = [results[i][peer] for i in members]
            evaluations = [r["evaluations"] for r in runs]
            print(f"| {peer} | {sum(r['found'] for r in runs)}/{len(members)} | "
                  f"{median(evaluations):g} | {max(evaluations)} | "
                  f"{sum(r['outside_x'] for r in runs)} | "
                  f"{sum(r['error'] is not None for r in runs)} |")

    print("\nOdd results: x outside the interval, calls outside it, errors, warnings")
    odd = False
    for peer in PEERS:
        runs = [(i, results[i][peer]) for i in range(n)]
        outside = [names[i] for i, r in runs if r["outside_x"]]
        calls = sum(r["outside_calls"] for _, r in runs)
        called_outside = sum(r["outside_calls"] > 0 for _, r in runs)
        errors = [(names[i], r["error"]) for i, r in runs if r["error"]]
        warned = sum(r["warnings"] > 0 for _, r in runs)
        if outside:
            odd = True
            print(f"- {peer}: x outside the interval on {len(outside)} problems "
                  f"({', '.join(outside[:8])}{', ...' if len(outside) > 8 else ''})")
        if calls:
            odd = True
            print(f"- {peer}: {calls} calls outside the interval, on {called_outside} problems")
        for name, error in errors[:5]:
            odd = True
            print(f"- {peer}: {name}: {error}")
        if warned:
            odd = True
            print(f"- {peer}: warnings on {warned} problems")
    if not odd:
        print("- none")

    print(f"\nWall time {wall:.1f} s on {processes} processes; time in each peer, summed over "
          "the processes: " + ", ".join(
              f"{peer} {sum(results[i][peer]['seconds'] for i in range(n)):.1f} s"
              for peer in PEERS))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "build")
