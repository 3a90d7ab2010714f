"""Where the microseconds of the Python package's calls go: the parts of a
3 x 3 det, solve and matmul (the module's call with its arguments ready,
the address of an array, the checks), and at order 100 the module's call
alone beside the package's and numpy's, which bounds the ratio the
package's own steps can reach. bench/run (bench/python_vs_numpy.py) times
the calls themselves against numpy.

    OPENBLAS_NUM_THREADS=1 taskset -c 12 /usr/bin/python3 bench/python_call_cost.py

with VELKORA_C_LIBRARY naming an optimised velkora_c (build/release) and
PYTHONPATH=python, OPENBLAS_CORETYPE and OPENBLAS_L2_SIZE unset.
"""
import ctypes
import statistics
import time

import numpy as np

import velkora
from velkora import _arrays, _library


def per_call(function, seconds=0.02):
    """Seconds per call, from enough calls to last about seconds."""
    start = time.perf_counter()
    function()
    first = time.perf_counter() - start
    count = max(1, int(seconds / max(first, 1e-7)))
    start = time.perf_counter()
    for _ in range(count):
        function()
    return (time.perf_counter() - start) / count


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
    print(f"velkora {velkora.__version__} ({velkora.library_path}), numpy {np.__version__}")
    print("where a 3 x 3 call goes (ns a call, best of 7):")
    for name, ns in breakdown():
        print(f"  {ns:7.0f}  {name}")
    print("\nat order 100 (us a call, median of 7): the module's call alone, the package's, numpy's")
    for name, module, package, numpys in bounds():
        print(f"  {name:7} {module:8.2f} {package:8.2f} {numpys:8.2f}   module / numpy {module / numpys:.3f}")


if __name__ == "__main__":
    main()
