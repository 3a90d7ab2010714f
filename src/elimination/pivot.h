// The pivot rule of the determinant and the solver: the comparison that
// picks the pivot (Displaces) and the test that accepts it (PivotResult),
// here, and the row and column searches that apply them. The blocked
// elimination makes these choices with its moves recorded; PivotStep (behind
// CMatrix::Pivot) makes one whole step with the moves done at once.
#ifndef VELKORA_SRC_ELIMINATION_PIVOT_H
#define VELKORA_SRC_ELIMINATION_PIVOT_H

#include <cmath>
#include <cstring>

#include "elimination/threshold.h"

namespace velkora {

// The comparison at the heart of both searches: a candidate takes the place
// of the choice so far only when its absolute value is strictly greater, so
// the first of equals stays and a NaN never wins. largest follows.
inline bool Displaces(double candidate, double& largest) {
    const double value = std::fabs(candidate);
    if (!(value > largest)) return false;
    largest = value;
    return true;
}

// Rotates item[s..a] one place right: item[a] goes to s, item[s..a-1] one up.
template <typename T>
void RotateIntoPlace(T* item, int s, int a) {
    T moved = item[a];
    std::memmove(&item[s + 1], &item[s], static_cast<std::size_t>(a - s) * sizeof(T));
    item[s] = moved;
}

// Row search at step s: the column a >= s of the largest |row[c]| (strictly
// greater than 0.0 and than every element before it, so the leftmost of
// equals wins and a row that is zero from s on gives s). The element of
// column c stands at row[at[c]], or at row[c] when at is null. largest
// receives its absolute value.
int RowSearch(const double* row, const int* at, int s, int n, double& largest);

// Column search at step s, the pivot's column at p: the uppermost row
// r >= s whose |rows[r][p]| is strictly greater than largest (and than every
// row before it), or s.
int ColumnSearch(double* const* rows, int p, int s, int n, double largest);

// The step's result: a + idx when the pivot's absolute value is greater than
// the zero threshold, else -1 (a NaN pivot too).
inline int PivotResult(double pivot, int a, int idx) {
    return std::fabs(pivot) > kZeroThreshold ? a + idx : -1;
}

struct UnknownSlot;

// One whole step s on the n x n table t with the moves done at once: the row
// search, the column rotation (slots rotating with the columns), the column
// search, the row rotation by value in columns s..n-1 (column 0 of the
// right-hand side b rotating with the rows); b and slots may be null. The
// row pointers stay. Returns PivotResult; the moves stand either way.
int PivotStep(double** t, int n, int s, double* const* b, UnknownSlot* slots);

}  // namespace velkora

#endif  // VELKORA_SRC_ELIMINATION_PIVOT_H
