"""The Python package as its users get it: with the package wheel (where
setuptools needs it) or CMake missing, the build says what to install;
builds the wheel as the README says (pip wheel --no-build-isolation,
offline) from a copy of the source tree, checks its tag and what it holds (the package, the licence, the
module stripped under its installed name), installs it into a fresh virtual
environment that sees this Python's numpy and pytest, with nothing on PATH
but the environment's own programs (no compiler, no CMake), and runs the
package's pytest suite there against the installed package: with no
VELKORA_C_LIBRARY and no PYTHONPATH, the module found beside the package.
Run as
    python3 check.py SOURCE_DIR WORK_DIR VERSION
with the Python whose packages the environment sees (Debian's /usr/bin/python3)."""
import os
import shutil
import subprocess
import sys
import zipfile
from pathlib import Path

source, work, version = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3]
MODULE = "libvelkora_c.so.0"
# Variables that would make the package load another module, or the tests
# import another package, than the installed one.
UNSET = ("VELKORA_C_LIBRARY", "PYTHONPATH", "LD_LIBRARY_PATH", "PYTHONHOME")


def fail(text):
    sys.exit(f"wheel check: {text}")


def run(command, **options):
    done = subprocess.run([str(word) for word in command], capture_output=True, text=True, **options)
    if done.returncode != 0:
        fail(f"failed ({done.returncode}): {' '.join(map(str, command))}\n{done.stdout}\n{done.stderr}")
    return done.stdout


shutil.rmtree(work, ignore_errors=True)
work.mkdir(parents=True)


# A copy of the source tree without its builds: pip builds in the package's
# folder (python/build), which the source tree's own builds of the package
# would share.
def not_copied(folder, names):
    skipped = {".git", "__pycache__"}
    if Path(folder) == source:
        skipped |= {"build", "dist"}
    if Path(folder) == source / "python":
        skipped |= {"build"} | {name for name in names if name.endswith(".egg-info")}
    return [name for name in names if name in skipped]


tree = work / "source"
shutil.copytree(source, tree, ignore=not_copied, symlinks=True)

environment = {key: value for key, value in os.environ.items() if key not in UNSET}
build_wheel = [sys.executable, "-m", "pip", "wheel", "--no-build-isolation", "--no-deps", "--no-index", "-w"]


def refused(what, env):
    """The build stopped before it began, saying what to install."""
    done = subprocess.run([str(word) for word in build_wheel + [work / "refused", tree / "python"]], env=env,
                          capture_output=True, text=True)
    wanted = f"velkora: building the package needs {what}"
    if done.returncode == 0 or wanted not in done.stdout + done.stderr:
        fail(f"the build did not say '{wanted}', but (status {done.returncode}):\n{done.stdout}\n{done.stderr}")


# Without the package wheel, where setuptools has no bdist_wheel of its own
# (before setuptools 70.1): a wheel module that cannot be imported stands for it.
try:
    import setuptools.command.bdist_wheel  # noqa: F401
except ImportError:
    hidden = work / "no-wheel"
    (hidden / "wheel").mkdir(parents=True)
    (hidden / "wheel" / "__init__.py").write_text('raise ImportError("no wheel here")\n')
    refused("the Python package 'wheel' (Debian: apt-get install python3-wheel",
            dict(environment, PYTHONPATH=str(hidden)))
# Without CMake: nothing on PATH (pip and the build run this Python by its path).
refused("CMake 3.25 or later and a C++17 compiler (Debian: apt-get install cmake g++)",
        dict(environment, PATH=str(work / "nothing")))

wheels = work / "wheels"
run(build_wheel + [wheels, tree / "python"], env=environment)
built = sorted(wheels.glob("*.whl"))
if len(built) != 1:
    fail(f"not one wheel in {wheels}: {built}")
wheel = built[0]
prefix = f"velkora-{version}-py3-none-"
if not wheel.name.startswith(prefix) or "linux" not in wheel.name:
    fail(f"{wheel.name} is not tagged {prefix}<platform>")

with zipfile.ZipFile(wheel) as archive:
    names = set(archive.namelist())
    info = f"velkora-{version}.dist-info"
    for wanted in ("velkora/__init__.py", "velkora/_library.py", "velkora/_module_names.py", f"velkora/{MODULE}",
                   f"{info}/LICENSE"):
        if wanted not in names:
            fail(f"{wheel.name} holds no {wanted}: {sorted(names)}")
    if archive.read(f"{info}/LICENSE") != (source / "LICENSE").read_bytes():
        fail(f"{info}/LICENSE is not the source tree's LICENSE")
    if b"License-File: LICENSE" not in archive.read(f"{info}/METADATA"):
        fail(f"{info}/METADATA names no licence file")
    module = archive.read(f"velkora/{MODULE}")
    # Stripped: its section names (.shstrtab) hold no symbol table and no
    # debugging sections.
    if not module.startswith(b"\x7fELF") or b".symtab\0" in module or b".debug_" in module:
        fail(f"velkora/{MODULE} is not a stripped ELF module")

venv = work / "venv"
run([sys.executable, "-m", "venv", "--system-site-packages", venv])
python = venv / "bin" / "python"
isolated = dict(environment, PATH=str(venv / "bin"))
run([python, "-m", "pip", "install", "--no-index", wheel], env=isolated, cwd=work)

# Where the installed package is, and the module it loaded.
found = run([python, "-c", "import velkora; print(velkora.__file__); print(velkora.library_path)"],
            env=isolated, cwd=work).split()
site = run([python, "-c", "import sysconfig; print(sysconfig.get_paths()['platlib'])"], env=isolated).strip()
package = Path(site) / "velkora"
if found != [str(package / "__init__.py"), str(package / MODULE)]:
    fail(f"the environment imports {found}, not the package installed in {package}")

# The tests import velkora from the environment (installed_package.py
# refuses any other), with the fixtures of the copied source tree.
tests = tree / "python" / "tests"
output = run([python, "-m", "pytest", "-q", "-p", "no:cacheprovider", "-p", "installed_package", tests],
             env=dict(isolated, PYTHONPATH=str(Path(__file__).resolve().parent), VELKORA_INSTALLED=str(package)),
             cwd=work)
print(output.strip().splitlines()[-1])
print(f"{wheel.name} installs and passes the package's tests")
