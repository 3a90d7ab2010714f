// The pivot rule's searches, and one whole pivot step on an n x n table.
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
#include "elimination/pivot.h"

#include <cmath>

#include "Velkora.h"
#include "elimination/unknown_slot.h"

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

int PivotStep(double** t, int n, int s, double* const* b, UnknownSlot* slots) {
    double largest;
    const int a = RowSearch(t[s], nullptr, s, n, largest);
    if (a != s) {
        for (int r = 0; r < n; ++r) RotateIntoPlace(t[r], s, a);
        if (slots != nullptr) RotateIntoPlace(slots, s, a);
    }
    const int idx = ColumnSearch(t, s, s, n, largest);
    if (idx != s) {
        // Row idx goes to s in columns s..n-1, rows s..idx-1 one place down.
        for (int c = s; c < n; ++c) {
            const double moved = t[idx][c];
            for (int r = idx; r > s; --r) t[r][c] = t[r - 1][c];
            t[s][c] = moved;
        }
        if (b != nullptr) {
            const double moved = b[idx][0];
            for (int r = idx; r > s; --r) b[r][0] = b[r - 1][0];
            b[s][0] = moved;
        }
    }
    return PivotResult(t[s][s], a, idx);
}

}  // namespace velkora

int CMatrix::Pivot(double*** table, int s, CMatrix* rhs, velkora::UnknownSlot* slots) {
    return velkora::PivotStep(*table, m_nRows, s, rhs != nullptr ? rhs->m_pData : nullptr, slots);
}
