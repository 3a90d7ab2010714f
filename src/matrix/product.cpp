// Products by a matrix and by a vector. Every element is a sum that starts at
// 0.0 and adds this(i, k) * other(k, j) in ascending k, rounded to double
// after every term. The matrix product runs i-k-j: each k adds one term to a
// whole result row at once, which keeps every element's own order of terms.
#include "Velkora.h"

CMatrix CMatrix::operator*(const CMatrix& other) {
    const int cols = other.m_nCols;
    CMatrix result(cols, m_nRows, false);
    for (int i = 0; i < m_nRows; ++i) {
        const double* a = m_pData[i];
        double* c = result.m_pData[i];
        for (int j = 0; j < cols; ++j) {
            c[j] = 0.0;
        }
        for (int k = 0; k < m_nCols; ++k) {
            const double aik = a[k];
            const double* b = other.m_pData[k];
            for (int j = 0; j < cols; ++j) {
                c[j] = c[j] + aik * b[j];
            }
        }
    }
    return result;
}

CMatrix CMatrix::operator*(const double* vector) {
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
