// Products by a matrix and by a vector. Every element is a sum that starts at
// 0.0 and adds this(i, k) * other(k, j) in ascending k, rounded to double
// after every term. The matrix product computes tiles of elements side by
// side in SIMD registers, each element still taking its terms in that order.
#include "Velkora.h"
#include "fp_guard.h"
#include "kernels.h"

CMatrix CMatrix::operator*(const CMatrix& other) {
    const velkora::FpGuard guard;
    CMatrix result(other.m_nCols, m_nRows, false);
    velkora::kernels::Best().product(m_pData, other.m_pData, result.m_pData, m_nRows, m_nCols,
                                     other.m_nCols);
    return result;
}

CMatrix CMatrix::operator*(const double* vector) {
    const velkora::FpGuard guard;
    CMatrix result(1, m_nRows, false);
    for (int i = 0; i < m_nRows; ++i) {
        const double* a = m_pData[i];
        double sum = 0.0;
        for (int k = 0; k < m_nCols; ++k) {
            sum = sum + a[k] * vector[k];
        }
        result.m_pData[i][0] = sum;
    }
    return result;
}
