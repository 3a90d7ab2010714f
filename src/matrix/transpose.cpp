// The transpose: element (i, j) of the result is element (j, i) of this
// matrix, copied as bits so that signed zeros and NaN payloads pass unchanged.
// The copy runs over square tiles, so that the rows read and the rows written
// of one tile both stay in cache. Transp and TransposeInto run the same
// copy, Transp into a result of its own.
#include "matrix/transpose.h"

#include <cstring>

#include "Velkora.h"

namespace {
constexpr int kTile = 16;
}

void velkora::TransposeInto(const double* const* a, double* const* t, int rows, int cols) {
    for (int i0 = 0; i0 < cols; i0 += kTile) {
        const int i1 = cols - i0 < kTile ? cols : i0 + kTile;
        for (int j0 = 0; j0 < rows; j0 += kTile) {
            const int j1 = rows - j0 < kTile ? rows : j0 + kTile;
            for (int i = i0; i < i1; ++i) {
                double* out = t[i];
                for (int j = j0; j < j1; ++j) {
                    std::memcpy(&out[j], &a[j][i], sizeof(double));
                }
            }
        }
    }
}

CMatrix CMatrix::Transp() {
    CMatrix result(m_nRows, m_nCols, false);
    velkora::TransposeInto(m_pData, result.m_pData, m_nRows, m_nCols);
    return result;
}
