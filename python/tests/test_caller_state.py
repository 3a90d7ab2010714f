"""What numpy does not promise: the same bits whatever rounding mode the
calling program set. Here the caller rounds upward (fesetround, as a C
extension or an embedding program may leave it); numpy's polyfit and matmul
then compute other bits, velkora's are those of round-to-nearest and the
caller's mode is given back."""
import ctypes
import ctypes.util
import platform

import numpy as np
import pytest
from conftest import bits

import velkora

# <fenv.h>'s FE_UPWARD and FE_TONEAREST on the processors whose values are known here.
MODES = {"x86_64": (0x800, 0), "AMD64": (0x800, 0), "i686": (0x800, 0), "aarch64": (0x400000, 0)}
libm = ctypes.CDLL(ctypes.util.find_library("m"))

pytestmark = pytest.mark.skipif(platform.machine() not in MODES, reason="rounding-mode values unknown here")


def compute(x, y, a):
    return [
        velkora.polyfit(x, y, 3),
        velkora.matmul(a, a),
        velkora.solve(a, y[:6]),
        np.array([velkora.det(a)]),
        velkora.polyval(velkora.polyfit(x, y, 3), x),
    ]


def test_the_same_bits_when_the_caller_rounds_upward():
    upward, nearest = MODES[platform.machine()]
    generator = np.random.default_rng(20)
    x, y = np.linspace(-1, 1, 50), generator.standard_normal(50)
    a = generator.standard_normal((6, 6))
    expected = compute(x, y, a)
    numpy_nearest = [np.polyfit(x, y, 3), a @ a]

    assert libm.fesetround(upward) == 0
    try:
        got = compute(x, y, a)
        mode_after = libm.fegetround()
        numpy_upward = [np.polyfit(x, y, 3), a @ a]
    finally:
        libm.fesetround(nearest)

    assert [bits(v) for v in got] == [bits(v) for v in expected]
    assert mode_after == upward  # the caller's mode given back
    # numpy computes in the caller's mode: other bits.
    assert bits(numpy_upward[0]) != bits(numpy_nearest[0])
    assert bits(numpy_upward[1]) != bits(numpy_nearest[1])
