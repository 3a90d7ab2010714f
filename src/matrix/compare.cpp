// Element-wise comparison over this matrix's shape, stopping at the first
// difference. Compared as doubles: 0.0 equals -0.0, and a NaN equals nothing.
#include "Velkora.h"
#include "core/fp_guard.h"

bool CMatrix::operator==(const CMatrix& other) {
    const velkora::FpGuard guard;
    for (int i = 0; i < m_nRows; ++i) {
        const double* a = m_pData[i];
        const double* b = other.m_pData[i];
        for (int j = 0; j < m_nCols; ++j) {
            if (!(a[j] == b[j])) {
                return false;
            }
        }
    }
    return true;
}
