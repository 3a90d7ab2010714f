"""Times the Python package against numpy on the same arrays: det and solve
at orders 100 and 500, matmul at 3, 100 and 500, det and solve of a 3 x 3
matrix, polyval of 10^6 points at degrees 3 and 10, rounding of 10^5
values. Imports the package
from the tree (python/velkora) and the C module of the benchmarks' build
(VELKORA_C_LIBRARY, which bench/run sets), so that nothing needs to be
installed. Each call is timed in batches long enough for the clock, the
batches of the two libraries interleaved; prints one JSON line per library
and workload, {"name": "py_det/velkora/100", "median_ns": ...}, the median
time of one call. With FILTER (a regular expression, as bench/run's
BENCH_FILTER), only the workloads whose Velkora name it matches.
    python_vs_numpy.py [FILTER]"""
import json
import os
import re
import sys
import time
import warnings

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "python"))
import velkora  # noqa: E402

BATCHES = 15  # per library, interleaved
BATCH_NS = 2_000_000  # the least time of a batch


def calls_per_batch(call):
    """Calls enough for a batch of BATCH_NS, from a first timing."""
    count = 1
    while True:
        start = time.perf_counter_ns()
        for _ in range(count):
            call()
        if time.perf_counter_ns() - start >= BATCH_NS // 4:
            return max(1, count * 4)
        count *= 2


def median_calls(calls):
    """The median time of one call of each, their batches interleaved."""
    counts = [calls_per_batch(call) for call in calls]
    times = [[] for _ in calls]
    for _ in range(BATCHES):
        for i, call in enumerate(calls):
            start = time.perf_counter_ns()
            for _ in range(counts[i]):
                call()
            times[i].append((time.perf_counter_ns() - start) / counts[i])
    return [sorted(t)[len(t) // 2] for t in times]


def workloads():
    rng = np.random.default_rng(28)
    for n in (3, 100, 500):
        a = rng.uniform(-1.0, 1.0, (n, n))
        b = rng.uniform(-1.0, 1.0, n)
        c = rng.uniform(-1.0, 1.0, (n, n))
        yield f"py_det/%s/{n}", lambda a=a: velkora.det(a), lambda a=a: np.linalg.det(a)
        yield f"py_solve/%s/{n}", lambda a=a, b=b: velkora.solve(a, b), lambda a=a, b=b: np.linalg.solve(a, b)
        yield f"py_matmul/%s/{n}", lambda a=a, c=c: velkora.matmul(a, c), lambda a=a, c=c: np.matmul(a, c)
    x = np.linspace(-1.0, 1.0, 1_000_000, endpoint=False)
    for degree in (3, 10):
        p = rng.uniform(-1.0, 1.0, degree + 1)
        yield (f"py_polyval/%s/{degree}", lambda p=p: velkora.polyval(p, x), lambda p=p: np.polyval(p, x))
    # Rounding: halves toward zero against numpy's halves to even, both of
    # 10^5 values.
    values = rng.uniform(-1e6, 1e6, 100_000)
    yield ("py_round/%s/100000", lambda: velkora.round_half_toward_zero(values), lambda: np.round(values))


def main():
    if len(sys.argv) > 2:
        print(__doc__, file=sys.stderr)
        return 2
    wanted = re.compile(sys.argv[1] if len(sys.argv) == 2 else "")
    # The determinant of a random matrix of order 500 is beyond the doubles
    # (both libraries give an infinity, at the same cost).
    warnings.simplefilter("ignore", RuntimeWarning)
    for name, ours, theirs in workloads():
        if not wanted.search(name % "velkora"):
            continue
        mine, numpy_time = median_calls([ours, theirs])
        print(json.dumps({"name": name % "velkora", "median_ns": mine}))
        print(json.dumps({"name": name % "numpy", "median_ns": numpy_time}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
