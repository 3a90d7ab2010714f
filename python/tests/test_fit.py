"""The accurate fit through polyfit and fit: numpy's answers where numpy is
accurate, the exact least-squares solution (in rationals) where the plain
normal equations lose their digits, numpy's shapes and scaling, the warning
and what is refused."""
import functools
import math
import warnings
from fractions import Fraction

import numpy as np
import pytest
from conftest import bits

import velkora

RNG = np.random.default_rng(1770)
MINUTES = np.arange(1440.0)
UNIX_TIMES = 1.77e9 + 60 * MINUTES  # a day in minutes
DAY = 20 + 3 * np.sin(MINUTES / 300) + 0.1 * RNG.standard_normal(1440)
YEARS = np.arange(2000.0, 2021.0)
TINY = np.linspace(0.0, 1e-4, 100)
TINY_Y = 1 + 2e3 * TINY - 5e7 * TINY**2 + 1e-3 * RNG.standard_normal(100)
WEIGHTS = 1 / (1 + MINUTES % 7)

# name: x, y, degree, w, the digits every coefficient must have
EXACT = {
    "years, degree 2": (YEARS, (YEARS - 2000) ** 2, 2, None, 12),
    "years, degree 3": (YEARS, (YEARS - 2000) ** 2, 3, None, 12),
    "Unix times, degree 1": (UNIX_TIMES, DAY, 1, None, 12),
    "Unix times, degree 2": (UNIX_TIMES, DAY, 2, None, 12),
    "Unix times, degree 3": (UNIX_TIMES, DAY, 3, None, 9),
    "[0, 1e-4], degree 2": (TINY, TINY_Y, 2, None, 12),
    "weighted Unix times, degree 2": (UNIX_TIMES, DAY, 2, WEIGHTS, 12),
}


@functools.lru_cache(maxsize=None)
def exact_solution(name):
    """The least-squares coefficients, highest power first, of the doubles as
    given: the normal equations in x solved in rationals."""
    x, y, degree, w, _ = EXACT[name]
    size = degree + 1
    weights = [Fraction(1)] * x.size if w is None else [Fraction(v) ** 2 for v in w]
    sums, rhs = [Fraction(0)] * (2 * size - 1), [Fraction(0)] * size
    for xk, yk, wk in zip(map(Fraction, x), map(Fraction, y), weights):
        power = wk
        for j in range(2 * size - 1):
            sums[j] += power
            if j < size:
                rhs[j] += power * yk
            power *= xk
    rows = [[sums[i + j] for j in range(size)] + [rhs[i]] for i in range(size)]
    for c in range(size):  # the system is positive definite: no pivoting needed
        for r in range(c + 1, size):
            f = rows[r][c] / rows[c][c]
            rows[r] = [u - f * v for u, v in zip(rows[r], rows[c])]
    solution = [Fraction(0)] * size
    for i in reversed(range(size)):
        solution[i] = (rows[i][size] - sum(rows[i][j] * solution[j] for j in range(i + 1, size))) / rows[i][i]
    return solution[::-1]


def digits(got, exact):
    """The significant digits of the least accurate coefficient; exact zeros
    aside."""
    worst = math.inf
    for g, e in zip(got, exact):
        if e != 0:
            error = abs(Fraction(float(g)) - e) / abs(e)
            worst = min(worst, math.inf if error == 0 else -math.log10(error))
    return worst


@pytest.mark.parametrize("method", ["centred", "precise"])
@pytest.mark.parametrize("name", EXACT)
def test_the_fit_has_the_digits_of_the_exact_solution(name, method):
    x, y, degree, w, wanted = EXACT[name]
    exact = exact_solution(name)
    p = velkora.polyfit(x, y, degree, w=w, method=method)
    f = velkora.fit(x, y, degree, w=w, precise=method == "precise")
    assert digits(p, exact) >= wanted
    assert digits(p, exact) >= f.expected_digits  # the digits promised are there
    assert bits(f.coef) == bits(p)
    # The values through t keep the digits that the powers of x lose far from 0.
    exact_values = [float(sum(c * Fraction(v) ** (degree - j) for j, c in enumerate(exact))) for v in x[::97]]
    np.testing.assert_allclose(f(x[::97]), exact_values, rtol=1e-12)


def test_the_years_fit_exactly():
    y = (YEARS - 2000) ** 2
    assert velkora.polyfit(YEARS, y, 2).tolist() == [1.0, -4000.0, 4e6]
    assert velkora.polyfit(YEARS, y, 2, method="precise").tolist() == [1.0, -4000.0, 4e6]


@pytest.fixture
def curves():
    """Well-conditioned data, where numpy.polyfit is accurate: x, three
    columns of y, weights."""
    x = np.linspace(1.0, 3.0, 40)
    columns = [0.5 * x**3 - 2 * x**2 + 3 * x - 1, np.exp(x), 1 / x]
    y = np.stack(columns, axis=1) + 1e-2 * RNG.standard_normal((40, 3))
    return x, y, 0.5 + RNG.random(40)


@pytest.mark.parametrize("weighted", [False, True], ids=["unweighted", "weighted"])
@pytest.mark.parametrize("columns", [False, True], ids=["1-D y", "2-D y"])
def test_numpys_answers_and_shapes_on_well_conditioned_data(curves, weighted, columns):
    x, y, w = curves
    y, w = (y if columns else y[:, 0]), (w if weighted else None)
    extent = (3,) if columns else ()
    p = velkora.polyfit(x, y, 3, w=w)
    assert p.shape == (4,) + extent
    np.testing.assert_allclose(p, np.polyfit(x, y, 3, w=w), rtol=1e-10)
    for cov in (True, "unscaled"):
        p, c = velkora.polyfit(x, y, 3, w=w, cov=cov)
        expected = np.polyfit(x, y, 3, w=w, cov=cov)[1]
        assert c.shape == (4, 4) + extent  # numpy's unscaled 2-D shape is (4, 4, 1): broadcast here
        np.testing.assert_allclose(c, np.broadcast_to(expected, c.shape), rtol=1e-9)


def test_weights_scaled_by_powers_of_two_give_the_same_bits(curves):
    x, y, w = curves
    for method in ("centred", "precise"):
        expected = bits(velkora.polyfit(x, y[:, 1], 3, w=w, method=method))
        for k in (-20, -1, 3, 40):
            assert bits(velkora.polyfit(x, y[:, 1], 3, w=2.0**k * w, method=method)) == expected


def test_method_normal_keeps_the_bits_of_the_normal_equations():
    y = np.stack([(YEARS - 2000) ** 2, np.sqrt(YEARS)], axis=1)
    p = velkora.polyfit(YEARS, y, 2, method="normal")
    for j in range(2):
        column, direct = np.ascontiguousarray(y[:, j]), np.empty(3)
        assert velkora._c.velkora_polyfit(21, YEARS.ctypes.data, column.ctypes.data, 2, direct.ctypes.data) == 0
        assert bits(p[:, j]) == bits(direct) == bits(velkora.polyfit(YEARS, y[:, j], 2, method="normal"))
    assert bits(p[:, 0]) != bits(velkora.polyfit(YEARS, y[:, 0], 2))  # the default is the accurate fit


def test_the_fit_result(curves):
    x, y, w = curves
    y = y[:, 0]
    f = velkora.fit(x, y, 3, w=w)
    p, unscaled = velkora.polyfit(x, y, 3, w=w, cov="unscaled")
    assert bits(f.coef) == bits(p) and bits(f.unscaled_cov) == bits(unscaled)
    assert f.dof == 36 and f.degree == 3 and f.expected_digits >= 6 and not f.precise
    np.testing.assert_allclose(f.cov, velkora.polyfit(x, y, 3, w=w, cov=True)[1], rtol=1e-14)
    np.testing.assert_allclose(f.stderr, np.sqrt(np.diag(f.cov)), rtol=1e-15)
    residuals = w * (y - np.polyval(p, x))
    np.testing.assert_allclose(f.rss, residuals @ residuals, rtol=1e-9)
    spread = w * (y - np.average(y, weights=w**2))
    np.testing.assert_allclose(f.r_squared, 1 - f.rss / (spread @ spread), rtol=1e-12)
    assert f.centre == 2.0 and f.scale == 1.0 and f.condition_number >= 1
    np.testing.assert_allclose(f.centred_coef, np.polyfit((x - f.centre) / f.scale, y, 3, w=w), rtol=1e-10)
    grid = np.linspace(0, 4, 6).reshape(2, 3)
    assert f(grid).shape == (2, 3)
    np.testing.assert_allclose(f(grid), np.polyval(p, grid), rtol=1e-12)
    assert isinstance(f(2.5), np.float64) and f(2.5) == f([2.5])[0]
    text = repr(f)
    assert text.startswith("velkora.Fit(degree 3, centred") and repr(float(f.coef[0])) in text
    assert f"expected_digits {f.expected_digits}" in text
    exact = velkora.fit([1, 2, 3], [1, 2, 4], 2, precise=True)  # no degree of freedom left
    assert exact.dof == 0 and exact.precise and np.isnan(exact.stderr).all() and np.isnan(exact.cov).all()
    assert exact.rss == 0 and np.all(np.isfinite(exact.unscaled_cov))


@pytest.mark.parametrize("call", [velkora.polyfit, velkora.fit], ids=["polyfit", "fit"])
def test_fewer_than_six_trusted_digits_warn_the_caller(call):
    y = np.sqrt(YEARS - 1990)
    with pytest.warns(velkora.ConditioningWarning, match="only 5 digits of the coefficients can be trusted") as record:
        call(YEARS, y, 13)
    assert record[0].filename == __file__  # the caller's line, as numpy's RankWarning
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", velkora.ConditioningWarning)
        assert velkora.fit(YEARS, y, 13).expected_digits == 5
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert velkora.fit(YEARS, y, 12).expected_digits == 6
        call(YEARS, y, 12)  # six digits: no warning


@pytest.mark.parametrize(
    "arguments, error, match",
    [
        (([1, 2, 3], [1, 2, 3], 1, 1e-3), ValueError, r"velkora\.fit\(\)"),
        (([1, 2, 3], [1, 2, 3], 1, None, True), ValueError, r"velkora\.fit\(\)"),
        (([1, 2, 3, np.nan], [1, 2, 3, 4], 1), ValueError, r"x\[3\] is nan"),
        (([1, 2, 3], [[1, 1], [2, 2], [3, np.inf]], 1), ValueError, r"y\[2, 1\] is inf"),
        (([1, 2, 3], [1, 2, 3], 1, None, False, [-np.inf, 1, 1]), ValueError, r"w\[0\] is -inf"),
        ((1.0, [1.0], 0), ValueError, "x must be an array"),
        (([1.0], 1.0, 0), ValueError, "y must be an array"),
        (([1, 2, 3], [1, 2, 3], 1, None, False, [1, 1]), ValueError, "one weight per point"),
        (([1, 2], [1, 2], 1, None, False, None, True), ValueError, "must exceed deg"),
        (([1, 2], [1, 2], 1, None, False, None, "scaled"), ValueError, "'unscaled'"),
        ((np.arange(102.0), np.arange(102.0), 101), ValueError, "degrees 0 to 100"),
        (([1, 1, 1], [1, 2, 3], 1), np.linalg.LinAlgError, "singular"),
        (([1, 2, 3], [1, 2, 3], 1, None, False, [1, 0, 0]), np.linalg.LinAlgError, "singular"),
        (([1, 2], [1j, 2], 1), TypeError, "complex"),
    ],
    ids=["rcond", "full", "NaN x", "infinite y", "infinite w", "0-d x", "0-d y", "w length", "cov too few points",
         "cov unknown", "degree 101", "one abscissa", "one abscissa of non-zero weight", "complex y"],
)
def test_polyfit_refuses(arguments, error, match):
    with pytest.raises(error, match=match):
        velkora.polyfit(*arguments)


@pytest.mark.parametrize(
    "keywords, match",
    [({"method": "qr"}, "method must be one of"), ({"method": "normal", "w": [1, 1, 1]}, "takes no w"),
     ({"method": "normal", "cov": "unscaled"}, "takes no w and no cov")],
    ids=["unknown method", "normal with w", "normal with cov"],
)
def test_polyfit_refuses_a_method(keywords, match):
    with pytest.raises(ValueError, match=match):
        velkora.polyfit([1, 2, 3], [1, 2, 3], 1, **keywords)


def test_fit_refuses_what_polyfit_refuses_and_columns():
    with pytest.raises(ValueError, match=r"fit: x\[1\] is nan"):
        velkora.fit([1, np.nan, 3], [1, 2, 3], 1)
    with pytest.raises(ValueError, match="1-dimensional"):
        velkora.fit([1, 2, 3], np.ones((3, 2)), 1)
    with pytest.raises(np.linalg.LinAlgError):
        velkora.fit([2, 2, 2], [1, 2, 3], 1)
