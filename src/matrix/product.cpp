// Products by a matrix and by a vector. Every element is a sum that starts at
// 0.0 and adds this(i, k) * other(k, j) in ascending k, rounded to double
// after every term. The matrix product computes tiles of elements side by
// side in SIMD registers, each element still taking its terms in that order;
// large factors are first packed as a BLAS packs them.
#include "Velkora.h"
#include "matrix/fp_guard.h"
#include "kernels/kernels.h"
#include "matrix/scratch.h"

CMatrix CMatrix::operator*(const CMatrix& other) {
    return velkora::InStandardState([&]() -> CMatrix {
        const velkora::kernels::Set& kernels = velkora::kernels::Best();
        const std::size_t work = kernels.workDoubles(m_nRows, m_nCols, other.m_nCols);
        // The packing area comes before the result, so that a failure to obtain
        // the result gives it back (the result, not owning its storage yet,
        // would not). Packing pays only on shapes larger than any stack area.
        velkora::Scratch<1> packing(work);
        CMatrix result(other.m_nCols, m_nRows, false);
        kernels.product(m_pData, other.m_pData, result.m_pData, m_nRows, m_nCols, other.m_nCols,
                        work != 0 ? packing.get() : nullptr);
        return result;
    });
}

CMatrix CMatrix::operator*(const double* vector) {
    return velkora::InStandardState([&]() -> CMatrix {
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
    });
}
