"""Builds velkora_c, the C interface module, with CMake from the Velkora
source tree that holds this folder, and puts it inside the package beside
velkora/__init__.py, where the package looks for it first (after
VELKORA_C_LIBRARY). The version is the CMake project's."""
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Distribution, setup
from setuptools.command.build_py import build_py

SOURCE = Path(__file__).resolve().parent.parent


def project_version():
    text = (SOURCE / "CMakeLists.txt").read_text()
    return re.search(r"project\(Velkora VERSION ([0-9.]+)", text).group(1)


class BuildWithModule(build_py):
    """The Python files, then the module built for this machine."""

    def run(self):
        super().run()
        build = Path(self.get_finalized_command("build").build_temp) / "velkora_c"
        configure = ["cmake", "-S", str(SOURCE), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                     "-DVELKORA_BUILD_TESTS=OFF", "-DVELKORA_BUILD_EXAMPLES=OFF", "-DVELKORA_BUILD_C_INTERFACE=ON"]
        subprocess.run(configure, check=True, stdout=sys.stderr)
        jobs = str(min(os.cpu_count() or 1, 8))
        subprocess.run(["cmake", "--build", str(build), "--target", "velkora_c", "-j", jobs],
                       check=True, stdout=sys.stderr)
        if sys.platform == "win32":
            built, name = build / "bin" / "velkora_c.dll", "velkora_c.dll"
        else:
            name = "libvelkora_c.0.dylib" if sys.platform == "darwin" else "libvelkora_c.so.0"
            built = build / name
        target = Path(self.build_lib) / "velkora" / name
        shutil.copyfile(built, target)  # the file itself, not the link of its SONAME
        os.chmod(target, 0o755)


class WithModule(Distribution):
    """A package with a native module: its wheel is for this platform only."""

    def has_ext_modules(self):
        return True


setup(version=project_version(), cmdclass={"build_py": BuildWithModule}, distclass=WithModule)
