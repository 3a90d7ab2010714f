"""check_accuracy: the fit program's digits against exact answers.

  check_accuracy.py nist PROGRAM FILE DEGREE COEFFICIENT_DIGITS ERROR_DIGITS
      FILE is a NIST reference data set of that degree. The coefficients must
      agree with the certified ones to COEFFICIENT_DIGITS significant digits
      (a real number: -log10 of the relative error), the standard errors that
      are not 0 to ERROR_DIGITS; and the digits the program says to expect
      must not be more than it delivers, with --raw as without.
  check_accuracy.py unix PROGRAM DIRECTORY
      A day of minutes from the Unix time 1.77e9, fitted at degrees 1 to 3
      against the least-squares solution in exact rational arithmetic: 9
      significant digits of every coefficient, 12 of every fitted value.

PROGRAM may be preceded by an emulator, as in "wine fit.exe": everything
between the mode and the last arguments is the command.
"""
import json
import math
import os
import subprocess
import sys
from fractions import Fraction


def fail(message):
    print("check_accuracy: " + message, file=sys.stderr)
    sys.exit(1)


def run_fit(command, arguments):
    done = subprocess.run(command + arguments, capture_output=True, text=True)
    if done.returncode != 0:
        fail("%s exited %d: %s" % (" ".join(command + arguments), done.returncode, done.stderr))
    return json.loads(done.stdout)


def digits(value, reference):
    """Significant digits of value that agree with reference (17 when equal)."""
    value, reference = Fraction(value), Fraction(reference)
    if value == reference:
        return 17.0
    if reference == 0:
        return -math.log10(abs(value))
    return -math.log10(abs((value - reference) / reference))


def by_power(entries, key="estimate"):
    return {entry["power"]: entry[key] for entry in entries}


def check_nist(command, path, degree, coefficient_digits, error_digits):
    for raw in (False, True):
        report = run_fit(command, ["--json", "--degree", str(degree)] +
                         (["--raw"] if raw else []) + [path])
        certified = report["certified"]["coefficients"]
        estimates = by_power(report["coefficients"])
        errors = by_power(report["coefficients"], "standard_error")
        delivered = min(digits(estimates[c["power"]], c["estimate"]) for c in certified)
        name = "%s%s" % (os.path.basename(path), " --raw" if raw else "")
        print("%-16s coefficients %5.1f digits, %2d expected" %
              (name, delivered, report["expected_digits"]))
        if report["expected_digits"] > max(delivered, 0):
            fail("%s: %d digits expected, %.1f delivered" %
                 (name, report["expected_digits"], delivered))
        if raw:
            continue
        if delivered < coefficient_digits:
            fail("%s: the coefficients agree to %.1f digits, fewer than %s" %
                 (name, delivered, coefficient_digits))
        for c in certified:
            if c["standard_error"] == 0:
                continue
            got = errors[c["power"]]
            agree = digits(got, c["standard_error"]) if got is not None else 0
            if agree < error_digits:
                fail("%s: the standard error of x^%d agrees to %.1f digits, fewer than %s" %
                     (name, c["power"], agree, error_digits))


def least_squares(xs, ys, degree):
    """The exact least-squares coefficients, lowest power first."""
    size = degree + 1
    rows = [[sum(x ** (i + j) for x in xs) for j in range(size)] +
            [sum(y * x ** i for x, y in zip(xs, ys))] for i in range(size)]
    for k in range(size):
        for i in range(k + 1, size):
            factor = rows[i][k] / rows[k][k]
            rows[i] = [a - factor * b for a, b in zip(rows[i], rows[k])]
    solution = [Fraction(0)] * size
    for i in reversed(range(size)):
        known = sum(rows[i][j] * solution[j] for j in range(i + 1, size))
        solution[i] = (rows[i][size] - known) / rows[i][i]
    return solution


def check_unix(command, directory):
    start, count = 1770000000, 1440
    xs = [start + 60 * k for k in range(count)]
    # A daily cycle with a little noise, to four decimals, the same on
    # every machine (integer noise; the sine only shapes the decimal text).
    ys = ["%.4f" % (20 + 5 * math.sin(2 * math.pi * k / count) +
                    ((k * 7919) % 101 - 50) / 500) for k in range(count)]
    path = os.path.join(directory, "unix_minutes.txt")
    with open(path, "w") as out:
        out.write("".join("%d %s\n" % (x, y) for x, y in zip(xs, ys)))
    exact_x = [Fraction(x) for x in xs]
    exact_y = [Fraction(y) for y in ys]
    middle = exact_x[count // 2]
    shifted = [x - middle for x in exact_x]  # exact, and small sums to solve
    for degree in (1, 2, 3):
        # In powers of s = x - middle, then exactly in powers of x.
        s = least_squares(shifted, exact_y, degree)
        coefficients = [sum(s[j] * math.comb(j, k) * (-middle) ** (j - k)
                            for j in range(k, degree + 1)) for k in range(degree + 1)]
        report = run_fit(command, ["--json", "--points", "--degree", str(degree), path])
        estimates = by_power(report["coefficients"])
        least = min(digits(estimates[k], coefficients[k]) for k in range(degree + 1))
        fitted = min(digits(row["fitted"], sum(s[k] * v ** k for k in range(degree + 1)))
                     for row, v in zip(report["table"], shifted))
        print("degree %d: coefficients %.1f digits, fitted values %.1f" % (degree, least, fitted))
        if least < 9 or fitted < 12:
            fail("degree %d: %.1f digits of the coefficients (9 needed), %.1f of the fitted "
                 "values (12 needed)" % (degree, least, fitted))


def main(arguments):
    if len(arguments) >= 6 and arguments[0] == "nist":
        check_nist(arguments[1:-4], arguments[-4], int(arguments[-3]), float(arguments[-2]),
                   float(arguments[-1]))
    elif len(arguments) >= 3 and arguments[0] == "unix":
        check_unix(arguments[1:-1], arguments[-1])
    else:
        fail(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
