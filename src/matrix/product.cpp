// Products by a matrix and by a vector. Every element is a sum that starts at
// 0.0 and adds this(i, k) * other(k, j) in ascending k, rounded to double
// after every term. The matrix product computes tiles of elements side by
// side in SIMD registers, each element still taking its terms in that order;
// large factors are first packed as a BLAS packs them.
#include "matrix/product.h"

#include "Velkora.h"
#include "core/call_memory.h"
#include "core/fp_guard.h"
#include "core/memory_limit.h"
#include "core/scratch.h"
#include "kernels/kernels.h"

namespace {

// The product into c's rows with the packing area that the shape takes
// (packing pays only on shapes larger than any stack area), obtained before
// anything is written.
void Multiply(const velkora::kernels::Set& kernels, const double* const* a, const double* const* b,
              double* const* c, int rows, int inner, int cols, velkora::Scratch<1>& packing) {
    const std::size_t work = kernels.workDoubles(rows, inner, cols);
    kernels.product(a, b, c, rows, inner, cols, work != 0 ? packing.get() : nullptr);
}

}  // namespace

std::size_t velkora::ProductPackingHeapBytes(int rows, int inner, int cols) {
    return Scratch<1>::HeapBytes(kernels::Best().workDoubles(rows, inner, cols));
}

void velkora::MultiplyInto(const double* const* a, const double* const* b, double* const* c,
                           int rows, int inner, int cols) {
    InStandardState([&] {
        const kernels::Set& kernels = kernels::Best();
        Scratch<1> packing(kernels.workDoubles(rows, inner, cols));
        Multiply(kernels, a, b, c, rows, inner, cols, packing);
    });
}

CMatrix CMatrix::operator*(const CMatrix& other) {
    return velkora::InStandardState([&]() -> CMatrix {
        const velkora::kernels::Set& kernels = velkora::kernels::Best();
        // The packing area and the result's storage, held at once (a negative
        // size is refused where the storage is obtained).
        const long long rows = m_nRows, inner = m_nCols, cols = other.m_nCols;
        if (velkora::Counted(rows * inner) || velkora::Counted(inner * cols) || velkora::Counted(rows * cols)) {
            const std::size_t packing = velkora::ProductPackingHeapBytes(m_nRows, m_nCols, other.m_nCols);
            velkora::RequireRoom(velkora::AddBytes(
                packing, velkora::StorageBytes(static_cast<std::size_t>(rows), static_cast<std::size_t>(cols))));
        }
        // The packing area comes before the result, so that a failure to obtain
        // the result gives it back (the result, not owning its storage yet,
        // would not).
        velkora::Scratch<1> packing(kernels.workDoubles(m_nRows, m_nCols, other.m_nCols));
        CMatrix result(other.m_nCols, m_nRows, false);
        Multiply(kernels, m_pData, other.m_pData, result.m_pData, m_nRows, m_nCols, other.m_nCols,
                 packing);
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
