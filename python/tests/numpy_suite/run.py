"""numpy's own tests of det, solve, matrix_rank, matmul, polyfit and
polyval run with velkora's functions in numpy's places, every failure
classified by the documented difference it comes from.

    python3 python/tests/numpy_suite/run.py        # VELKORA_C_LIBRARY as for the tests

The tests (of the numpy that runs this) are run twice by the plugin
substitution.py: as substituted, and with the calls that fall under a
documented difference handed to numpy (delegated). A test that fails as
substituted must pass delegated; the differences its calls met are its
causes. Prints the counts by cause; exits 1 when a failure has no
documented cause (or the tests could not be found), 0 otherwise.
"""
import json
import os
import subprocess
import sys
import tempfile
from collections import Counter
from pathlib import Path

import numpy as np

HERE = Path(__file__).resolve().parent
NUMPY = Path(np.__file__).resolve().parent
# numpy's tests that call the substituted names. TestMatmulOperator and
# test_matmul_inplace test the @ operator of numpy's arrays, which no
# substitution reaches.
TESTS = [
    "linalg/tests/test_linalg.py::TestSolve",
    "linalg/tests/test_linalg.py::TestDet",
    "linalg/tests/test_linalg.py::TestMatrixRank",
    "linalg/tests/test_linalg.py::test_reduced_rank",
    "core/tests/test_multiarray.py::TestMatmul",
    "core/tests/test_multiarray.py::test_matmul_axes",
    "lib/tests/test_polynomial.py",
]


def run(mode, record):
    env = dict(os.environ, VELKORA_NUMPY_SUITE_MODE=mode, VELKORA_NUMPY_SUITE_RECORD=str(record),
               PYTHONPATH=os.pathsep.join([str(HERE)] + [p for p in [os.environ.get("PYTHONPATH")] if p]))
    # --noconftest: numpy's conftest.py needs hypothesis, which its tests here do not.
    command = [sys.executable, "-m", "pytest", "-q", "-p", "no:cacheprovider", "--noconftest", "-p", "substitution",
               "-W", "ignore", "--tb=no", "--no-header", "-rN"] + [str(NUMPY / t) for t in TESTS]
    subprocess.run(command, env=env, stdout=subprocess.DEVNULL, timeout=600)
    return json.loads(record.read_text())


def main():
    missing = [t for t in TESTS if not (NUMPY / t.split("::")[0]).exists()]
    if missing:
        print(f"numpy's tests are not installed with {NUMPY}: {', '.join(missing)}")
        return 1
    with tempfile.TemporaryDirectory() as folder:
        substituted = run("substituted", Path(folder) / "substituted.json")
        delegated = run("delegated", Path(folder) / "delegated.json")
    reached = {k: v for k, v in substituted.items() if v["calls"]}
    failed = {k: v for k, v in substituted.items() if v["outcome"] == "failed"}
    by_cause, combined, unexplained = Counter(), Counter(), []
    for test, record in sorted(failed.items()):
        other = delegated.get(test, {})
        if other.get("outcome") != "passed" or not other.get("causes"):
            unexplained.append((test, record["error"], other.get("error", "not run")))
            continue
        combined[", ".join(other["causes"])] += 1
        by_cause.update(other["causes"])
    print(f"numpy {np.__version__} ({NUMPY}): {len(substituted)} tests, {len(reached)} of them calling velkora "
          f"({sum(v['calls'] for v in substituted.values())} calls); "
          f"{sum(v['outcome'] == 'passed' for v in reached.values())} of these pass, {len(failed)} fail")
    print("failures by the documented differences their calls meet (a failure may meet several):")
    for cause, count in by_cause.most_common():
        print(f"  {count:4}  {cause}")
    print("failures by their set of differences:")
    for causes, count in combined.most_common():
        print(f"  {count:4}  {causes}")
    for test, error, other in unexplained:
        print(f"NOT A DOCUMENTED DIFFERENCE: {test}\n    substituted: {error[:300]}\n    delegated: {other[:300]}")
    if not reached:
        print("no test reached velkora: the substitution failed")
        return 1
    return 1 if unexplained else 0


if __name__ == "__main__":
    sys.exit(main())
