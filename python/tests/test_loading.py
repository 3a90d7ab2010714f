"""Finding the module (VELKORA_C_LIBRARY, beside the package, the loader's
path) and saying what was tried; the allocation failure as MemoryError."""
import os
import shutil
import subprocess
import sys
import textwrap
from pathlib import Path

import pytest

import velkora

PACKAGE = Path(velkora.__file__).resolve().parent


def run_python(code, env_changes, cwd=None):
    env = {k: v for k, v in os.environ.items() if k not in ("VELKORA_C_LIBRARY", "LD_LIBRARY_PATH")}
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
    shutil.copytree(PACKAGE, tmp_path / "velkora", ignore=shutil.ignore_patterns("*.so*", "*.dll", "*.dylib"))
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
