"""Times numpy.polyfit on the benchmark's fit workloads; prints one JSON line
per workload: {"name": "fit/numpy/N/M", "median_ns": ...}. With --blas,
prints instead the BLAS that numpy calls, its kernels and its threads, as
threadpoolctl finds them."""
import json
import math
import sys
import time

import numpy as np


def points(n):
    x = -1.0 + 2.0 * np.arange(n) / n
    rng = np.random.default_rng(7)
    return x, np.sin(3.0 * x) + rng.normal(0.0, 0.01, n)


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
    for n in (100, 10000, 1000000, 10000000):
        x, y = points(n)
        for m in (3, 10):
            repeats = max(3, min(200, int(2e6 // n)))
            times = []
            for _ in range(repeats):
                start = time.perf_counter_ns()
                np.polyfit(x, y, m)
                times.append(time.perf_counter_ns() - start)
            times.sort()
            print(json.dumps({"name": f"fit/numpy/{n}/{m}", "median_ns": times[len(times) // 2]}))


if __name__ == "__main__":
    sys.exit(main())
