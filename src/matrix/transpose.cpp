// The transpose: element (i, j) of the result is element (j, i) of this
// matrix, copied as bits so that signed zeros and NaN payloads pass unchanged.
// The copy runs over square tiles, so that the rows read and the rows written
// of one tile both stay in cache.
#include <cstring>

#include "Velkora.h"

namespace {
constexpr int kTile = 16;
}

CMatrix CMatrix::Transp() {
    CMatrix result(m_nRows, m_nCols, false);
    for (int i0 = 0; i0 < m_nCols; i0 += kTile) {
        const int i1 = m_nCols - i0 < kTile ? m_nCols : i0 + kTile;
        for (int j0 = 0; j0 < m_nRows; j0 += kTile) {
            const int j1 = m_nRows - j0 < kTile ? m_nRows : j0 + kTile;
            for (int i = i0; i < i1; ++i) {
                double* out = result.m_pData[i];
                for (int j = j0; j < j1; ++j) {
                    std::memcpy(&out[j], &m_pData[j][i], sizeof(double));
                }
            }
        }
    }
    return result;
}
