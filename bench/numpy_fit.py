"""Times numpy.polyfit on the benchmark's fit workloads; prints one JSON line
per workload: {"name": "fit/numpy/N/M", "median_ns": ...}. The points are
the benchmark binary's own, from the program fit_points (built beside it),
so that numpy fits the very values Velkora does.
    numpy_fit.py FIT_POINTS
With --blas, prints instead the BLAS that numpy calls, its kernels and its
threads, as threadpoolctl finds them."""
import json
import subprocess
import sys
import time

import numpy as np


def points(program, n):
    """x and y, n doubles each, as fit_points writes them."""
    out = subprocess.run([program, str(n)], stdout=subprocess.PIPE, check=True).stdout
    xy = np.frombuffer(out, dtype=np.float64)
    if xy.size != 2 * n:
        raise RuntimeError(f"{program} {n}: {xy.size} doubles, not {2 * n}")
    return xy[:n].copy(), xy[n:].copy()


def blas():
    try:
        import threadpoolctl
    except ImportError:
        return "not checked (no threadpoolctl)"
    found = [f"{i['internal_api']} {i['version']} ({i.get('architecture')} kernels, "
             f"{i['num_threads']} thread{'s' if i['num_threads'] != 1 else ''})"
             for i in threadpoolctl.threadpool_info() if i["user_api"] == "blas"]
    return ", ".join(found) or "none found"


def main():
    if sys.argv[1:] == ["--blas"]:
        print(blas())
        return 0
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    for n in (100, 10000, 1000000, 10000000):
        x, y = points(sys.argv[1], n)
        for m in (3, 10):
            repeats = max(5, min(200, int(2e6 // n)))
            times = []
            for _ in range(repeats):
                start = time.perf_counter_ns()
                np.polyfit(x, y, m)
                times.append(time.perf_counter_ns() - start)
            times.sort()
            print(json.dumps({"name": f"fit/numpy/{n}/{m}", "median_ns": times[len(times) // 2]}))


if __name__ == "__main__":
    sys.exit(main())
