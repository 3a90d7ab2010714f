"""The Python package's calls against numpy's: det, solve and matmul at
orders 3, 100 and 500, polyval of 10^6 points at degrees 3 and 10, and where
the microseconds of a 3 x 3 call go.

    OPENBLAS_NUM_THREADS=1 taskset -c 12 /usr/bin/python3 bench/python_package.py [--runs 3]

with VELKORA_C_LIBRARY naming an optimised velkora_c (build/release) and
PYTHONPATH=python, OPENBLAS_CORETYPE and OPENBLAS_L2_SIZE unset (numpy's
OpenBLAS choosing its own kernels, as its users get it). Each run is a
process of its own: five repetitions, in each the workloads and the two
sides in a random order; a run's time is the median of its repetitions.
Prints, per workload, the median over the runs of velkora's time and
numpy's, their ratio, and the lowest and highest ratio of the runs.
"""
import ctypes
import json
import random
import statistics
import subprocess
import sys
import time

import numpy as np

import velkora
from velkora import _arrays, _library

REPETITIONS = 5


def workloads():
    rng = np.random.default_rng(28)
    found = []
    for n in (3, 100, 500):
        a = rng.uniform(-1, 1, (n, n)) + n * np.eye(n)
        b, m = rng.uniform(-1, 1, n), rng.uniform(-1, 1, (n, n))
        found += [
            (f"det {n}", lambda a=a: velkora.det(a), lambda a=a: np.linalg.det(a)),
            (f"solve {n}", lambda a=a, b=b: velkora.solve(a, b), lambda a=a, b=b: np.linalg.solve(a, b)),
            (f"matmul {n}", lambda a=a, m=m: velkora.matmul(a, m), lambda a=a, m=m: np.matmul(a, m)),
        ]
    x = rng.uniform(-1, 1, 10**6)
    for degree in (3, 10):
        p = rng.uniform(-1, 1, degree + 1)
        found.append((f"polyval 10^6 deg {degree}", lambda p=p: velkora.polyval(p, x), lambda p=p: np.polyval(p, x)))
    return found


def per_call(function, seconds=0.02):
    """Seconds per call, from enough calls to last about seconds."""
    count, start = 1, time.perf_counter()
    function()
    first = time.perf_counter() - start
    count = max(1, int(seconds / max(first, 1e-7)))
    start = time.perf_counter()
    for _ in range(count):
        function()
    return (time.perf_counter() - start) / count


def once():
    """One run: {workload: [velkora's median, numpy's median]}."""
    found = workloads()
    times = {name: ([], []) for name, _, _ in found}
    for _ in range(REPETITIONS):
        order = [(name, side, call) for name, v, n in found for side, call in ((0, v), (1, n))]
        random.shuffle(order)
        for name, side, call in order:
            times[name][side].append(per_call(call))
    return {name: [statistics.median(v), statistics.median(n)] for name, (v, n) in times.items()}


def breakdown():
    """Where a 3 x 3 det, solve and matmul spend their time, in ns a call."""
    a = np.array([[4.0, 1.0, 2.0], [1.0, 5.0, 3.0], [2.0, 3.0, 6.0]])
    b, x, c = np.array([1.0, 2.0, 3.0]), np.empty(3), np.empty((3, 3))
    result = ctypes.c_double()
    pa, pb, px, pc = a.ctypes.data, b.ctypes.data, x.ctypes.data, c.ctypes.data
    lib = velkora._c
    parts = [
        ("velkora_det, arguments ready", lambda: lib.velkora_det(3, pa, ctypes.byref(result))),
        ("velkora_solve, arguments ready", lambda: lib.velkora_solve(3, pa, pb, px)),
        ("velkora_multiply, arguments ready", lambda: lib.velkora_multiply(3, 3, 3, pa, pa, pc)),
        ("one address (the array object's data)", lambda: _library.address(a)),
        ("one address by a.ctypes.data", lambda: a.ctypes.data),
        ("shape, dtype and finiteness checks of a", lambda: _arrays.stack_of_squares(a, "det: a")),
        ("finiteness of a alone", lambda: _arrays.finite(a, "a", "")),
        ("np.isfinite(a).all()", lambda: np.isfinite(a).all()),
        ("np.empty((3, 3))", lambda: np.empty((3, 3))),
        ("np.float64 of a ctypes double", lambda: np.float64(result.value)),
        ("velkora.det", lambda: velkora.det(a)),
        ("numpy.linalg.det", lambda: np.linalg.det(a)),
        ("velkora.solve", lambda: velkora.solve(a, b)),
        ("numpy.linalg.solve", lambda: np.linalg.solve(a, b)),
        ("velkora.matmul", lambda: velkora.matmul(a, a)),
        ("numpy.matmul", lambda: np.matmul(a, a)),
    ]
    return [(name, min(per_call(f, 0.01) for _ in range(7)) * 1e9) for name, f in parts]


def bounds(n=100):
    """At order n, the module's call with its arguments ready against the
    package's and numpy's, in us a call: what bounds a ratio the package's
    own steps cannot change."""
    rng = np.random.default_rng(n)
    a, m = rng.uniform(-1, 1, (n, n)) + n * np.eye(n), rng.uniform(-1, 1, (n, n))
    b, x, c, result = rng.uniform(-1, 1, n), np.empty(n), np.empty((n, n)), ctypes.c_double()
    pa, pm, pb, px, pc = (v.ctypes.data for v in (a, m, b, x, c))
    lib = velkora._c
    rows = [
        ("det", lambda: lib.velkora_det(n, pa, ctypes.byref(result)), lambda: velkora.det(a), lambda: np.linalg.det(a)),
        ("solve", lambda: lib.velkora_solve(n, pa, pb, px), lambda: velkora.solve(a, b),
         lambda: np.linalg.solve(a, b)),
        ("matmul", lambda: lib.velkora_multiply(n, n, n, pa, pm, pc), lambda: velkora.matmul(a, m),
         lambda: np.matmul(a, m)),
    ]
    return [(name, *(statistics.median(per_call(f) for _ in range(7)) * 1e6 for f in calls))
            for name, *calls in rows]


def main():
    if sys.argv[1:] == ["--once"]:
        print(json.dumps(once()))
        return
    runs = int(sys.argv[sys.argv.index("--runs") + 1]) if "--runs" in sys.argv else 3
    results = [json.loads(subprocess.run([sys.executable, __file__, "--once"], capture_output=True, text=True,
                                         check=True).stdout) for _ in range(runs)]
    print(f"velkora {velkora.__version__} ({velkora.library_path}), numpy {np.__version__}; "
          f"median of {runs} runs of {REPETITIONS} interleaved repetitions")
    print("| workload | velkora | numpy | ratio | lowest | highest |\n|---|---:|---:|---:|---:|---:|")
    for name in results[0]:
        ratios = [r[name][0] / r[name][1] for r in results]
        v = statistics.median(r[name][0] for r in results) * 1e6
        n = statistics.median(r[name][1] for r in results) * 1e6
        print(f"| {name} | {v:.2f} us | {n:.2f} us | {statistics.median(ratios):.3f} | {min(ratios):.3f} | "
              f"{max(ratios):.3f} |")
    print("\nwhere a 3 x 3 call goes (ns a call, best of 7):")
    for name, ns in breakdown():
        print(f"  {ns:7.0f}  {name}")
    print("\nat order 100 (us a call, median of 7): the module's call alone, the package's, numpy's")
    for name, module, package, numpys in bounds():
        print(f"  {name:7} {module:8.2f} {package:8.2f} {numpys:8.2f}   module / numpy {module / numpys:.3f}")


if __name__ == "__main__":
    main()
