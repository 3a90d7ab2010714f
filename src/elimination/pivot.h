// The pivot step in its phases, for eliminations that do work between them.
// CMatrix::Pivot runs the four in order.
#ifndef VELKORA_SRC_ELIMINATION_PIVOT_H
#define VELKORA_SRC_ELIMINATION_PIVOT_H

#include <cstring>

struct UnknownSlot;

namespace velkora {

// Rotates row[s..a] one place right: row[a] goes to s, row[s..a-1] one up.
template <typename T>
void RotateIntoPlace(T* row, int s, int a) {
    T moved = row[a];
    std::memmove(&row[s + 1], &row[s], static_cast<std::size_t>(a - s) * sizeof(T));
    row[s] = moved;
}

// Row search and column move on the n x n table t at step s: the largest
// |t[s][c]|, c >= s (the leftmost of equals), is rotated into column s in all
// n rows, the slots (if any) along. Returns its column a; largest receives
// its absolute value (0.0 when row s is zero from column s on).
int PivotColumnMove(double** t, int n, int s, UnknownSlot* slots, double& largest);

// Column search: the uppermost row r >= s whose |t[r][s]| is strictly greater
// than largest, or s.
int PivotColumnSearch(double* const* t, int n, int s, double largest);

// Row move: rows s..idx rotate by value in columns s..n-1 (row idx to s), the
// right-hand-side entries b[s..idx][0] (if b is given) along.
void PivotRowMove(double* const* t, int n, int s, int idx, double* const* b);

// The step's result: a + idx when |t[s][s]| is greater than the zero
// threshold, else -1.
int PivotResult(double* const* t, int s, int a, int idx);

}  // namespace velkora

#endif  // VELKORA_SRC_ELIMINATION_PIVOT_H
