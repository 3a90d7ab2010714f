"""solve with several right-hand sides and round_half_toward_zero over an
array, each one call of velkora_c: the bits of the one-column and one-value
calls."""
import ctypes

import numpy as np
import pytest
from conftest import bits

import velkora


@pytest.mark.parametrize("n, k", [(1, 1), (6, 3), (40, 10), (120, 7)])
def test_solve_of_columns_has_the_bits_of_each_column_alone(n, k):
    rng = np.random.default_rng(n * 100 + k)
    a, b = rng.uniform(-1, 1, (n, n)), rng.uniform(-1, 1, (n, k))
    b[0, 0], b[-1, -1] = 1e300, -5e-324  # an overflowing column and a subnormal
    x = velkora.solve(a, b)
    assert x.shape == (n, k)
    assert bits(x.reshape(-1)) == bits(np.column_stack([velkora.solve(a, b[:, j]) for j in range(k)]).reshape(-1))


def test_solve_of_columns_singular_and_empty():
    singular = np.array([[1.0, 2.0], [2.0, 4.0]])
    with pytest.raises(np.linalg.LinAlgError):
        velkora.solve(singular, np.ones((2, 3)))
    # no right-hand side: nothing to solve, as numpy.linalg.solve
    assert velkora.solve(singular, np.ones((2, 0))).shape == (2, 0)


def test_round_of_an_array_has_the_bits_of_each_value_alone():
    x = np.array([0.5, -0.5, 1.5, -2.5, 0.49999999999999994, 2147483646.5, 2147483648.0, -2147483649.0,
                  np.inf, -np.inf, np.nan, -0.0, 5e-324, 1e300, -1e300, 3.7, -3.7])
    x = np.concatenate([x, np.random.default_rng(3).uniform(-1e6, 1e6, 1000)]).reshape(1, -1, 1)
    one = ctypes.c_int()
    expected = []
    for value in x.reshape(-1):
        assert velkora._c.velkora_round(float(value), ctypes.byref(one)) == velkora.OK
        expected.append(one.value)
    rounded = velkora.round_half_toward_zero(x)
    assert rounded.dtype == np.int32 and rounded.shape == x.shape
    assert rounded.reshape(-1).tolist() == expected
    assert velkora.round_half_toward_zero(-2.5) == -2
    assert velkora.round_half_toward_zero(np.empty((0, 3))).shape == (0, 3)
