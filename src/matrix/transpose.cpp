// The transpose: element (i, j) of the result is element (j, i) of this
// matrix, copied as bits so that signed zeros and NaN payloads pass unchanged.
#include <cstring>

#include "Velkora.h"

CMatrix CMatrix::Transp() {
    CMatrix result(m_nRows, m_nCols, false);
    for (int i = 0; i < m_nCols; ++i) {
        double* out = result.m_pData[i];
        for (int j = 0; j < m_nRows; ++j) {
            std::memcpy(&out[j], &m_pData[j][i], sizeof(double));
        }
    }
    return result;
}
