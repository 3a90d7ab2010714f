// Element-wise sum, difference and product by a scalar: one double operation
// per element, rows outer, columns inner, over this matrix's shape.
#include "Velkora.h"
#include "matrix/fp_guard.h"

namespace {

template <typename Op>
CMatrix MapElements(CMatrix& a, Op op) {
    CMatrix result(a.m_nCols, a.m_nRows, false);
    for (int i = 0; i < a.m_nRows; ++i) {
        const double* in = a.m_pData[i];
        double* out = result.m_pData[i];
        for (int j = 0; j < a.m_nCols; ++j) {
            out[j] = op(in[j], i, j);
        }
    }
    return result;
}

}  // namespace

CMatrix CMatrix::operator+(const CMatrix& other) {
    return velkora::InStandardState([&]() -> CMatrix {
        double** b = other.m_pData;
        return MapElements(*this, [b](double x, int i, int j) { return x + b[i][j]; });
    });
}

CMatrix CMatrix::operator-(const CMatrix& other) {
    return velkora::InStandardState([&]() -> CMatrix {
        double** b = other.m_pData;
        return MapElements(*this, [b](double x, int i, int j) { return x - b[i][j]; });
    });
}

CMatrix CMatrix::operator*(double scalar) {
    return velkora::InStandardState([&]() -> CMatrix {
        return MapElements(*this, [scalar](double x, int, int) { return scalar * x; });
    });
}
