#!/usr/bin/env python3
"""Writes exact_least_squares.txt: the exact least-squares coefficients of
each NIST polynomial data set as its points are read into doubles, computed
in rational arithmetic (fractions), rounded to the nearest double and printed
with 17 significant digits, highest power first. The fit tests compare the
library's accurate fit with them.
    tests/data/exact_least_squares.py > tests/data/exact_least_squares.txt"""
import os
import re
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
SETS = {name: os.path.join(HERE, name + ".txt")
        for name in ("Norris", "Wampler1", "Wampler2", "Wampler3", "Wampler4", "Wampler5")}
for name in ("Filip", "Pontius"):
    SETS[name] = os.path.join(HERE, "..", "..", "examples", "data", name + ".txt")


def read(path):
    x, y, degree = [], [], None
    for line in open(path):
        match = re.match(r"# degree: (\d+)", line)
        if match:
            degree = int(match.group(1))
        if line.startswith("#") or not line.strip():
            continue
        a, b = line.split()[:2]
        x.append(Fraction(float(a)))
        y.append(Fraction(float(b)))
    return x, y, degree


def least_squares(x, y, degree):
    size = degree + 1
    a = [[sum(v ** (2 * degree - i - j) for v in x) for j in range(size)] for i in range(size)]
    b = [sum(v ** (degree - i) * w for v, w in zip(x, y)) for i in range(size)]
    for i in range(size):
        for r in range(i + 1, size):
            f = a[r][i] / a[i][i]
            for c in range(i, size):
                a[r][c] -= f * a[i][c]
            b[r] -= f * b[i]
    c = [Fraction(0)] * size
    for i in reversed(range(size)):
        c[i] = (b[i] - sum(a[i][j] * c[j] for j in range(i + 1, size))) / a[i][i]
    return c


print("# The exact least-squares coefficients of each NIST set's points as doubles,")
print("# highest power first, rounded to doubles: written by exact_least_squares.py.")
for name in sorted(SETS):
    x, y, degree = read(SETS[name])
    print(name, " ".join("%.17g" % float(v) for v in least_squares(x, y, degree)))
