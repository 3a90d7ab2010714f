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


@pytest.mark.parametrize("fit", [velkora.polyfit, velkora.fit])
def test_a_degree_that_is_no_int_is_named(fit):
    # numpy.polyfit takes int(deg); velkora refuses a float degree, saying which argument.
    with pytest.raises(TypeError, match=r"^(poly)?fit: deg must be an int, got float 1\.5$"):
        fit([1, 2, 3], [1, 2, 3], 1.5)


def numpys_exception(call):
    try:
        call()
    except Exception as error:  # numpy's UFuncTypeError is a TypeError
        return np.linalg.LinAlgError if isinstance(error, np.linalg.LinAlgError) else \
            TypeError if isinstance(error, TypeError) else type(error)
    return None


STRINGS = [["1", "2"], ["3", "4"]]
# the same call of velkora's and of numpy's function
REFUSED_BY_NUMPY = {
    "det(None)": ("det", (None,), "a .*shape \\(\\)"),
    "det(3.0)": ("det", (3.0,), "a .*shape \\(\\)"),
    "det 1-D": ("det", ([1.0, 2.0],), "a .*shape \\(2,\\)"),
    "det not square": ("det", (np.ones((2, 3)),), "a must be square .*shape \\(2, 3\\)"),
    "det strings": ("det", (STRINGS,), "a must hold ints or floats.*strings"),
    "det objects": ("det", (np.array([[1, 2], [3, 4]], dtype=object),), "a must hold .*objects"),
    "solve 0-d a": ("solve", (3.0, 3.0), "a .*shape \\(\\)"),
    "solve 0-d b": ("solve", ([[2.0]], 3.0), "b must be .*shape \\(\\)"),
    "solve None b": ("solve", ([[2.0]], None), "b must hold .*objects"),
    "solve b too short": ("solve", (A, [1, 2]), "b must be .*shape \\(2,\\)"),
    "solve string b": ("solve", (np.eye(2), ["1", "2"]), "b must hold .*strings"),
    "matmul(3.0, 4.0)": ("matmul", (3.0, 4.0), "a must have at least one dimension"),
    "matmul(None, 1-D)": ("matmul", (None, [1.0]), "a must have at least one dimension"),
    "matmul(1-D, 3.0)": ("matmul", ([1.0], 3.0), "b must have at least one dimension"),
    "matmul strings": ("matmul", (["1"], ["2"]), "a must hold .*strings"),
    "polyfit(1.0, 2.0, 0)": ("polyfit", (1.0, 2.0, 0), "x must be an array"),
    "polyfit 2-D x": ("polyfit", (np.ones((2, 2)), [1, 2], 1), "x must be 1-dimensional.*shapes \\(2, 2\\) and \\(2,\\)"),
    "polyfit no point": ("polyfit", ([], [], 0), "x must hold at least one point"),
    "polyfit lengths": ("polyfit", ([1, 2], [1, 2, 3], 1), "x must be 1-dimensional.*shapes \\(2,\\) and \\(3,\\)"),
    "polyfit strings": ("polyfit", (["0", "1"], [1, 2], 1), "x must hold .*strings"),
    "polyval(3.0, p)": ("polyval", (3.0, [1, 2]), "p must be a vector"),
    "polyval(None, x)": ("polyval", (None, 1.0), "p must "),
    "polyval string p": ("polyval", (["1", "2"], 1.0), "p must hold .*strings"),
}
NUMPY_NAMES = {"det": np.linalg.det, "solve": np.linalg.solve, "matmul": np.matmul, "polyfit": np.polyfit,
               "polyval": np.polyval}


@pytest.mark.parametrize("name, arguments, match", REFUSED_BY_NUMPY.values(), ids=REFUSED_BY_NUMPY.keys())
def test_what_numpy_refuses_is_refused_with_numpys_exception_naming_the_argument(name, arguments, match):
    expected = numpys_exception(lambda: NUMPY_NAMES[name](*arguments))
    assert expected is not None
    with pytest.raises(expected, match=f"{name}: {match}"):
        getattr(velkora, name)(*arguments)


# numpy computes these in the values' own algebra; velkora computes in doubles only
REFUSED_BY_VELKORA = {
    "complex array": (lambda: velkora.det(np.array([[1j, 0], [0, 1]])), "det: a must be real, not complex"),
    "complex64 b": (lambda: velkora.solve(np.eye(2), np.ones(2, np.complex64)), "b must be real"),
    "complex matmul": (lambda: velkora.matmul(np.ones(2), np.ones(2) * 1j), "b must be real"),
    "complex polyval x": (lambda: velkora.polyval([1.0, 2.0], np.array([1j])), "x must be real"),
    "booleans": (lambda: velkora.matmul([True, True], [True, True]), "a must hold .*booleans"),
    "boolean matrix": (lambda: velkora.det(np.eye(2, dtype=bool)), "a must hold .*booleans"),
    "objects": (lambda: velkora.matmul(np.array([1, 2], dtype=object), [1, 2]), "a must hold .*objects"),
    "rank(None)": (lambda: velkora.rank(None), "a must hold .*objects"),
    "boolean points": (lambda: velkora.polyfit([False, True], [1, 2], 1), "x must hold .*booleans"),
    "boolean rounding": (lambda: velkora.round_half_toward_zero([True]), "x must hold .*booleans"),
}


@pytest.mark.parametrize("call, match", REFUSED_BY_VELKORA.values(), ids=REFUSED_BY_VELKORA.keys())
def test_booleans_objects_and_complex_values_are_refused_with_type_error(call, match):
    with pytest.raises(TypeError, match=match):
        call()


@pytest.mark.parametrize("dtype", [np.float16, np.float32, np.longdouble, np.int8, np.uint64, ">f8"])
def test_ints_and_floats_of_any_width_are_their_float64_values(dtype):
    given = np.array([[4, 1], [1, 3]], dtype=dtype)
    assert bits([velkora.det(given)]) == bits([velkora.det([[4.0, 1.0], [1.0, 3.0]])])


# call, the type of its result (numpy's, but float64 wherever numpy keeps a narrower dtype)
RESULT_TYPES = {
    "det": (lambda: velkora.det(A), np.float64),
    "det of a stack": (lambda: velkora.det(np.stack([A, A])).dtype, np.float64),
    "rank": (lambda: velkora.rank(A), int),
    "rank of a scalar": (lambda: velkora.rank(3.0), int),
    "matmul of two vectors": (lambda: velkora.matmul([1, 2], [3, 4]), np.float64),
    "polyval at a scalar": (lambda: velkora.polyval([1, 2], 3), np.float64),
    "rounding of a scalar": (lambda: velkora.round_half_toward_zero(2.5), int),
    "rounding of an array": (lambda: velkora.round_half_toward_zero([2.5]).dtype, np.int32),
    "solve of float32": (lambda: velkora.solve(np.eye(2, dtype=np.float32), [1, 2]).dtype, np.float64),
}


@pytest.mark.parametrize("call, kind", RESULT_TYPES.values(), ids=RESULT_TYPES.keys())
def test_results_have_numpys_types(call, kind):
    result = call()
    assert (result == kind) if isinstance(result, np.dtype) else type(result) is kind


def test_rank_of_a_scalar_and_a_vector_as_numpy():
    for given in (3.0, 0.0, [1, 0, 0, 0], np.zeros(4), [1]):
        assert velkora.rank(given) == np.linalg.matrix_rank(given), given


def spoiled(array, index, value):
    array[index] = value
    return array


NON_FINITE = {
    "det": (lambda: velkora.det([[1, 2], [np.nan, 4]]), r"det: a\[1, 0\] is nan"),
    "det of a stack": (lambda: velkora.det([[[1, 0], [0, 1]], [[1, np.inf], [0, 1]]]), r"det: a\[1, 0, 1\] is inf"),
    "rank": (lambda: velkora.rank([[np.nan, 1], [1, 1]]), r"rank: a\[0, 0\] is nan"),
    "rank of a scalar": (lambda: velkora.rank(np.nan), r"^rank: a is nan"),
    "solve a": (lambda: velkora.solve([[1, 2], [3, -np.inf]], [1, 2]), r"solve: a\[1, 1\] is -inf"),
    "solve b": (lambda: velkora.solve(np.eye(2), [1, np.nan]), r"solve: b\[1\] is nan"),
    "solve b columns": (lambda: velkora.solve(np.eye(2), [[1, 2], [np.inf, 3]]), r"solve: b\[1, 0\] is inf"),
    "polyfit": (lambda: velkora.polyfit([0, 1, 2], [1, np.inf, 3], 1), r"polyfit: y\[1\] is inf"),
    "fit": (lambda: velkora.fit([0, np.nan, 2], [1, 2, 3], 1), r"fit: x\[1\] is nan"),
    # beyond the few elements tested one by one
    "det 8 x 8": (lambda: velkora.det(spoiled(np.eye(8), (0, 3), np.nan)), r"det: a\[0, 3\] is nan"),
    "solve 8 x 8, b": (lambda: velkora.solve(np.eye(8), spoiled(np.ones(8), 7, -np.inf)), r"solve: b\[7\] is -inf"),
    "rank 6 x 6": (lambda: velkora.rank(spoiled(np.eye(6), (5, 5), np.inf)), r"rank: a\[5, 5\] is inf"),
}


@pytest.mark.parametrize("call, match", NON_FINITE.values(), ids=NON_FINITE.keys())
def test_an_infinity_or_a_nan_is_refused_by_name(call, match, monkeypatch):
    monkeypatch.setattr(velkora, "_c", None)  # before any work: the module is never called
    with pytest.raises(ValueError, match=match):
        call()


def test_matmul_and_polyval_propagate_infinities_and_nans_as_numpy():
    a, b = np.array([[np.inf, 1.0], [np.nan, 0.0], [1.0, 2.0]]), np.array([[0.0, 1.0], [1.0, -1.0]])
    p, x = [1.0, -2.0, 1.0], [np.inf, -np.inf, np.nan, 1.0]
    with np.errstate(invalid="ignore"):
        pairs = [(velkora.matmul(a, b), a @ b), (velkora.polyval(p, x), np.polyval(p, x))]
    for mine, numpys in pairs:
        assert np.isnan(mine).tolist() == np.isnan(numpys).tolist()
        assert np.isinf(mine).tolist() == np.isinf(numpys).tolist()


def test_finite_values_whose_squares_overflow_are_taken():
    big = np.full((8, 8), 1e300) + np.eye(8)  # no NaN, no infinity: more than the elements tested one by one
    assert velkora.det(big) == velkora.det(big.copy(order="F")) and velkora.rank(big) >= 1
    assert velkora.solve(np.eye(8) * 1e300, np.full(8, 1e300)).tolist() == [1.0] * 8


@pytest.mark.parametrize("view", [lambda x: x, lambda x: x[3:], lambda x: x.reshape(8, 8)[2:, 1:], lambda x: x[:0],
                                  lambda x: x.reshape(8, 8).view(np.matrix)], ids=["whole", "offset", "block", "empty",
                                                                                  "subclass"])
def test_the_address_read_from_the_array_is_numpys(view):
    from velkora import _library
    array = view(np.arange(64.0))
    assert (_library.address(array) or 0) == array.ctypes.data
