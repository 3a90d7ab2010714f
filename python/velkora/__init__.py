"""Velkora for Python: dense linear algebra and polynomial fits with the same
bits on every machine and under any floating-point state of the caller.

numpy arrays in and out over velkora_c, the library's C interface module,
with numpy's conventions::

    >>> import velkora
    >>> velkora.polyfit([0, 1, 2, 3], [1, 3, 5, 7], 1)     # highest power first
    array([2., 1.])
    >>> velkora.det([[1, 2], [3, 4]])
    -2.0

Every result has exactly the bits of the corresponding CMatrix calls of the
C++ library: the computation runs in one fixed order of double operations,
in the standard floating-point state whatever the caller set (numpy's
results can change with the BLAS build and with the caller's rounding mode
or flush-to-zero; these do not).

Anything array-like is accepted (lists, ints, Fortran-ordered or strided
arrays), converted to C-ordered float64 where needed; the caller's arrays are
never changed. Errors: numpy.linalg.LinAlgError for a singular system or fit,
MemoryError when the library cannot get the memory, ValueError for shapes and
sizes that do not fit, TypeError for complex input.
"""
import ctypes
import operator

import numpy as np
from numpy.linalg import LinAlgError

from . import _library

__all__ = ["det", "rank", "solve", "matmul", "polyfit", "polyval", "round_half_toward_zero", "library_path"]

OK, SINGULAR, INVALID_ARGUMENT, NO_MEMORY = 0, 1, 2, 3
_INT_MAX = 2**31 - 1

library_path, _c = _library.load()
_number = _c.velkora_version()
__version__ = f"{_number // 10000}.{_number // 100 % 100}.{_number % 100}"


def _checked(status, what):
    """Raises the Python exception of a failed status."""
    if status == OK:
        return
    message = _c.velkora_message(status).decode()
    if status == SINGULAR:
        raise LinAlgError(f"{what}: {message}")
    if status == NO_MEMORY:
        raise MemoryError(f"{what}: {message}")
    raise ValueError(f"{what}: {message}")


def _doubles(values, what):
    """values as a C-ordered float64 array: the caller's own when it is one
    already (velkora_c only reads it), else a converted copy."""
    if np.iscomplexobj(values):
        raise TypeError(f"{what} must be real, not complex")
    array = np.ascontiguousarray(values, dtype=np.float64)
    if any(extent > _INT_MAX for extent in array.shape):
        raise ValueError(f"{what} of shape {array.shape}: every extent must be at most {_INT_MAX}")
    return array


def _matrix(values, what):
    array = _doubles(values, what)
    if array.ndim != 2:
        raise ValueError(f"{what} must be 2-dimensional, got {array.ndim} dimension(s)")
    return array


def _square(values, what):
    array = _matrix(values, what)
    if array.shape[0] != array.shape[1]:
        raise ValueError(f"{what} must be square, got shape {array.shape}")
    return array


def det(a):
    """The determinant of the square matrix a, as numpy.linalg.det: 0.0 as
    soon as a pivot of the elimination is not greater than 1e-10 in absolute
    value (an absolute threshold, not scaled to the matrix). The last pivot
    is not tested: a matrix singular only there gives a product of rounding
    error, of any magnitude; rank or solve tell a singular matrix."""
    a = _square(a, "det: a")
    result = ctypes.c_double()
    _checked(_c.velkora_det(a.shape[0], a.ctypes.data, ctypes.byref(result)), "det")
    return np.float64(result.value)


def rank(a):
    """The rank of the matrix a (a 1-D array is one row): the pivots greater
    than 1e-10 in absolute value under complete pivoting, as
    numpy.linalg.matrix_rank counts singular values above its tolerance."""
    a = _doubles(a, "rank: a")
    if a.ndim == 1:
        a = a.reshape(1, -1)
    a = _matrix(a, "rank: a")
    result = ctypes.c_int()
    _checked(_c.velkora_rank(a.shape[0], a.shape[1], a.ctypes.data, ctypes.byref(result)), "rank")
    return result.value


def solve(a, b):
    """x with a @ x == b, as numpy.linalg.solve: a square, b one right-hand
    side (n values) or one per column (n x k). LinAlgError when a is singular
    at the 1e-10 pivot threshold."""
    a = _square(a, "solve: a")
    b = _doubles(b, "solve: b")
    n = a.shape[0]
    if b.ndim not in (1, 2) or b.shape[0] != n:
        raise ValueError(f"solve: b must have {n} rows, got shape {b.shape}")
    if b.ndim == 1:
        x = np.empty(n)
        _checked(_c.velkora_solve(n, a.ctypes.data, b.ctypes.data, x.ctypes.data), "solve")
        return x
    x = np.empty(b.shape)
    for j in range(b.shape[1]):
        column, solution = np.ascontiguousarray(b[:, j]), np.empty(n)
        _checked(_c.velkora_solve(n, a.ctypes.data, column.ctypes.data, solution.ctypes.data), "solve")
        x[:, j] = solution
    return x


def matmul(a, b):
    """The matrix product a @ b, as numpy.matmul for 1-D and 2-D operands (a
    1-D a is one row, a 1-D b one column, and that extent is dropped from the
    result). Each element sums its products from 0.0 in ascending order."""
    a, b = _doubles(a, "matmul: a"), _doubles(b, "matmul: b")
    if a.ndim not in (1, 2) or b.ndim not in (1, 2):
        raise ValueError(f"matmul: operands must be 1- or 2-dimensional, got shapes {a.shape} and {b.shape}")
    left = a.reshape(1, -1) if a.ndim == 1 else a
    right = b.reshape(-1, 1) if b.ndim == 1 else b
    rows, inner = left.shape
    if right.shape[0] != inner:
        raise ValueError(f"matmul: shapes {a.shape} and {b.shape} do not fit ({inner} != {right.shape[0]})")
    cols = right.shape[1]
    c = np.empty((rows, cols))
    _checked(_c.velkora_multiply(rows, inner, cols, left.ctypes.data, right.ctypes.data, c.ctypes.data), "matmul")
    shape = ((rows,) if a.ndim == 2 else ()) + ((cols,) if b.ndim == 2 else ())
    return c.reshape(shape) if shape != () else c[0, 0]


def polyfit(x, y, deg):
    """The least-squares polynomial of degree deg through the points (x[k],
    y[k]), coefficients highest power first, as numpy.polyfit. Solved through
    the normal equations, with no scaling: keep the abscissas near order one
    for high degrees. LinAlgError when they are singular (fewer distinct
    abscissas than deg + 1, or a pivot not above 1e-10)."""
    deg = operator.index(deg)
    x, y = _doubles(x, "polyfit: x"), _doubles(y, "polyfit: y")
    if x.ndim != 1 or y.ndim != 1 or x.shape != y.shape:
        raise ValueError(f"polyfit: x and y must be 1-dimensional of one length, got shapes {x.shape} and {y.shape}")
    if deg < 0 or deg >= _INT_MAX:
        raise ValueError(f"polyfit: deg must be from 0 to {_INT_MAX - 1}, got {deg}")
    if x.size < deg + 1:
        raise ValueError(f"polyfit: a polynomial of degree {deg} needs at least {deg + 1} points, got {x.size}")
    coef = np.empty(deg + 1)
    _checked(_c.velkora_polyfit(x.size, x.ctypes.data, y.ctypes.data, deg, coef.ctypes.data), "polyfit")
    return coef


def polyval(p, x):
    """The polynomial p (coefficients highest power first) at x, by Horner's
    scheme from 0.0, as numpy.polyval: a float for a scalar x, an array of
    x's shape otherwise. No coefficients give 0.0, as numpy gives."""
    p = _doubles(p, "polyval: p")
    if p.ndim != 1:
        raise ValueError(f"polyval: p must be 1-dimensional, got shape {p.shape}")
    points = _doubles(x, "polyval: x")
    degree = p.size - 1
    values = np.zeros(points.shape)  # Horner's scheme of no coefficients
    if degree >= 0:
        flat = points.reshape(-1)
        if flat.size > _INT_MAX:
            raise ValueError(f"polyval: at most {_INT_MAX} points, got {flat.size}")
        _checked(
            _c.velkora_polyval_array(degree, p.ctypes.data, flat.size, flat.ctypes.data, values.ctypes.data),
            "polyval",
        )
    return values if np.ndim(x) != 0 else np.float64(values.reshape(()))


def round_half_toward_zero(x):
    """x rounded to the nearest int, halves toward zero (2.5 -> 2, -2.5 -> -2;
    numpy.round takes halves to even): beyond the int range and infinities
    saturate to the int limits, NaN gives 0. An int for a scalar, an int32
    array of x's shape otherwise."""
    values = _doubles(x, "round_half_toward_zero: x")
    result = ctypes.c_int()
    rounded = np.empty(values.shape, dtype=np.int32)
    flat = rounded.reshape(-1)
    for k, value in enumerate(values.reshape(-1)):
        _checked(_c.velkora_round(float(value), ctypes.byref(result)), "round_half_toward_zero")
        flat[k] = result.value
    return rounded if np.ndim(x) != 0 else int(rounded.reshape(()))
