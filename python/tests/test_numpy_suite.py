"""numpy's own tests of the functions velkora stands in for, run with
velkora's in numpy's places (numpy_suite/run.py): every failure one of the
documented differences, none from shapes, stacks, scalars or another
exception type."""
import subprocess
import sys
from pathlib import Path

import numpy as np
import pytest

RUN = Path(__file__).resolve().parent / "numpy_suite" / "run.py"


@pytest.mark.skipif(not (Path(np.__file__).parent / "linalg" / "tests" / "test_linalg.py").exists(),
                    reason="numpy's tests are not installed with this numpy")
def test_numpys_tests_fail_only_by_documented_differences():
    done = subprocess.run([sys.executable, str(RUN)], capture_output=True, text=True, timeout=600)
    assert done.returncode == 0, done.stdout + done.stderr
    assert "calling velkora" in done.stdout
