// One pivot step of an elimination on an n x n table, n = m_nRows.
//
// Row search first: the largest |T[s][c]|, c >= s (the leftmost of equals),
// is brought to column s by rotating columns s..a in all n rows; slots rotate
// with the columns. Column search second, keeping the row's maximum: a row
// r >= s replaces row s only when |T[r][s]| is strictly greater (the
// uppermost of equals); rows s..idx rotate in columns s..n-1 only, by value,
// and the right-hand-side entries rotate with them. The row pointers stay.
//
// The result a + idx has the parity of the neighbour exchanges the two
// rotations amount to, (a - s) + (idx - s); -1 when |T[s][s]| is not greater
// than the zero threshold. The moves stand in both cases.
#include "pivot.h"

#include <cmath>

#include "Velkora.h"
#include "threshold.h"
#include "unknown_slot.h"

namespace velkora {

int RowSearch(const double* row, const int* at, int s, int n, double& largest) {
    largest = 0.0;
    int a = s;
    for (int c = s; c < n; ++c) {
        if (Displaces(row[at != nullptr ? at[c] : c], largest)) a = c;
    }
    return a;
}

int ColumnSearch(double* const* rows, int p, int s, int n, double largest) {
    int idx = s;
    for (int r = s; r < n; ++r) {
        if (Displaces(rows[r][p], largest)) idx = r;
    }
    return idx;
}

int PivotResult(double pivot, int a, int idx) {
    return std::fabs(pivot) > kZeroThreshold ? a + idx : -1;
}

}  // namespace velkora

int CMatrix::Pivot(double*** table, int s, CMatrix* rhs, UnknownSlot* slots) {
    double** t = *table;
    const int n = m_nRows;
    double largest;
    const int a = velkora::RowSearch(t[s], nullptr, s, n, largest);
    if (a != s) {
        for (int r = 0; r < n; ++r) velkora::RotateIntoPlace(t[r], s, a);
        if (slots != nullptr) velkora::RotateIntoPlace(slots, s, a);
    }
    const int idx = velkora::ColumnSearch(t, s, s, n, largest);
    if (idx != s) {
        // Row idx goes to s in columns s..n-1, rows s..idx-1 one place down.
        for (int c = s; c < n; ++c) {
            const double moved = t[idx][c];
            for (int r = idx; r > s; --r) t[r][c] = t[r - 1][c];
            t[s][c] = moved;
        }
        if (rhs != nullptr) {
            double** b = rhs->m_pData;
            const double moved = b[idx][0];
            for (int r = idx; r > s; --r) b[r][0] = b[r - 1][0];
            b[s][0] = moved;
        }
    }
    return velkora::PivotResult(t[s][s], a, idx);
}
