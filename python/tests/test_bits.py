"""Every case of the C interface's cases file through the Python package:
the same status and the same bits as the C++ entry points gave (velkora_polyfit's
cases through polyfit's method="normal", which calls it)."""
import numpy as np
import pytest
from conftest import bits, cases

import velkora


@pytest.mark.parametrize("name, n, a, status, expected", cases("det", "rank", "solve", "multiply"))
def test_linear_algebra_has_the_bits_of_the_cxx_calls(name, n, a, status, expected):
    if name == "det":
        assert bits([velkora.det(a.reshape(n[0], n[0]))]) == bits(expected)
    elif name == "rank":
        assert [velkora.rank(a.reshape(n[0], n[1]))] == expected
    elif name == "solve":
        m, b = a[: n[0] ** 2].reshape(n[0], n[0]), a[n[0] ** 2 :]
        if status == 1:
            with pytest.raises(np.linalg.LinAlgError):
                velkora.solve(m, b)
        else:
            assert bits(velkora.solve(m, b)) == bits(expected)
    else:
        rows, inner, cols = n
        left, right = a[: rows * inner].reshape(rows, inner), a[rows * inner :].reshape(inner, cols)
        assert bits(velkora.matmul(left, right).reshape(-1)) == bits(expected)


@pytest.mark.parametrize("name, n, a, status, expected", cases("polyfit", "polyval", "polyval_array", "round"))
def test_polynomials_have_the_bits_of_the_cxx_calls(name, n, a, status, expected):
    if name == "polyfit":
        x, y = a[: n[0]], a[n[0] :]
        if status == 1:
            with pytest.raises(np.linalg.LinAlgError):
                velkora.polyfit(x, y, n[1], method="normal")
        else:
            assert bits(velkora.polyfit(x, y, n[1], method="normal")) == bits(expected)
    elif name == "polyval":
        assert bits([velkora.polyval(a[:-1], a[-1])]) == bits(expected)
    elif name == "polyval_array":
        assert bits(velkora.polyval(a[: n[0] + 1], a[n[0] + 1 :])) == bits(expected)
    else:
        assert [velkora.round_half_toward_zero(a[0])] == expected
