// The determinant by Gaussian elimination on an owned working copy W.
//
// For s = 0 .. n-2: the pivot step brings the pivot to W[s][s] (a step with
// no usable pivot makes the determinant 0.0); every row k > s then loses
// f = W[k][s] / W[s][s] times row s in columns s .. n-1. The determinant is
// the product of the diagonal from 1.0 in ascending order, negated when the
// pivot results add up to an odd number (their parity is that of the row and
// column exchanges made). The last diagonal element enters untested.
#include "Velkora.h"
#include "core/call_memory.h"
#include "core/fp_guard.h"
#include "core/memory_limit.h"
#include "elimination/elimination.h"
#include "elimination/working_copy.h"

std::size_t velkora::DeterminantHeapBytes(int n) {
    return AddBytes(WorkingCopy::HeapBytes(n, n), EliminationHeapBytes(n, Leaves::kDiagonal));
}

double CMatrix::Det() {
    return velkora::InStandardState([&]() -> double {
        const int n = m_nRows;
        // The matrix is square; the copy never writes past a row of n elements.
        const int width = m_nCols < n ? m_nCols : n;
        if (velkora::Counted(static_cast<long long>(n) * n)) {
            velkora::RequireRoom(velkora::DeterminantHeapBytes(n));
        }
        velkora::WorkingCopy work(m_pData, n, n, width);

        // Only the parity of the pivot results matters; keeping just that cannot
        // overflow however many steps there are.
        int odd = 0;
        if (!velkora::EliminateWorkingCopy(work.rows(), n, odd)) {
            return 0.0;
        }

        double** w = work.rows();
        double product = 1.0;
        for (int i = 0; i < n; ++i) {
            product = product * w[i][i];
        }
        if (odd != 0) {
            product = product * -1.0;
        }
        return product;
    });
}
