"""What the tests share: the cases whose bits the C++ entry points give
(tests/c_interface/cases.txt of the source tree), read as numpy arrays."""
import struct
from pathlib import Path

import numpy as np
import pytest

CASES = Path(__file__).resolve().parents[2] / "tests" / "c_interface" / "cases.txt"
INT_ARGUMENTS = {"multiply": 3, "det": 1, "solve": 1, "polyval": 1, "round": 0}


def from_hex(word):
    return struct.unpack("<d", struct.pack("<Q", int(word, 16)))[0]


def bits(values):
    """The 64 bits of every double, for comparing results exactly."""
    return np.asarray(values, dtype=np.float64).view(np.uint64).tolist()


def cases(*names):
    """(name, ints, inputs, status, outputs) of every case of those functions."""
    found = []
    for line in CASES.read_text().splitlines():
        if not line or line.startswith("#"):
            continue
        left, right = line.split(" = ")
        words = left.split()
        name = words[0]
        if name not in names:
            continue
        k = INT_ARGUMENTS.get(name, 2)
        ints = [int(w) for w in words[1 : 1 + k]]
        inputs = np.array([from_hex(w) for w in words[1 + k :]], dtype=np.float64)
        results = right.split()
        status = int(results[0])
        if name in ("rank", "equal", "round"):
            outputs = [int(w) for w in results[1:]]
        else:
            outputs = [from_hex(w) for w in results[1:]]
        found.append(pytest.param(name, ints, inputs, status, outputs, id=line[:40]))
    return found
