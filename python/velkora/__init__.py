"""Velkora for Python: dense linear algebra and polynomial fits with the same
bits on every machine and under any floating-point state of the caller.

numpy arrays in and out over velkora_c, the library's C interface module,
with numpy's conventions::

    >>> import velkora
    >>> velkora.polyfit([0, 1, 2, 3], [1, 3, 5, 7], 1)     # highest power first
    array([2., 1.])
    >>> velkora.det([[1, 2], [3, 4]])
    -2.0
    >>> years = range(2000, 2021)
    >>> velkora.polyfit(years, [(t - 2000) ** 2 for t in years], 2)
    array([ 1.e+00, -4.e+03,  4.e+06])
    >>> f = velkora.fit(years, [(t - 2000) ** 2 for t in years], 2)
    >>> f.expected_digits, f(2030)
    (14, 900.0)

polyfit and fit are the accurate fit of the C++ library (velkora_fit): in a
centred and scaled variable, refined on its residuals, so years, Unix times
and tiny abscissas keep their digits; polyfit(..., method="normal") gives the
plain normal equations of the package before 0.2.0, bit for bit.

Every result has exactly the bits of the corresponding calls of the C++
library: the computation runs in one fixed order of double operations, in
the standard floating-point state whatever the caller set (numpy's results
can change with the BLAS build and with the caller's rounding mode or
flush-to-zero; these do not).

Anything array-like of ints or floats (of any width) is accepted: lists,
Fortran-ordered or strided arrays, converted to C-ordered float64 where
needed (C-ordered float64 arrays are read as they are); the caller's arrays
are never changed. Booleans, strings, objects and complex values are
refused with TypeError: numpy computes them in their own algebra, velkora
in doubles only. Shapes follow numpy: det, rank and solve take stacks of
matrices (..., m, n), matmul broadcasts its stacks as numpy.matmul, and a
scalar is refused wherever numpy refuses one (det, solve, matmul, polyfit,
polyval's p), with numpy's exception: MatrixShapeError (both LinAlgError
and ValueError) where numpy.linalg raises LinAlgError, VectorShapeError
(both TypeError and ValueError) where numpy.polyfit and polyval raise
TypeError, ValueError elsewhere. Each message names the argument and its
shape.

Infinities and NaNs: det, rank, solve, polyfit and fit refuse them with
ValueError naming the first such element (det: a[1, 0] is nan: ...), before
any work; matmul, polyval and round_half_toward_zero take them and give
what the module's arithmetic gives (matmul and polyval propagate them as
numpy does).

Results: float64 arrays (numpy.float64 for one value: det of a matrix,
matmul of two vectors, polyval at a scalar), whatever the input's width;
rank an int (an int array for a stack), round_half_toward_zero an int (an
int32 array). Errors: numpy.linalg.LinAlgError for a singular system or fit
(naming the matrix of a stack), MemoryError when the library cannot get the
memory, ValueError for sizes that do not fit. ConditioningWarning when a fit
leaves fewer than six digits to trust.
"""
import ctypes
import operator
import warnings

import numpy as np
from numpy.linalg import LinAlgError

from . import _arrays, _library
from ._library import address as _address
from ._arrays import _INT_MAX, MatrixShapeError, VectorShapeError

__all__ = ["det", "rank", "solve", "matmul", "polyfit", "fit", "Fit", "ConditioningWarning", "TRUSTED_DIGITS",
           "polyval", "round_half_toward_zero", "MatrixShapeError", "VectorShapeError", "library_path",
           "library_version"]

OK, SINGULAR, INVALID_ARGUMENT, NO_MEMORY = 0, 1, 2, 3

library_path, _c = _library.load()
# The version of the velkora_c it loaded: the project's, which the package
# is built with (setup.py reads it from the CMake project).
_number = _c.velkora_version()
library_version = f"{_number // 10000}.{_number // 100 % 100}.{_number % 100}"
__version__ = library_version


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
    """values as a C-ordered float64 array of their own shape (0-d for a
    scalar); TypeError for values that are not ints or floats."""
    return _arrays.doubles(_arrays.given(values), what)


def _lead(array):
    """The leading extents of a stack of matrices and its matrices' count."""
    lead = array.shape[:-2]
    return lead, int(np.prod(lead, dtype=np.int64))


def det(a):
    """The determinant of the square matrix a, as numpy.linalg.det: 0.0 as
    soon as a pivot of the elimination is not greater than 1e-10 in absolute
    value (an absolute threshold, not scaled to the matrix). The last pivot
    is not tested: a matrix singular only there gives a product of rounding
    error, of any magnitude; rank or solve tell a singular matrix.

    A numpy.float64 for one matrix; for a stack (..., n, n) a float64 array
    of the stack's shape, each element the bits of det of that matrix."""
    a = _arrays.stack_of_squares(a, "det: a")
    n = a.shape[-1]
    result = ctypes.c_double()
    if a.ndim == 2:
        status = _c.velkora_det(n, _address(a), ctypes.byref(result))
        if status != OK:
            _checked(status, "det")
        return np.float64(result.value)
    lead, count = _lead(a)
    out = np.empty(count)
    base, step = _address(a), n * n * 8
    for i in range(count):
        _checked(_c.velkora_det(n, base + i * step, ctypes.byref(result)), "det")
        out[i] = result.value
    return out.reshape(lead)


def rank(a):
    """The rank of the matrix a (a 1-D array is one row, a scalar a 1 x 1
    matrix): the pivots greater than 1e-10 in absolute value under complete
    pivoting, as numpy.linalg.matrix_rank counts singular values above its
    tolerance. An int for one matrix; for a stack (..., m, n) an int array of
    the stack's shape."""
    a = _doubles(a, "rank: a")
    _arrays.finite(a, "rank: a", _arrays.LINALG_FINITE)
    if a.ndim < 2:
        a = a.reshape(1, -1)
    rows, cols = a.shape[-2:]
    result = ctypes.c_int()
    if a.ndim == 2:
        _checked(_c.velkora_rank(rows, cols, _address(a), ctypes.byref(result)), "rank")
        return result.value
    lead, count = _lead(a)
    out = np.empty(count, dtype=np.intp)
    base, step = _address(a), rows * cols * 8
    for i in range(count):
        _checked(_c.velkora_rank(rows, cols, base + i * step, ctypes.byref(result)), "rank")
        out[i] = result.value
    return out.reshape(lead)


def solve(a, b):
    """x with a @ x == b, as numpy.linalg.solve: a square (n, n), b one
    right-hand side (n values) or one per column (n, k). LinAlgError when a
    is singular at the 1e-10 pivot threshold; ValueError for an infinity or
    a NaN in a or b.

    Stacks as numpy 1.24 reads them: a (..., n, n); b (..., n) when it has
    one dimension fewer than a, else (..., n, k); the leading extents
    broadcast. Each matrix of the result has the bits of solve on its a and
    b alone; the columns of a b (n, k) are solved by one elimination."""
    a = _arrays.stack_of_squares(a, "solve: a")
    given_b = b
    b = _doubles(b, "solve: b")
    n = a.shape[-1]
    one = b.ndim == a.ndim - 1  # numpy's rule: b is a stack of vectors
    core = 1 if one else 2
    if b.ndim < core or b.shape[b.ndim - core] != n:
        wanted = f"(..., {n})" if one else f"(..., {n}, k)"
        raise ValueError(f"solve: b must be {wanted} for a of shape {a.shape} (a stack of vectors when b has one "
                         f"dimension fewer than a, else of matrices), got shape {b.shape}")
    _arrays.finite(b, "solve: b", _arrays.LINALG_FINITE)
    k = 1 if one else b.shape[-1]
    if a.ndim == 2 and b.ndim == core:
        x = np.empty(b.shape)
        if one:
            _checked(_c.velkora_solve(n, _address(a), _address(b), _address(x)), "solve")
        else:
            _checked(_c.velkora_solve_many(n, _address(a), k, _address(b), _address(x)), "solve")
        return x if type(given_b) is np.ndarray else _like(given_b, x)
    a_lead, b_lead = a.shape[:-2], b.shape[: b.ndim - core]
    lead = _arrays.broadcast("solve", a_lead, b_lead)
    x = np.empty(lead + b.shape[b.ndim - core :])
    a_of, b_of = _arrays.sources(a_lead, lead), _arrays.sources(b_lead, lead)
    a_base, b_base, x_base = _address(a), _address(b), _address(x)
    a_step, x_step = n * n * 8, n * k * 8
    for i, (j, m) in enumerate(zip(a_of, b_of)):
        if one:
            status = _c.velkora_solve(n, a_base + j * a_step, b_base + m * x_step, x_base + i * x_step)
        else:
            status = _c.velkora_solve_many(n, a_base + j * a_step, k, b_base + m * x_step, x_base + i * x_step)
        if status != OK:
            _checked(status, f"solve: {_where(a_lead, j)}")
    return _like(given_b, x)


def _like(given, x):
    """x as an array of given's subclass (numpy.linalg.solve's result takes
    b's), a plain ndarray for anything else."""
    return given.__array_wrap__(x) if isinstance(given, np.ndarray) and type(given) is not np.ndarray else x


def _where(lead, flat):
    """The index of one matrix of a stack, as a[1, 0]; a alone when a is one
    matrix (a stack of b's shares it)."""
    if not lead:
        return "a"
    return "a" + _arrays.index_text(np.unravel_index(flat, lead))


def matmul(a, b):
    """The matrix product a @ b, as numpy.matmul: a 1-D a is one row, a 1-D b
    one column, and that extent is dropped from the result; stacks
    (..., m, k) @ (..., k, p) broadcast their leading extents. Each element
    sums its products from 0.0 in ascending order; infinities and NaNs give
    what that sum gives (numpy propagates them too). A numpy.float64 for two
    vectors. Scalars are refused (ValueError), as numpy.matmul refuses them."""
    if _arrays.plain(a) and _arrays.plain(b) and a.ndim == 2 and b.ndim == 2:
        # The fastest path, two C-ordered float64 matrices: what the general
        # path below checks, in fewer steps (a 3 x 3 product costs about
        # 1 us in Python against 0.4 us in the module).
        (rows, inner), (depth, cols) = a.shape, b.shape
        if depth == inner and rows <= _INT_MAX and inner <= _INT_MAX and cols <= _INT_MAX:
            c = np.empty((rows, cols))
            status = _c.velkora_multiply(rows, inner, cols, _address(a), _address(b), _address(c))
            if status != OK:
                _checked(status, "matmul")
            return c
    a, b = _arrays.given(a), _arrays.given(b)
    for name, operand in (("a", a), ("b", b)):
        if operand.ndim == 0:
            raise ValueError(f"matmul: {name} must have at least one dimension (numpy.matmul takes no "
                             f"scalars; multiply them with *), got shape ()")
    a, b = _arrays.doubles(a, "matmul: a"), _arrays.doubles(b, "matmul: b")
    left = a.reshape(1, -1) if a.ndim == 1 else a
    right = b.reshape(-1, 1) if b.ndim == 1 else b
    rows, inner = left.shape[-2:]
    cols = right.shape[-1]
    if right.shape[-2] != inner:
        raise ValueError(f"matmul: shapes {a.shape} and {b.shape} do not fit ({inner} != {right.shape[-2]})")
    shape = ((rows,) if a.ndim >= 2 else ()) + ((cols,) if b.ndim >= 2 else ())
    if left.ndim == 2 and right.ndim == 2:
        c = np.empty((rows, cols))
        _checked(_c.velkora_multiply(rows, inner, cols, _address(left), _address(right), _address(c)), "matmul")
        return c.reshape(shape) if shape != () else c[0, 0]
    a_lead, b_lead = left.shape[:-2], right.shape[:-2]
    lead = _arrays.broadcast("matmul", a_lead, b_lead)
    c = np.empty(lead + (rows, cols))
    a_base, b_base, c_base = _address(left), _address(right), _address(c)
    a_step, b_step, c_step = rows * inner * 8, inner * cols * 8, rows * cols * 8
    for i, (j, m) in enumerate(zip(_arrays.sources(a_lead, lead), _arrays.sources(b_lead, lead))):
        _checked(_c.velkora_multiply(rows, inner, cols, a_base + j * a_step, b_base + m * b_step, c_base + i * c_step),
                 "matmul")
    return c.reshape(lead + shape)


_FIT_MODES = {"centred": 0, "precise": 1}  # VELKORA_FIT_CENTRED, VELKORA_FIT_PRECISE
_METHODS = ("centred", "precise", "normal")
_MOST_FIT_DEGREE = 100  # velkora_fit's highest degree
# Below this many expected digits a fit warns, as the fit program does
# (kTrustedDigits of examples/fit).
TRUSTED_DIGITS = 6


class ConditioningWarning(UserWarning):
    """Issued by polyfit and fit when fewer than TRUSTED_DIGITS (6)
    significant digits of the coefficients in powers of x can be trusted, as
    numpy.polyfit issues its RankWarning; the fit is still returned. A lower
    degree keeps more digits; the values of a Fit, computed in the centred
    variable, may keep more than its coefficients. Silence it with the
    warnings module, as numpy's."""


def _finite(array, what):
    _arrays.finite(array, what, "the points and weights of a fit must be finite")


def _points(x, y, w, deg, what, columns):
    """x, y (one column, or one per column when columns), w (or None) as
    C-ordered float64 arrays that velkora_fit takes, and deg as an int. The
    shapes numpy.polyfit refuses with TypeError raise VectorShapeError."""
    try:
        deg = operator.index(deg)
    except TypeError:
        raise TypeError(f"{what}: deg must be an int, got {type(deg).__name__} {deg!r}") from None
    x, y = _doubles(x, f"{what}: x"), _doubles(y, f"{what}: y")
    for name, values in (("x", x), ("y", y)):
        if values.ndim == 0:
            raise VectorShapeError(f"{what}: {name} must be an array of points, not a scalar (shape ())")
    shapes = (1, 2) if columns else (1,)
    if x.ndim != 1 or y.ndim not in shapes or y.shape[0] != x.size:
        wanted = "1- or 2-dimensional with one row" if columns else "1-dimensional with one value"
        raise VectorShapeError(f"{what}: x must be 1-dimensional and y {wanted} per point of x, "
                               f"got shapes {x.shape} and {y.shape}")
    if deg < 0 or deg >= _INT_MAX:
        raise ValueError(f"{what}: deg must be from 0 to {_INT_MAX - 1}, got {deg}")
    if x.size == 0:
        raise VectorShapeError(f"{what}: x must hold at least one point, got shape {x.shape}")
    if x.size < deg + 1:
        raise ValueError(f"{what}: a polynomial of degree {deg} needs at least {deg + 1} points, got {x.size}")
    _finite(x, f"{what}: x")
    _finite(y, f"{what}: y")
    if w is not None:
        w = _doubles(w, f"{what}: w")
        if w.shape != x.shape:
            raise VectorShapeError(f"{what}: w must be 1-dimensional with one weight per point of x ({x.size}), "
                                   f"got shape {w.shape}")
        _finite(w, f"{what}: w")
    return x, y, w, deg


def _accurate_fit(x, y, w, deg, mode, what, covariance=True):
    """One call of velkora_fit: (coefficients, centred coefficients,
    unscaled covariance or None, summary)."""
    if deg > _MOST_FIT_DEGREE:
        raise ValueError(f"{what}: the accurate fit takes degrees 0 to {_MOST_FIT_DEGREE}, got {deg}")
    size = deg + 1
    coef, centred = np.empty(size), np.empty(size)
    cov = np.empty((size, size)) if covariance else None
    summary = _library.FitSummary()
    status = _c.velkora_fit(x.size, _address(x), _address(y), None if w is None else _address(w), deg, mode,
                            _address(coef), _address(centred), None if cov is None else _address(cov),
                            ctypes.byref(summary))
    _checked(status, what)
    return coef, centred, cov, summary


def _digits_text(digits):
    if digits == 0:
        return "no digit"
    return f"only {digits} digit" + ("" if digits == 1 else "s")


def _warn_conditioning(summary, deg, what, column=None):
    """ConditioningWarning when the fit's expected digits are below
    TRUSTED_DIGITS; attributed to the caller of polyfit or fit."""
    digits = int(summary.expected_digits)
    if digits >= TRUSTED_DIGITS:
        return
    of = "" if column is None else f" of column {column} of y"
    if np.isfinite(summary.condition_number):
        why = f"(condition number {summary.condition_number:.3g}): {_digits_text(digits)}"
    else:
        why = "(the normal equations could not be inverted): no digit"
    warnings.warn(f"{what}: the fit{of} at degree {deg} is badly conditioned {why} of the coefficients "
                  "can be trusted", ConditioningWarning, stacklevel=3)


def polyfit(x, y, deg, rcond=None, full=False, w=None, cov=False, *, method="centred"):
    """The least-squares polynomial of degree deg through the points (x[k],
    y[k]), coefficients highest power first, as numpy.polyfit: p, or (p, C)
    with cov. A 2-dimensional y fits each of its columns: p of shape
    (deg + 1, k), C of shape (deg + 1, deg + 1, k).

    method:
      "centred" (the default): velkora_fit's accurate fit, in the centred and
        scaled variable t = (x - centre) / scale, refined on its residuals
        and converted to powers of x in double-double. Years, Unix times and
        tiny abscissas keep their digits where the plain normal equations
        lose them all.
      "precise": refined on further in double-double: the least-squares
        solution of the points as given, to the last bit or so, at a few
        times the cost.
      "normal": the plain normal equations in x (velkora_polyfit), the bits
        velkora.polyfit gave before the accurate fit; no w, no cov, no
        degree limit.

    w: weights as numpy's (the fit minimises the sum of (w[k] (y[k] -
    p(x[k])))^2; |w| is used, zero leaves a point out). cov=True gives the
    unscaled covariance times rss / (len(x) - deg - 1), as numpy scales it
    (ValueError when len(x) <= deg + 1); cov="unscaled" the unscaled
    (V^T W^2 V)^-1. rcond and full are not taken (ValueError): velkora.fit
    returns the residuals, the condition number and the digits that can be
    trusted.

    ValueError for fewer points than deg + 1 (numpy fits them with a
    RankWarning); TypeError for a degree that is not an int (numpy takes
    int(deg));
    LinAlgError when there are enough points but the fit is singular (fewer
    distinct abscissas of non-zero weight than deg + 1); ValueError for a
    point or weight that is not finite, naming it; ConditioningWarning when fewer than six digits
    of the coefficients can be trusted. The accurate fit takes degrees 0 to
    100; a coefficient beyond the range of doubles is infinite (velkora.fit
    still evaluates such a fit)."""
    if method not in _METHODS:
        raise ValueError(f"polyfit: method must be one of {', '.join(map(repr, _METHODS))}, got {method!r}")
    if rcond is not None:
        raise ValueError("polyfit: rcond is not taken: the fit has no rank cut-off (a singular fit raises "
                         "LinAlgError); velkora.fit() tells the condition number and the digits to trust")
    if full:
        raise ValueError("polyfit: full=True is not taken; velkora.fit() returns the residual sum of squares, "
                         "the condition number and the rest of the fit's statistics")
    if isinstance(cov, str) and cov != "unscaled":
        raise ValueError(f"polyfit: cov must be True, False or 'unscaled', got {cov!r}")
    wanted, scaled = bool(cov), bool(cov) and not isinstance(cov, str)
    x, y, w, deg = _points(x, y, w, deg, "polyfit", columns=True)
    columns = [y] if y.ndim == 1 else [np.ascontiguousarray(y[:, j]) for j in range(y.shape[1])]

    if method == "normal":
        if w is not None or wanted:
            raise ValueError("polyfit: method='normal' takes no w and no cov; the default method does")
        coef = np.empty((deg + 1, len(columns)))
        for j, column in enumerate(columns):
            p = np.empty(deg + 1)
            _checked(_c.velkora_polyfit(x.size, _address(x), _address(column), deg, _address(p)), "polyfit")
            coef[:, j] = p
        return coef[:, 0] if y.ndim == 1 else coef

    if scaled and x.size <= deg + 1:
        raise ValueError("polyfit: the number of data points must exceed deg + 1 to scale the covariance "
                         "matrix (cov='unscaled' needs no scaling)")
    size = deg + 1
    coef, rss, unscaled = np.empty((size, len(columns))), np.empty(len(columns)), np.empty((size, size))
    for j, column in enumerate(columns):
        # The covariance is that of x and w alone: asked with the first column only.
        p, _, c, summary = _accurate_fit(x, column, w, deg, _FIT_MODES[method], "polyfit", wanted and j == 0)
        _warn_conditioning(summary, deg, "polyfit", None if y.ndim == 1 else j)
        coef[:, j], rss[j] = p, summary.residual_sum_of_squares
        unscaled = c if j == 0 else unscaled
    coef = coef[:, 0] if y.ndim == 1 else coef
    if not wanted:
        return coef
    factor = rss / (x.size - deg - 1) if scaled else np.ones(len(columns))  # numpy's scaling
    if y.ndim == 1:
        return coef, unscaled * factor[0]
    return coef, unscaled[:, :, np.newaxis] * factor


class Fit:
    """The accurate least-squares polynomial of velkora.fit, with what the
    fit tells about it. Calling it evaluates the polynomial: f(x) is a float
    for a scalar x, an array of x's shape otherwise, computed in the centred
    variable t = (x - centre) / scale (velkora_fit_evaluate), which keeps the
    digits that coefficients in powers of x lose far from zero.

    Attributes:
      coef: the coefficients in powers of x, highest first (numpy's order).
      centred_coef: the same polynomial in powers of t, highest first.
      centre, scale: t = (x - centre) / scale; scale is a power of two.
      cov: the covariance of coef, (V^T W^2 V)^-1 times rss / dof: numpy's
        cov=True when no weight is zero (numpy divides by len(x) - deg - 1,
        counting points of zero weight); NaN when dof is 0.
      unscaled_cov: (V^T W^2 V)^-1, numpy's cov="unscaled".
      stderr: the standard errors of coef, the square roots of cov's
        diagonal; NaN when dof is 0.
      rss: the residual sum of squares, weighted: sum of (w (y - p(x)))^2.
      r_squared: 1 - rss / the weighted spread of y; NaN when y has none.
      condition_number: of the normal equations in t, scaled to a unit
        diagonal (1-norm); infinite when they could not be inverted.
      expected_digits: the significant digits of coef (0 to 15) that an
        error bound guarantees; ConditioningWarning below 6.
      dof: the points of non-zero weight less deg + 1.
      refinements: the steps of refinement the fit kept.
      precise: whether the precise mode fitted it.
    """

    def __init__(self, coef, centred_coef, unscaled_cov, summary, precise):
        self.coef = coef
        self.centred_coef = centred_coef
        self.centre = summary.centre
        self.scale = summary.scale
        self.rss = summary.residual_sum_of_squares
        self.r_squared = summary.r_squared
        self.condition_number = summary.condition_number
        self.expected_digits = int(summary.expected_digits)
        self.dof = summary.degrees_of_freedom
        self.refinements = summary.refinements
        self.precise = precise
        self.unscaled_cov = unscaled_cov
        if self.dof > 0:
            self.cov = unscaled_cov * (self.rss / self.dof)
            self.stderr = np.sqrt(np.diagonal(self.cov))
        else:
            self.cov = np.full_like(unscaled_cov, np.nan)
            self.stderr = np.full(coef.shape, np.nan)

    @property
    def degree(self):
        return self.coef.size - 1

    def __call__(self, x):
        points = _doubles(x, "Fit: x")
        if points.size > _INT_MAX:
            raise ValueError(f"Fit: at most {_INT_MAX} points, got {points.size}")
        values = np.empty(points.shape)
        _checked(_c.velkora_fit_evaluate(self.degree, _address(self.centred_coef), self.centre, self.scale,
                                         points.size, _address(points), _address(values)), "Fit")
        return values if points.ndim != 0 else values[()]

    def __repr__(self):
        def numbers(values, form):
            return "[" + ", ".join(form(float(v)) for v in values) + "]"

        mode = "precise" if self.precise else "centred"
        return (f"velkora.Fit(degree {self.degree}, {mode}, t = (x - {self.centre!r}) / {self.scale!r}\n"
                f"  coef   {numbers(self.coef, repr)}\n"
                f"  stderr {numbers(self.stderr, lambda v: f'{v:.3g}')}\n"
                f"  rss {self.rss:.6g}, r_squared {self.r_squared:.6g}, dof {self.dof}, "
                f"condition_number {self.condition_number:.3g}, expected_digits {self.expected_digits})")


def fit(x, y, deg, w=None, precise=False):
    """The accurate least-squares polynomial of degree deg through the points
    (x[k], y[k]) with the weights w (as numpy.polyfit's), as a Fit: its
    coefficients, covariance, standard errors, residuals, condition number
    and the digits that can be trusted; calling it evaluates the fit. The
    coefficients are velkora.polyfit's of the same method: centred by
    default, precise=True for the precise mode. y is one column (1-D).
    Errors and ConditioningWarning as velkora.polyfit."""
    x, y, w, deg = _points(x, y, w, deg, "fit", columns=False)
    mode = _FIT_MODES["precise" if precise else "centred"]
    coef, centred, unscaled, summary = _accurate_fit(x, y, w, deg, mode, "fit")
    _warn_conditioning(summary, deg, "fit")
    return Fit(coef, centred, unscaled, summary, bool(precise))


def polyval(p, x):
    """The polynomial p (coefficients highest power first) at x, by Horner's
    scheme from 0.0, as numpy.polyval: a float for a scalar x, an array of
    x's shape otherwise. No coefficients give 0.0, as numpy gives."""
    p = _doubles(p, "polyval: p")
    if p.ndim == 0:  # numpy.polyval iterates over p: TypeError
        raise VectorShapeError("polyval: p must be a vector of coefficients, highest power first, not a scalar "
                               "(shape ())")
    if p.ndim != 1:
        raise ValueError(f"polyval: p must be 1-dimensional, got shape {p.shape}")
    points = _doubles(x, "polyval: x")
    degree = p.size - 1
    if degree < 0:
        values = np.zeros(points.shape)  # Horner's scheme of no coefficients
    else:
        if points.size > _INT_MAX:
            raise ValueError(f"polyval: at most {_INT_MAX} points, got {points.size}")
        values = np.empty(points.shape)
        _checked(
            _c.velkora_polyval_array(degree, _address(p), points.size, _address(points), _address(values)),
            "polyval",
        )
    return values if points.ndim != 0 else values[()]


def round_half_toward_zero(x):
    """x rounded to the nearest int, halves toward zero (2.5 -> 2, -2.5 -> -2;
    numpy.round takes halves to even): beyond the int range and infinities
    saturate to the int limits, NaN gives 0. An int for a scalar, an int32
    array of x's shape otherwise."""
    values = _doubles(x, "round_half_toward_zero: x")
    rounded = np.empty(values.shape, dtype=np.int32)
    if values.size > _INT_MAX:
        raise ValueError(f"round_half_toward_zero: at most {_INT_MAX} values, got {values.size}")
    _checked(_c.velkora_round_array(values.size, _address(values), _address(rounded)), "round_half_toward_zero")
    return rounded if values.ndim != 0 else int(rounded[()])
