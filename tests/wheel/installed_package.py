"""A pytest plugin for the wheel's check: once the tests are collected, the
package they imported must be the installed one (VELKORA_INSTALLED), which
loaded the module beside itself."""
import os
import sys
from pathlib import Path

import pytest


def pytest_collection_finish(session):
    installed = Path(os.environ["VELKORA_INSTALLED"])
    package = sys.modules.get("velkora")
    if package is None or Path(package.__file__).parent != installed:
        raise pytest.UsageError(f"the tests imported {package}, not the package installed in {installed}")
    if "VELKORA_C_LIBRARY" in os.environ or Path(package.library_path).parent != installed:
        raise pytest.UsageError(f"the package loaded {package.library_path}, not the module beside it")
