"""What every function does with its operands before velkora_c sees them:
the refusals numpy makes (shapes, and the kinds of values velkora_c does
not compute in), the conversion to C-ordered float64, the finiteness rule,
and the matrices of a stack.

velkora_c computes in doubles only: ints and floats of any width are
converted to float64; booleans, strings, objects, complex numbers and the
other kinds are refused with TypeError (numpy computes booleans in their own
algebra and objects with their own operators, which no double reproduces).
"""
import math

import numpy as np
from numpy.linalg import LinAlgError

_INT_MAX = 2**31 - 1
_FLOAT64 = np.dtype(np.float64)
_KINDS = {"b": "booleans", "c": "complex", "O": "objects", "U": "strings", "S": "bytes", "V": "records",
          "M": "datetimes", "m": "timedeltas"}


class MatrixShapeError(LinAlgError, ValueError):
    """A shape that numpy.linalg refuses with LinAlgError (fewer than two
    dimensions, a matrix that is not square): both LinAlgError, as numpy's,
    and ValueError, as velkora's other shape errors (as numpy's AxisError is
    both ValueError and IndexError)."""


class VectorShapeError(TypeError, ValueError):
    """A shape that numpy.polyfit and numpy.polyval refuse with TypeError (a
    scalar where a vector of points or coefficients is meant, points of two
    lengths): both TypeError, as numpy's, and ValueError, as velkora's other
    shape errors."""


def given(values):
    """values as an ndarray without conversion: the caller's own when it is
    one (a subclass is viewed as a plain ndarray), else numpy's reading of
    it (a 0-d array for a scalar)."""
    return values if type(values) is np.ndarray else np.asarray(values)


def plain(values):
    """Whether values is an ndarray that velkora_c reads as it is: float64,
    C-ordered, aligned (and writeable: numpy's carray flag; a read-only one
    takes the general path, which reads it as it is too)."""
    return type(values) is np.ndarray and values.dtype is _FLOAT64 and values.flags.carray


def doubles(array, what):
    """array (as given() made it) as C-ordered float64 of its own shape: the
    caller's own when it is one already (velkora_c only reads it), else a
    converted copy. TypeError for values that are not ints or floats."""
    if array.dtype is not _FLOAT64 or not array.flags.c_contiguous:
        kind = array.dtype.kind
        if kind not in "iuf":
            name = _KINDS.get(kind, f"dtype {array.dtype}")
            if kind == "c":
                raise TypeError(f"{what} must be real, not complex (dtype {array.dtype}, shape {array.shape})")
            raise TypeError(f"{what} must hold ints or floats (converted to float64), not {name} "
                            f"(dtype {array.dtype}, shape {array.shape})")
        array = np.asarray(array, dtype=np.float64, order="C")
    if not array.flags.aligned:  # a view into bytes; the C module reads aligned doubles
        array = array.copy()
    for extent in array.shape:
        if extent > _INT_MAX:
            raise ValueError(f"{what} of shape {array.shape}: every extent must be at most {_INT_MAX}")
    return array


# Up to this many elements a loop over Python floats tests finiteness
# faster than numpy (200 ns against 950 ns for isfinite and all at 3 x 3;
# even at about 40).
_FEW = 32
# Why det, rank and solve refuse an infinity or a NaN.
LINALG_FINITE = "det, rank and solve take finite values only"


def index_text(index):
    """An index of an array or of a stack of matrices as a message shows it:
    [1, 0]."""
    return "[" + ", ".join(str(int(i)) for i in index) + "]"


def finite(array, what, rule):
    """ValueError naming the first element of the C-ordered float64 array
    that is an infinity or a NaN; rule says which functions refuse them.

    Above _FEW elements the sum of the squares (numpy.dot, one pass, no
    temporary, no floating-point warning) is finite only when every element
    is: an infinity or a NaN makes it infinite or NaN. Finite values whose
    squares overflow fall to the element-wise test."""
    if array.size <= _FEW:
        if all(map(math.isfinite, array.ravel().tolist())):
            return
    else:
        flat = array.reshape(-1)
        if math.isfinite(np.dot(flat, flat)) or np.isfinite(array).all():
            return
    index = np.unravel_index(int(np.flatnonzero(~np.isfinite(array))[0]), array.shape)
    where = index_text(index) if index else ""  # a scalar: its name alone
    raise ValueError(f"{what}{where} is {array[index]}: {rule}")


def stack_of_squares(values, what):
    """A square matrix or a stack of them, (..., n, n), as finite C-ordered
    float64; MatrixShapeError for any other shape, checked first, as
    numpy.linalg checks it before the values."""
    array = given(values)
    if array.ndim < 2:
        raise MatrixShapeError(f"{what} must be a square matrix or a stack of them (..., n, n), "
                               f"got shape {array.shape}")
    if array.shape[-1] != array.shape[-2]:
        raise MatrixShapeError(f"{what} must be square (..., n, n), got shape {array.shape}")
    array = doubles(array, what)
    finite(array, what, LINALG_FINITE)
    return array


def sources(shape, lead):
    """For each matrix of the broadcast stack lead, in C order, the index of
    the matrix it reads in a stack of shape shape (numpy's broadcasting:
    the extents of 1 repeat, missing leading extents too)."""
    count = int(np.prod(shape, dtype=np.int64))
    return np.broadcast_to(np.arange(count).reshape(shape), lead).reshape(-1).tolist()


def broadcast(what, *shapes):
    """The broadcast of the stacks' leading shapes, or ValueError naming them."""
    try:
        return np.broadcast_shapes(*shapes)
    except ValueError:
        raise ValueError(f"{what}: the stacks of shapes {', '.join(map(str, shapes))} do not broadcast") from None
