"""Stacks of matrices, as numpy.linalg and numpy.matmul take them: numpy's
shapes and broadcasting, each matrix of the result with the bits of the call
on that matrix alone, and one call of velkora_c per matrix."""
import numpy as np
import pytest
from conftest import bits

import velkora

RNG = np.random.default_rng(29)


def operand(shape):
    return RNG.uniform(-1, 1, shape) + 3 * np.eye(shape[-1]) if len(shape) >= 2 and shape[-1] == shape[-2] \
        else RNG.uniform(-1, 1, shape)


# name, the shapes of the operands; numpy's result shape is the reference
CASES = [
    ("det", (2, 3, 3)), ("det", (2, 1, 4, 4)), ("det", (0, 3, 3)), ("det", (2, 0, 0)),
    ("rank", (3, 4, 2)), ("rank", (2, 2, 3, 3)),
    ("solve", (3, 4, 4), (3, 4)),  # b one dimension fewer than a: a stack of vectors
    ("solve", (3, 4, 4), (3, 4, 2)),
    ("solve", (3, 4, 4), (1, 4, 2)),
    ("solve", (4, 4), (3, 4, 2)),  # a stack of b alone
    ("solve", (2, 1, 4, 4), (1, 3, 4, 2)),
    ("solve", (2, 1, 4, 4), (2, 3, 4)),
    ("solve", (0, 4, 4), (0, 4)),
    ("matmul", (2, 3, 4), (4, 5)), ("matmul", (3, 4), (2, 4, 5)), ("matmul", (2, 1, 3, 4), (5, 4, 2)),
    ("matmul", (4,), (2, 4, 5)), ("matmul", (2, 3, 4), (4,)), ("matmul", (0, 3, 4), (4, 5)),
    ("matmul", (2, 3, 0), (2, 0, 5)),
]
NUMPY = {"det": np.linalg.det, "rank": np.linalg.matrix_rank, "solve": np.linalg.solve, "matmul": np.matmul}


def single(name, operands, index, lead):
    """The call on the matrices of one index of the broadcast stack."""
    picked = []
    for x, core in zip(operands, cores(name, operands)):
        x = np.broadcast_to(x, lead + x.shape[x.ndim - core:])
        picked.append(np.ascontiguousarray(x[index]))
    return getattr(velkora, name)(*picked)


def cores(name, operands):
    if name == "solve":
        return 2, 1 if operands[1].ndim == operands[0].ndim - 1 else 2
    return [min(x.ndim, 2) for x in operands]


@pytest.mark.parametrize("name, shapes", [(c[0], c[1:]) for c in CASES], ids=[f"{c[0]}{c[1:]}" for c in CASES])
def test_a_stack_gives_numpys_shape_and_the_bits_of_each_matrix_alone(name, shapes):
    operands = [operand(s) for s in shapes]
    result = getattr(velkora, name)(*operands)
    expected = NUMPY[name](*operands)
    assert result.shape == np.shape(expected)
    assert result.dtype == (np.intp if name == "rank" else np.float64)
    lead = np.broadcast_shapes(*(x.shape[: x.ndim - c] for x, c in zip(operands, cores(name, operands))))
    for index in np.ndindex(lead):
        one = single(name, operands, index, lead)
        assert bits(np.reshape(result[index], -1)) == bits(np.reshape(one, -1)), index
    np.testing.assert_allclose(result, expected, rtol=1e-9, atol=1e-12)


class Counting:
    """velkora_c with a count of the calls of each function."""

    def __init__(self, library):
        self.library, self.calls = library, {}

    def __getattr__(self, name):
        function = getattr(self.library, name)

        def counted(*arguments):
            self.calls[name] = self.calls.get(name, 0) + 1
            return function(*arguments)

        return counted


@pytest.mark.parametrize(
    "call, calls",
    [
        (lambda: velkora.solve(np.eye(5), np.ones((5, 8))), {"velkora_solve_many": 1}),
        (lambda: velkora.solve(np.ones((3, 1, 5, 5)) + np.eye(5), np.ones((1, 4, 5, 8))), {"velkora_solve_many": 12}),
        (lambda: velkora.solve(np.ones((3, 5, 5)) + np.eye(5), np.ones((3, 5))), {"velkora_solve": 3}),
        (lambda: velkora.det(np.ones((6, 5, 5))), {"velkora_det": 6}),
        (lambda: velkora.matmul(np.ones((2, 1, 3, 4)), np.ones((5, 4, 6))), {"velkora_multiply": 10}),
        (lambda: velkora.round_half_toward_zero(np.ones((40, 40))), {"velkora_round_array": 1}),
        (lambda: velkora.polyval([1, 2, 3], np.ones((40, 40))), {"velkora_polyval_array": 1}),
    ],
    ids=["solve n x k", "solve of a broadcast stack", "solve of a stack of vectors", "det", "matmul", "round",
         "polyval"],
)
def test_one_call_of_the_module_per_matrix(call, calls, monkeypatch):
    counting = Counting(velkora._c)
    monkeypatch.setattr(velkora, "_c", counting)
    call()
    assert counting.calls == calls


def test_a_singular_matrix_of_a_stack_is_named():
    a = np.stack([np.eye(2), np.eye(2), [[1.0, 2.0], [2.0, 4.0]]]).reshape(3, 1, 2, 2)
    with pytest.raises(np.linalg.LinAlgError, match=r"solve: a\[2, 0\]: singular"):
        velkora.solve(a, np.ones((3, 1, 2)))
    assert velkora.det(a).reshape(-1).tolist()[2] == 0.0
    # One singular matrix shared by a stack of right-hand sides: a itself.
    with pytest.raises(np.linalg.LinAlgError, match=r"^solve: a: singular"):
        velkora.solve(a[2, 0], np.ones((3, 2, 1)))


@pytest.mark.parametrize(
    "call, match",
    [
        (lambda: velkora.solve(np.ones((3, 2, 2)), np.ones(2)), r"b must be \(\.\.\., 2, k\).*got shape \(2,\)"),
        (lambda: velkora.solve(np.ones((3, 2, 2)), np.ones((2, 2))), r"\(3,\), \(2,\) do not broadcast"),
        (lambda: velkora.matmul(np.ones((2, 2, 3)), np.ones((5, 3, 4))), r"\(2,\), \(5,\) do not broadcast"),
        (lambda: velkora.det(np.ones((2, 3, 4))), r"det: a must be square .*\(2, 3, 4\)"),
        (lambda: velkora.rank(np.full((2, 2, 2), np.inf)), r"rank: a\[0, 0, 0\] is inf"),
    ],
    ids=["solve stack, 1-D b (numpy 1.24)", "solve misfit stacks", "matmul misfit stacks", "det not square",
         "rank infinite"],
)
def test_stacks_that_do_not_fit_are_refused_as_numpy_refuses_them(call, match):
    with pytest.raises(ValueError, match=match):
        call()
