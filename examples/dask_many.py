#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Many searches whose objective is evaluated on a Dask cluster, as futures.

Each problem is a golden_min.AskTell: the point it asks for goes to a worker as a future, and
the value that comes back is told to it, which makes it ask for its next point. A pool of
futures is kept in flight, one for each search still going (as_completed hands back each one
as it finishes), so every worker has work while searches outnumber workers.

    PYTHONPATH=build/python /usr/bin/python3 examples/dask_many.py --workers 4 --sleep 0.02
    ... --method global    (or interpolating; golden_section unless given)
    ... --scheduler tcp://10.0.0.5:8786    (a running cluster: dask-scheduler, dask-worker)

Without --scheduler it starts a cluster of worker processes on this machine with no dashboard,
every listener of which is on 127.0.0.1, nothing beyond the loopback: the scheduler, each worker
and the nanny that starts it, and the HTTP server (/health and the like) that Dask gives the
scheduler and each worker even without a dashboard. --check compares every result, bit for bit,
with the same searches made in this process with golden_min.minimize_scalar, and exits 1 where
one differs.
"""
import argparse
import logging
import math
import struct
import sys
import time

import golden_min

FIELDS = ("x", "lower", "upper", "best_x", "best_value", "evaluations", "nit", "ending")
LOOPBACK = "127.0.0.1"


def local_cluster(workers):
    """A scheduler and workers worker processes of one thread each, every one of them
    listening on the loopback only, its HTTP server too (port 0: any free port). LocalCluster
    cannot be told this: it binds a worker's HTTP server to an address only with that worker's
    dashboard turned on. So the cluster is spelled out, otherwise as LocalCluster makes it:
    each worker's memory limit the machine's memory shared among them, only warnings logged."""
    from distributed import Nanny, Scheduler, SpecCluster

    listen = {"host": LOOPBACK, "protocol": "tcp://"}
    http = {"dashboard_address": f"{LOOPBACK}:0", "dashboard": False}
    scheduler = {"cls": Scheduler, "options": {**listen, **http}}
    worker = {"cls": Nanny, "options": {**listen, **http, "nthreads": 1,
                                        "memory_limit": 1 / workers,
                                        "silence_logs": logging.WARN}}
    return SpecCluster(scheduler=scheduler, workers={i: worker for i in range(workers)},
                       worker=worker, silence_logs=logging.WARN)


def objective(x, centre, delay):
    """The function searched: a cosine shifted to have its minimum at centre. delay seconds of
    sleep stand for an evaluation that takes time."""
    if delay > 0:
        time.sleep(delay)
    return -math.cos(x - centre)


def problems(count):
    """Each problem's bounds and centre: minima spread over [-1, 1] inside [-2, 2]."""
    return [((-2.0, 2.0), -1.0 + 2.0 * i / max(count - 1, 1)) for i in range(count)]


def search_on_cluster(client, cases, delay, method):
    """Runs every search to its end, evaluating on the cluster; returns their results."""
    from distributed import as_completed

    searches = [golden_min.AskTell(bounds, method=method) for bounds, _ in cases]
    owner = {}
    in_flight = as_completed()

    def submit(i):
        future = client.submit(objective, searches[i].ask(), cases[i][1], delay, pure=False)
        owner[future.key] = i
        in_flight.add(future)

    for i in range(len(searches)):
        submit(i)
    for future in in_flight:
        i = owner.pop(future.key)
        searches[i].tell(future.result())
        if not searches[i].ended:
            submit(i)
    return [s.result() for s in searches]


def bits(value):
    return struct.pack("<d", value) if isinstance(value, float) else value


def differing(results, cases, method):
    """The problems whose results differ from the same searches made here."""
    wrong = []
    for i, (r, (bounds, centre)) in enumerate(zip(results, cases)):
        here = golden_min.minimize_scalar(objective, bounds=bounds, args=(centre, 0.0),
                                          method=method)
        if [bits(r[f]) for f in FIELDS] != [bits(here[f]) for f in FIELDS]:
            wrong.append((i, {f: r[f] for f in FIELDS}, {f: here[f] for f in FIELDS}))
    return wrong


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--workers", type=int, default=2, help="worker processes of a local cluster")
    parser.add_argument("--problems", type=int, default=16, help="searches")
    parser.add_argument("--sleep", type=float, default=0.0, help="seconds each evaluation takes")
    parser.add_argument("--scheduler", help="address of a running scheduler, instead of a local cluster")
    parser.add_argument("--check", action="store_true", help="compare with single-process results")
    parser.add_argument("--method", default="golden_section", choices=golden_min.METHODS,
                        help="the searches' method")
    options = parser.parse_args()

    from distributed import Client

    cases = problems(options.problems)
    if options.scheduler:
        client = Client(options.scheduler)
        cluster = None
    else:
        cluster = local_cluster(options.workers)
        client = Client(cluster)
    try:
        workers = len(client.scheduler_info()["workers"])
        start = time.perf_counter()
        results = search_on_cluster(client, cases, options.sleep, options.method)
        wall = time.perf_counter() - start
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    evaluations = sum(r.evaluations for r in results)
    print(f"{len(cases)} searches, {evaluations} evaluations on {workers} workers: "
          f"{wall:.2f} s ({evaluations * options.sleep:.2f} s of evaluations)")
    for r, (_, centre) in list(zip(results, cases))[:3]:
        print(f"  centre {centre:+.6f}: x = {r.x!r} after {r.evaluations} evaluations, {r.ending}")
    if not options.check:
        return 0
    wrong = differing(results, cases, options.method)
    for i, there, here in wrong:
        print(f"problem {i} differs: cluster {there}, here {here}")
    print("the same bits as in one process" if not wrong else f"{len(wrong)} differ")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
