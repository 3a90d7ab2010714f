"""A pytest plugin that puts velkora's functions in numpy's places before
numpy's own tests are imported: numpy.linalg.det, solve and matrix_rank,
numpy.matmul, numpy.polyfit and numpy.polyval (the names the tests call; what
numpy calls inside itself is left alone). It records, per test, the calls
that reached velkora and how the test ended, into the JSON file named by
VELKORA_NUMPY_SUITE_RECORD.

VELKORA_NUMPY_SUITE_MODE=delegated hands to numpy every call that falls
under one of velkora's documented differences (the inputs velkora refuses,
numpy's extra arguments) and gives velkora's results numpy's dtype, noting
the difference: a test that fails as substituted and passes delegated fails
for the differences noted, and for no other reason.
"""
import json
import os

import numpy as np
import pytest

import velkora

MODE = os.environ.get("VELKORA_NUMPY_SUITE_MODE", "substituted")
PLACES = [  # (module, attribute, velkora's function)
    (np.linalg, "det", velkora.det),
    (np.linalg, "solve", velkora.solve),
    (np.linalg, "matrix_rank", velkora.rank),
    (np, "matmul", velkora.matmul),
    (np, "polyfit", velkora.polyfit),
    (np, "polyval", velkora.polyval),
]
# Arguments numpy takes and velkora does not, by function (positional ones
# beyond velkora's counted as such too).
EXTRA = {"det": ("out",), "solve": ("out",), "matrix_rank": ("tol", "hermitian"),
         "matmul": ("out", "axes", "axis", "keepdims", "casting", "order", "dtype", "subok", "signature"),
         "polyfit": ("rcond", "full"), "polyval": ()}
POSITIONAL = {"det": 1, "solve": 2, "matrix_rank": 1, "matmul": 2, "polyfit": 7, "polyval": 2}
KINDS = {"c": "complex input", "b": "booleans refused", "O": "objects refused", "U": "strings refused",
         "S": "strings refused"}

records = {}
current = {"test": None}


def _record():
    return records.setdefault(current["test"], {"calls": 0, "causes": set(), "outcome": None, "error": ""})


def _documented(name, arguments, keywords):
    """The documented difference a call falls under, or None."""
    given = [k for k, v in keywords.items() if k in EXTRA[name] and not (k == "rcond" and v is None)
             and not (k == "full" and v is False)]
    if given or len(arguments) > POSITIONAL[name]:
        return "numpy's extra arguments (out=, axes=, tol=, hermitian=)"
    for value in list(arguments) + list(keywords.values()):
        try:
            kind = np.asarray(value).dtype.kind
        except Exception:  # ragged input: let the functions say
            continue
        if kind in KINDS:
            return KINDS[kind]
    return None


def _as_numpys(result, expected):
    """velkora's result in the type numpy gives (float32, ints, ...)."""
    if isinstance(expected, np.ndarray):
        return np.asarray(result).astype(expected.dtype).view(type(expected))
    return type(expected)(result)


class _Substitute:
    """velkora's function in numpy's place. An instance, not a function, so
    that a test class holding it (TestMatmul's matmul = np.matmul) calls it
    as numpy's ufunc is called, not as a method."""

    def __init__(self, name, numpys, velkoras):
        self.name, self.numpys, self.velkoras = name, numpys, velkoras

    def __call__(self, *arguments, **keywords):
        record = _record()
        record["calls"] += 1
        if MODE != "delegated":
            return self.velkoras(*arguments, **keywords)
        cause = _documented(self.name, arguments, keywords)
        if cause:
            record["causes"].add(cause)
            return self.numpys(*arguments, **keywords)
        result = self.velkoras(*arguments, **keywords)
        try:
            expected = self.numpys(*arguments, **keywords)
        except Exception:
            return result
        differs = type(expected) is not type(result) or getattr(expected, "dtype", None) != getattr(result, "dtype", None)
        if differs and not (self.name == "matrix_rank" and np.ndim(result) == 0):  # an int for numpy's int64
            record["causes"].add("float64 results")
            return _as_numpys(result, expected)
        return result


def pytest_configure(config):
    for module, attribute, function in PLACES:
        setattr(module, attribute, _Substitute(attribute, getattr(module, attribute), function))


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_protocol(item, nextitem):
    current["test"] = item.nodeid
    _record()
    yield
    current["test"] = None


def pytest_runtest_logreport(report):
    record = records.setdefault(report.nodeid, {"calls": 0, "causes": set(), "outcome": None, "error": ""})
    if report.when == "call" or report.outcome != "passed":
        if record["outcome"] in (None, "passed"):
            record["outcome"] = report.outcome
        if report.outcome == "failed":
            record["error"] = str(report.longrepr.reprcrash.message) if hasattr(report.longrepr, "reprcrash") \
                else str(report.longrepr)[-500:]


def pytest_sessionfinish(session):
    path = os.environ.get("VELKORA_NUMPY_SUITE_RECORD")
    if path:
        with open(path, "w") as out:
            json.dump({k: dict(v, causes=sorted(v["causes"])) for k, v in records.items()}, out, indent=1)
