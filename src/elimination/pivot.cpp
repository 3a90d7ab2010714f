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
#include <cmath>
#include <cstring>

#include "pivot.h"

#include "Velkora.h"
#include "threshold.h"
#include "unknown_slot.h"

namespace {

// The widest row segment the row move sets aside on the stack.
constexpr int kSavedRow = 1024;

}  // namespace

namespace velkora {

int PivotColumnMove(double** t, int n, int s, UnknownSlot* slots, double& largest) {
    largest = 0.0;
    int a = s;
    for (int c = s; c < n; ++c) {
        if (std::fabs(t[s][c]) > largest) {
            largest = std::fabs(t[s][c]);
            a = c;
        }
    }
    if (a != s) {
        for (int r = 0; r < n; ++r) {
            RotateIntoPlace(t[r], s, a);
        }
        if (slots != nullptr) {
            RotateIntoPlace(slots, s, a);
        }
    }
    return a;
}

int PivotColumnSearch(double* const* t, int n, int s, double largest) {
    int idx = s;
    for (int r = s; r < n; ++r) {
        if (std::fabs(t[r][s]) > largest) {
            largest = std::fabs(t[r][s]);
            idx = r;
        }
    }
    return idx;
}

void PivotRowMove(double* const* t, int n, int s, int idx, double* const* b) {
    if (idx == s) {
        return;
    }
    const int width = n - s;
    const std::size_t bytes = static_cast<std::size_t>(width) * sizeof(double);
    double saved[kSavedRow];
    if (width <= kSavedRow) {
        // Row idx aside, rows s..idx-1 one place down, row idx into s: each
        // element is copied once.
        std::memcpy(saved, t[idx] + s, bytes);
        for (int r = idx; r > s; --r) {
            std::memcpy(t[r] + s, t[r - 1] + s, bytes);
        }
        std::memcpy(t[s] + s, saved, bytes);
    } else {
        // Too wide to set aside: walk row idx up one neighbour at a time.
        for (int r = idx; r > s; --r) {
            double* lower = t[r] + s;
            double* upper = t[r - 1] + s;
            for (int c = 0; c < width; ++c) {
                double moved = lower[c];
                lower[c] = upper[c];
                upper[c] = moved;
            }
        }
    }
    if (b != nullptr) {
        double moved = b[idx][0];
        for (int r = idx; r > s; --r) {
            b[r][0] = b[r - 1][0];
        }
        b[s][0] = moved;
    }
}

int PivotResult(double* const* t, int s, int a, int idx) {
    return std::fabs(t[s][s]) > kZeroThreshold ? a + idx : -1;
}

}  // namespace velkora

int CMatrix::Pivot(double*** table, int s, CMatrix* rhs, UnknownSlot* slots) {
    double** t = *table;
    const int n = m_nRows;
    double largest;
    const int a = velkora::PivotColumnMove(t, n, s, slots, largest);
    const int idx = velkora::PivotColumnSearch(t, n, s, largest);
    velkora::PivotRowMove(t, n, s, idx, rhs != nullptr ? rhs->m_pData : nullptr);
    return velkora::PivotResult(t, s, a, idx);
}
