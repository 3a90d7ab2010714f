// The table of descending powers: row i holds values[i]^(C-1), ..., values[i],
// 1.0 for C = m_nCols. The first pass sets the last column to 1.0 and the
// others to 0.0; the second fills columns C-2 down to 0, each the value times
// the column to its right, so every power is rounded at every step.
#include "Velkora.h"
#include "core/fp_guard.h"

void CMatrix::Form(double* values) {
    const velkora::FpGuard guard;
    const int last = m_nCols - 1;
    for (int j = 0; j < m_nCols; ++j) {
        for (int i = 0; i < m_nRows; ++i) {
            m_pData[i][j] = j == last ? 1.0 : 0.0;
        }
    }
    for (int k = last; k >= 1; --k) {
        for (int i = 0; i < m_nRows; ++i) {
            m_pData[i][k - 1] = values[i] * m_pData[i][k];
        }
    }
}
