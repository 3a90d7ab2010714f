"""numpy's conventions: what the functions accept and return, what they
leave alone, and the exceptions of numpy's world."""
import numpy as np
import pytest
from conftest import bits

import velkora

A = [[4.0, 1.0, 2.0], [1.0, 5.0, 3.0], [2.0, 3.0, 6.0]]


@pytest.mark.parametrize(
    "given",
    [
        A,  # a list of lists
        np.array(A, dtype=np.int64) + 0,  # ints (exact here)
        np.asfortranarray(A),  # Fortran order
        np.array([[4, 0, 1, 0, 2], [0, 0, 0, 0, 0], [1, 0, 5, 0, 3], [0, 0, 0, 0, 0], [2, 0, 3, 0, 6]],
                 dtype=np.float64)[::2, ::2],  # strided
        np.array(A, dtype=np.float32),  # single precision, exact here
    ],
    ids=["list", "ints", "fortran", "strided", "float32"],
)
def test_anything_array_like_gives_the_bits_of_the_c_ordered_doubles(given):
    reference = np.array(A)
    assert bits([velkora.det(given)]) == bits([velkora.det(reference)])
    assert velkora.rank(given) == 3
    assert bits(velkora.solve(given, [1, 2, 3])) == bits(velkora.solve(reference, np.array([1.0, 2.0, 3.0])))
    assert bits(velkora.matmul(given, given)) == bits(velkora.matmul(reference, reference))


def test_the_callers_arrays_are_never_changed():
    a, b = np.array(A), np.array([1.0, 2.0, 3.0])
    f = np.asfortranarray(A)
    x, y = np.linspace(-1, 1, 7), np.linspace(-1, 1, 7) ** 2
    copies = [v.copy(order="K") for v in (a, b, f, x, y)]
    velkora.det(a), velkora.rank(f), velkora.solve(a, b), velkora.matmul(f, a)
    velkora.polyval(velkora.polyfit(x, y, 2), x)
    for before, after in zip(copies, (a, b, f, x, y)):
        assert bits(before) == bits(after) and before.flags.c_contiguous == after.flags.c_contiguous


def test_results_take_numpys_shapes_and_orders():
    assert velkora.polyfit([0, 1, 2, 3], [1, 3, 5, 7], 1).tolist() == [2.0, 1.0]  # highest power first
    p = np.array([2.0, -1.0, 0.5])
    assert isinstance(velkora.polyval(p, 2.0), np.float64) and velkora.polyval(p, 2.0) == 6.5
    grid = np.arange(6.0).reshape(2, 3)
    assert velkora.polyval(p, grid).shape == (2, 3)
    assert velkora.polyval(p, grid).tolist() == np.polyval(p, grid).tolist()  # exact for these
    assert velkora.polyval([], [1.0, 2.0]).tolist() == [0.0, 0.0]  # as numpy.polyval
    m = np.array([[1.0, 2.0], [3.0, 4.0]])
    assert velkora.matmul(m, [1.0, 1.0]).tolist() == [3.0, 7.0]  # a 1-D right operand: a column
    assert velkora.matmul([1.0, 1.0], m).tolist() == [4.0, 6.0]  # a 1-D left operand: a row
    assert velkora.matmul([1.0, 2.0], [3.0, 4.0]) == 11.0
    x = velkora.solve(m, [[5.0, 1.0], [6.0, 0.0]])  # one right-hand side per column
    assert x.shape == (2, 2) and x[:, 0].tolist() == [-4.0, 4.5]
    assert velkora.det(np.zeros((0, 0))) == 1.0 and velkora.rank(np.zeros((0, 3))) == 0
    assert velkora.round_half_toward_zero(2.5) == 2 and velkora.round_half_toward_zero(-2.5) == -2
    assert velkora.round_half_toward_zero([[0.5, 1.5], [np.nan, 1e300]]).tolist() == [[0, 1], [0, 2**31 - 1]]


@pytest.mark.parametrize(
    "call, error",
    [
        (lambda: velkora.solve([[1, 2], [2, 4]], [1, 1]), np.linalg.LinAlgError),
        (lambda: velkora.polyfit([1, 1, 1], [1, 2, 3], 1), np.linalg.LinAlgError),
        (lambda: velkora.det([[1, 2, 3], [4, 5, 6]]), ValueError),
        (lambda: velkora.det([1, 2]), ValueError),
        (lambda: velkora.solve(A, [1, 2]), ValueError),
        (lambda: velkora.matmul(A, [[1, 2]]), ValueError),
        (lambda: velkora.matmul(np.zeros((2, 2, 2)), A), ValueError),
        (lambda: velkora.polyfit([1, 2], [1, 2, 3], 1), ValueError),
        (lambda: velkora.polyfit([1, 2], [1, 2], 2), ValueError),
        (lambda: velkora.polyfit([1, 2], [1, 2], -1), ValueError),
        (lambda: velkora.polyfit([1, 2], [1, 2], 1.5), TypeError),
        (lambda: velkora.polyval([[1, 2]], 1.0), ValueError),
        (lambda: velkora.det([[1j, 0], [0, 1]]), TypeError),
    ],
    ids=["singular solve", "singular fit", "det not square", "det 1-D", "solve b too short", "matmul misfit",
         "matmul 3-D", "fit lengths", "fit too few points", "fit negative degree", "fit float degree",
         "polyval 2-D p", "complex"],
)
def test_failures_raise_numpys_exceptions(call, error):
    with pytest.raises(error):
        call()


def test_a_singular_system_says_why():
    with pytest.raises(np.linalg.LinAlgError, match="pivot is not greater than 1e-10"):
        velkora.solve([[1, 2], [2, 4]], [1, 1])
