"""Finding velkora_c, the C interface module, and declaring its functions
for ctypes.

The module is looked for, in this order:
  1. the file named by the environment variable VELKORA_C_LIBRARY, when it
     is set (and then that file alone: a wrong path is an error, never a
     quiet fall back to another build);
  2. beside this package, under its installed name (libvelkora_c.so.0 on
     Linux), where ``pip install ./python`` and the wheel put it;
  3. the loader's search path (an installed libvelkora_c.so.0 or
     velkora_c.dll; LD_LIBRARY_PATH, PATH).
When none loads, ImportError names every place tried and why it failed.
"""
import ctypes
import os
import sys

from ._module_names import module_names

NAMES = module_names()

# 32-bit Windows: every function is __stdcall (WinDLL); one convention
# everywhere else.
_LOADER = ctypes.WinDLL if sys.platform == "win32" and ctypes.sizeof(ctypes.c_void_p) == 4 else ctypes.CDLL

_i, _d, _p = ctypes.c_int, ctypes.c_double, ctypes.c_void_p
_pi = ctypes.POINTER(ctypes.c_int)
_pd = ctypes.POINTER(ctypes.c_double)


class FitSummary(ctypes.Structure):
    """velkora_fit_summary of velkora_c.h, member for member."""

    _fields_ = [
        ("residual_sum_of_squares", ctypes.c_double),
        ("r_squared", ctypes.c_double),
        ("condition_number", ctypes.c_double),
        ("expected_digits", ctypes.c_double),
        ("centre", ctypes.c_double),
        ("scale", ctypes.c_double),
        ("degrees_of_freedom", ctypes.c_int),
        ("refinements", ctypes.c_int),
    ]


# Arrays travel as addresses (numpy's arr.ctypes.data; None for an array
# that may be NULL), single results as pointers to ctypes variables.
SIGNATURES = {
    "velkora_version": [],
    "velkora_det": [_i, _p, _pd],
    "velkora_rank": [_i, _i, _p, _pi],
    "velkora_solve": [_i, _p, _p, _p],
    "velkora_solve_many": [_i, _p, _i, _p, _p],
    "velkora_add": [_i, _i, _p, _p, _p],
    "velkora_subtract": [_i, _i, _p, _p, _p],
    "velkora_scale": [_i, _i, _p, _d, _p],
    "velkora_multiply": [_i, _i, _i, _p, _p, _p],
    "velkora_transpose": [_i, _i, _p, _p],
    "velkora_equal": [_i, _i, _p, _p, _pi],
    "velkora_polyfit": [_i, _p, _p, _i, _p],
    "velkora_polyval": [_i, _p, _d, _pd],
    "velkora_polyval_array": [_i, _p, _i, _p, _p],
    "velkora_round": [_d, _pi],
    "velkora_round_array": [_i, _p, _p],
    "velkora_fit": [_i, _p, _p, _p, _i, _i, _p, _p, _p, ctypes.POINTER(FitSummary)],
    "velkora_fit_evaluate": [_i, _p, _d, _d, _i, _p, _p],
}


def _data_offset():
    """Where a numpy array object holds the address of its first element
    (the data member of numpy's PyArrayObject, right after the object's
    header in CPython), found by comparing with arr.ctypes.data on probe
    arrays; None where no place agrees for all of them (another Python)."""
    import numpy as np

    if sys.implementation.name != "cpython":  # id() is the object's address in CPython only
        return None
    base = np.arange(64.0)
    probes = [base, base[3:], base.reshape(8, 8)[2:, 1:], np.empty((3, 5)), np.empty(1 << 16)]
    word = ctypes.sizeof(ctypes.c_void_p)
    for offset in range(word, 8 * word, word):
        if all(ctypes.c_void_p.from_address(id(p) + offset).value == p.ctypes.data for p in probes):
            return offset
    return None


_OFFSET = _data_offset()
_READ = ctypes.c_void_p.from_address


def address(array):
    """The address of the first element of the ndarray array, as
    array.ctypes.data gives it: read from the array object itself where
    _data_offset found the place (about 75 ns against 420 ns for
    array.ctypes.data, which builds an object per call; a 3 x 3 product
    passes three addresses)."""
    if _OFFSET is None:
        return array.ctypes.data
    return _READ(id(array) + _OFFSET).value


class _MissingFunction(Exception):
    """A module that loads but lacks a function of SIGNATURES (an older
    velkora_c, or another library of that name)."""


def _declared(library):
    for name, arguments in SIGNATURES.items():
        try:
            function = getattr(library, name)
        except AttributeError:
            raise _MissingFunction(f"it has no function {name} (a velkora_c older than this package?)") from None
        function.argtypes, function.restype = arguments, ctypes.c_int
    library.velkora_message.argtypes, library.velkora_message.restype = [ctypes.c_int], ctypes.c_char_p
    return library


def candidates():
    """(where, path) pairs in the order they are tried."""
    given = os.environ.get("VELKORA_C_LIBRARY")
    if given:
        return [("VELKORA_C_LIBRARY", given)]
    here = os.path.dirname(os.path.abspath(__file__))
    return [("beside the package", os.path.join(here, name)) for name in NAMES] + [
        ("the loader's search path", name) for name in NAMES
    ]


def load():
    """The loaded module with every function declared; ImportError if none loads."""
    tried = []
    for where, path in candidates():
        if where == "beside the package" and not os.path.exists(path):
            tried.append(f"  {path} ({where}): no such file")
            continue
        try:
            library = _LOADER(path)
            return path, _declared(library)
        except (OSError, _MissingFunction) as error:
            tried.append(f"  {path} ({where}): {error}")
    raise ImportError(
        "velkora: cannot load the C interface module velkora_c; tried\n"
        + "\n".join(tried)
        + "\nSet VELKORA_C_LIBRARY to the module's path, or install the package with "
        "'pip install --no-build-isolation ./python', which builds it."
    )
