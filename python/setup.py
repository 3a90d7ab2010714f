"""Builds velkora_c, the C interface module, with CMake from the Velkora
source tree that holds this folder, and puts it inside the package beside
velkora/__init__.py, where the package looks for it first (after
VELKORA_C_LIBRARY): stripped, as CMake installs it, under its installed name
(libvelkora_c.so.0 on Linux). The version is the CMake project's.

The wheel is tagged py3-none-<platform>: the package is Python alone and
calls the module through ctypes, so one wheel serves every Python 3 (3.8 and
later) of its platform. The licence travels in the wheel's metadata
(python/LICENSE is the source tree's LICENSE).

What the build needs and cannot install itself (pip runs it offline, with
--no-build-isolation) it names before it starts: the Python package wheel,
CMake and a C++17 compiler."""
import glob
import os
import re
import runpy
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from setuptools import Command, Distribution, setup
from setuptools.command.build_py import build_py

SOURCE = Path(__file__).resolve().parent.parent

# What to install where a tool is missing, by what a Debian machine calls it
# (scripts/install-deps installs them all) and by what any other does.
NEEDS = {
    "wheel": "the Python package 'wheel' (Debian: apt-get install python3-wheel; elsewhere: pip install wheel)",
    "cmake": "CMake 3.25 or later and a C++17 compiler (Debian: apt-get install cmake g++)",
}


class MissingTool(SystemExit):
    def __init__(self, what):
        super().__init__(f"velkora: building the package needs {NEEDS[what]}")


def project_version():
    text = (SOURCE / "CMakeLists.txt").read_text()
    return re.search(r"project\(Velkora VERSION ([0-9.]+)", text).group(1)


def build_jobs():
    """CMAKE_BUILD_PARALLEL_LEVEL when it is set, else the processors this
    process may run on, at most 8."""
    if os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL"):
        return os.environ["CMAKE_BUILD_PARALLEL_LEVEL"]
    available = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count() or 1
    return str(min(available, 8))


def module_name():
    """The module's installed name on this machine, from the table the
    package's loader reads too (velkora/_module_names.py, loaded by its path:
    importing the package would load the module)."""
    path = Path(__file__).resolve().parent / "velkora" / "_module_names.py"
    return runpy.run_path(str(path))["module_names"]()[0]


class BuildWithModule(build_py):
    """The Python files, then the module built for this machine."""

    def run(self):
        super().run()
        cmake = shutil.which("cmake")
        if cmake is None:
            raise MissingTool("cmake")
        build = Path(self.get_finalized_command("build").build_temp) / "velkora_c"
        configure = [cmake, "-S", str(SOURCE), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                     "-DVELKORA_BUILD_TESTS=OFF", "-DVELKORA_BUILD_EXAMPLES=OFF", "-DVELKORA_BUILD_C_INTERFACE=ON"]
        if subprocess.run(configure, stdout=sys.stderr).returncode != 0:
            raise SystemExit(f"velkora: CMake could not configure the module (above); building the package "
                             f"needs {NEEDS['cmake']}")
        subprocess.run([cmake, "--build", str(build), "--target", "velkora_c", "-j", build_jobs()],
                       check=True, stdout=sys.stderr)
        # Installed as the module's own component is, stripped by the tool
        # chain's strip; the file itself is taken, not the link of its SONAME.
        name = module_name()
        with tempfile.TemporaryDirectory() as prefix:
            subprocess.run([cmake, "--install", str(build), "--prefix", prefix, "--component", "CRuntime",
                            "--strip"], check=True, stdout=sys.stderr)
            found = glob.glob(os.path.join(prefix, "**", name), recursive=True)
            if len(found) != 1:
                raise SystemExit(f"velkora: the installed module {name} is not in {prefix}: {found}")
            target = Path(self.build_lib) / "velkora" / name
            shutil.copyfile(os.path.realpath(found[0]), target)
        os.chmod(target, 0o755)


def wheel_command():
    """bdist_wheel with the tag py3-none-<platform>; where neither setuptools
    nor the package wheel has the command, one that says what to install
    (rather than setuptools' "invalid command 'bdist_wheel'")."""
    try:
        from setuptools.command.bdist_wheel import bdist_wheel
    except ImportError:
        try:
            from wheel.bdist_wheel import bdist_wheel
        except ImportError:

            class Refused(Command):
                user_options = []

                def initialize_options(self):
                    raise MissingTool("wheel")

            return Refused

    class AnyPython3(bdist_wheel):
        def get_tag(self):
            _, _, platform = super().get_tag()
            return "py3", "none", platform

    return AnyPython3


class WithModule(Distribution):
    """A package with a native module: its wheel is for this platform only."""

    def has_ext_modules(self):
        return True


setup(version=project_version(), cmdclass={"build_py": BuildWithModule, "bdist_wheel": wheel_command()},
      distclass=WithModule)
