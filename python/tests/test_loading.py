"""Finding the module (VELKORA_C_LIBRARY, beside the package under its
installed name, the loader's path) and saying what was tried, each from a
copy of the package in a fresh interpreter: a wrong VELKORA_C_LIBRARY finds
nothing else, a module that lacks a function is refused; the allocation
failure as MemoryError."""
import os
import shutil
import subprocess
import sys
import textwrap
from pathlib import Path

import pytest

import velkora

PACKAGE = Path(velkora.__file__).resolve().parent
# The name the module is installed under beside the package (setup.py, the
# wheel), on each platform.
INSTALLED_NAME = {"win32": "velkora_c.dll", "darwin": "libvelkora_c.0.dylib"}.get(sys.platform, "libvelkora_c.so.0")
LOADER_PATH = {"win32": "PATH", "darwin": "DYLD_LIBRARY_PATH"}.get(sys.platform, "LD_LIBRARY_PATH")
PRINT_WHERE = "import velkora; print(velkora.library_path)"


def package_copy(root, module_name=None):
    """The Python files of the package in root/velkora, and the module there
    under module_name when it is given."""
    shutil.copytree(PACKAGE, root / "velkora",
                    ignore=shutil.ignore_patterns("*.so*", "*.dll", "*.dylib", "__pycache__"))
    if module_name:
        shutil.copyfile(velkora.library_path, root / "velkora" / module_name)
    return root / "velkora"


def run_python(code, env_changes, cwd=None):
    env = {k: v for k, v in os.environ.items() if k not in ("VELKORA_C_LIBRARY", LOADER_PATH)}
    env.update(env_changes)
    return subprocess.run([sys.executable, "-c", textwrap.dedent(code)], env=env, cwd=cwd,
                          capture_output=True, text=True, timeout=120)


def test_the_module_named_by_the_environment_is_loaded(tmp_path):
    copy = tmp_path / "copy_of_velkora_c"
    shutil.copyfile(velkora.library_path, copy)
    done = run_python("import velkora; print(velkora.library_path, velkora.polyfit([0, 1], [1, 3], 1))",
                      {"VELKORA_C_LIBRARY": str(copy), "PYTHONPATH": str(PACKAGE.parent)})
    assert done.returncode == 0, done.stderr
    assert done.stdout.split()[0] == str(copy) and "[2. 1.]" in done.stdout


def test_a_missing_module_names_every_place_tried(tmp_path):
    package_copy(tmp_path)
    # (Run in tmp_path: a velkora in the caller's working directory would come first.)
    done = run_python("import velkora", {"PYTHONPATH": str(tmp_path)}, cwd=tmp_path)
    assert done.returncode != 0
    assert "cannot load the C interface module velkora_c" in done.stderr
    assert "beside the package" in done.stderr and "the loader's search path" in done.stderr
    assert str(tmp_path / "velkora") in done.stderr
    wrong = run_python("import velkora", {"PYTHONPATH": str(PACKAGE.parent),
                                          "VELKORA_C_LIBRARY": str(tmp_path / "nowhere.so")})
    assert wrong.returncode != 0 and "nowhere.so (VELKORA_C_LIBRARY)" in wrong.stderr
    assert "beside the package" not in wrong.stderr  # a wrong path is no reason to load another build


@pytest.mark.skipif(not sys.platform.startswith("linux"), reason="address-space limits as on Linux")
def test_the_allocation_failure_is_memory_error():
    # A process that cannot grow by the working copies of a 128 MB matrix.
    done = run_python(
        """
        import resource, numpy, velkora
        a = numpy.eye(4000)
        pages = int(open("/proc/self/statm").read().split()[0])
        limit = pages * resource.getpagesize() + (100 << 20)
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
        try:
            velkora.det(a)
        except MemoryError as error:
            print("MemoryError:", error)
        """,
        {"PYTHONPATH": str(PACKAGE.parent), "VELKORA_C_LIBRARY": str(velkora.library_path)},
    )
    assert done.returncode == 0, done.stderr
    assert "MemoryError: det: There is no memory !!!" in done.stdout


def test_the_installed_name_beside_the_package_is_loaded(tmp_path):
    package = package_copy(tmp_path, INSTALLED_NAME)
    done = run_python(PRINT_WHERE + "; print(velkora.det([[1, 2], [3, 4]]))", {"PYTHONPATH": str(tmp_path)}, tmp_path)
    assert done.returncode == 0, done.stderr
    assert done.stdout.split() == [str(package / INSTALLED_NAME), "-2.0"]


@pytest.mark.parametrize("beside", [None, INSTALLED_NAME], ids=["none-beside", "one-beside"])
def test_a_wrong_path_in_the_environment_loads_no_other_module(tmp_path, beside):
    # A build the loader's path finds (and one beside the package), each
    # loaded when VELKORA_C_LIBRARY is not set; with it set to a file that
    # is not there, neither is.
    package = package_copy(tmp_path / "root", beside)
    found = tmp_path / "lib"
    found.mkdir()
    shutil.copyfile(velkora.library_path, found / INSTALLED_NAME)
    loader = {LOADER_PATH: str(found)}
    control = run_python(PRINT_WHERE, {"PYTHONPATH": str(package.parent), **loader}, package.parent)
    assert control.returncode == 0, control.stderr
    expected = str(package / beside) if beside else INSTALLED_NAME
    assert control.stdout.split()[0] == expected

    nowhere = tmp_path / "nowhere" / INSTALLED_NAME
    done = run_python(PRINT_WHERE, {"PYTHONPATH": str(package.parent), "VELKORA_C_LIBRARY": str(nowhere), **loader},
                      package.parent)
    assert done.returncode != 0, f"loaded {done.stdout.strip()} instead"
    assert "ImportError" in done.stderr and f"{nowhere} (VELKORA_C_LIBRARY)" in done.stderr
    assert "beside the package" not in done.stderr and "the loader's search path" not in done.stderr


@pytest.mark.skipif(sys.platform != "linux", reason="the name is changed in an ELF file's string table")
def test_a_module_lacking_a_function_is_an_import_error(tmp_path):
    # A copy of the module whose velkora_round_array is renamed (the same
    # length, so the file stays a valid module): as an older velkora_c.
    data = Path(velkora.library_path).read_bytes()
    assert data.count(b"velkora_round_array\0") >= 1
    older = tmp_path / "older" / INSTALLED_NAME
    older.parent.mkdir()
    older.write_bytes(data.replace(b"velkora_round_array\0", b"velkora_round_arrax\0"))
    package = package_copy(tmp_path / "root")
    done = run_python(PRINT_WHERE, {"PYTHONPATH": str(package.parent), "VELKORA_C_LIBRARY": str(older)},
                      package.parent)
    assert done.returncode != 0
    last = done.stderr.strip().splitlines()
    error = next(line for line in last if line.startswith(("ImportError", "AttributeError")))
    assert error.startswith("ImportError: velkora: cannot load the C interface module"), done.stderr
    assert f"{older} (VELKORA_C_LIBRARY): it has no function velkora_round_array" in done.stderr
