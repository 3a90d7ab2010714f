"""Which module the package loads, from a copy of the package with no module
beside it (or one put there by the test) in a fresh interpreter: the
installed name beside the package, a wrong VELKORA_C_LIBRARY that finds
nothing else, a module that lacks a function."""
import os
import shutil
import subprocess
import sys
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


def run_python(code, root, **env_changes):
    env = {k: v for k, v in os.environ.items() if k not in ("VELKORA_C_LIBRARY", LOADER_PATH)}
    env.update(env_changes, PYTHONPATH=str(root))
    return subprocess.run([sys.executable, "-c", code], env=env, cwd=root, capture_output=True, text=True,
                          timeout=120)


def test_the_installed_name_beside_the_package_is_loaded(tmp_path):
    package = package_copy(tmp_path, INSTALLED_NAME)
    done = run_python(PRINT_WHERE + "; print(velkora.det([[1, 2], [3, 4]]))", tmp_path)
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
    control = run_python(PRINT_WHERE, package.parent, **loader)
    assert control.returncode == 0, control.stderr
    expected = str(package / beside) if beside else INSTALLED_NAME
    assert control.stdout.split()[0] == expected

    nowhere = tmp_path / "nowhere" / INSTALLED_NAME
    done = run_python(PRINT_WHERE, package.parent, VELKORA_C_LIBRARY=str(nowhere), **loader)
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
    done = run_python(PRINT_WHERE, package.parent, VELKORA_C_LIBRARY=str(older))
    assert done.returncode != 0
    last = done.stderr.strip().splitlines()
    error = next(line for line in last if line.startswith(("ImportError", "AttributeError")))
    assert error.startswith("ImportError: velkora: cannot load the C interface module"), done.stderr
    assert f"{older} (VELKORA_C_LIBRARY): it has no function velkora_round_array" in done.stderr
