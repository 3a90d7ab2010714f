// The step-by-step form of the elimination, for small orders: every step
// makes its moves at once (PivotStep) and then takes the rows below its
// pivot row across their whole width, so the table is at every step what
// the elimination's description says. The blocked form (elimination.cpp)
// defers both and gives the same bits.
#include "Velkora.h"
#include "elimination/elimination.h"
#include "elimination/pivot.h"
#include "elimination/unknown_slot.h"
#include "kernels/kernels.h"

namespace velkora {

namespace {

// Steps whose rows are at most this many columns wide beyond the pivot's
// are taken in scalar code here; wider ones by the kernels' vector step,
// which repays its call from this width on.
constexpr int kVectorStepWidth = 6;

// Step s on the rows below the pivot row: factor f = row[s] / pivot, the
// residue row[s] - f pivot when the system is kept, row[l] - f pivotRow[l]
// beyond, and b's entry.
void EliminateBelow(double** t, int n, int s, double* const* b, Leaves leaves,
                    kernels::StepFn& vectorStep) {
    const bool residues = leaves == Leaves::kSystem;
    const double* pivotRow = t[s];
    if (n - s - 1 > kVectorStepWidth) {
        if (vectorStep == nullptr) vectorStep = kernels::Best().step;
        vectorStep(t + s + 1, n - s - 1, pivotRow, s, n, b != nullptr ? b + s + 1 : nullptr,
                   b != nullptr ? b[s][0] : 0.0, residues);
        return;
    }
    const double pivot = pivotRow[s];
    for (int r = s + 1; r < n; ++r) {
        double* row = t[r];
        const double factor = row[s] / pivot;
        if (residues) row[s] = row[s] - factor * pivot;
        for (int l = s + 1; l < n; ++l) row[l] = row[l] - factor * pivotRow[l];
        if (b != nullptr) b[r][0] = b[r][0] - factor * b[s][0];
    }
}

}  // namespace

int PivotStep(double** t, int n, int s, double* const* b, UnknownSlot* slots, Leaves leaves) {
    double largest;
    const int pivotColumn = RowSearch(t[s], nullptr, s, n, largest);
    if (pivotColumn != s) {
        // A working copy's rows above s are never read again.
        for (int r = leaves == Leaves::kSystem ? 0 : s; r < n; ++r) {
            RotateIntoPlace(t[r], s, pivotColumn);
        }
        if (slots != nullptr) RotateIntoPlace(slots, s, pivotColumn);
    }
    int pivotRow = s;
    SearchColumn(t, s, s, n, largest, pivotRow);
    if (pivotRow != s) {
        if (leaves == Leaves::kSystem) {
            kernels::Best().rotateRows(t, s, pivotRow, s, n);
        } else {
            RotateIntoPlace(t, s, pivotRow);
        }
        if (b != nullptr) RotateEntriesIntoPlace(b, s, pivotRow);
    }
    return PivotResult(t[s][s], pivotColumn, pivotRow);
}

bool EliminateStepwise(double** t, int n, double* const* b, UnknownSlot* slots, int& odd,
                       Leaves leaves) {
    odd = 0;
    kernels::StepFn vectorStep = nullptr;  // chosen once a step is wide enough
    for (int s = 0; s + 1 < n; ++s) {
        const int result = PivotStep(t, n, s, b, slots, leaves);
        if (result < 0) return false;
        odd ^= result & 1;
        EliminateBelow(t, n, s, b, leaves, vectorStep);
    }
    return true;
}

}  // namespace velkora

int CMatrix::Pivot(double*** table, int s, CMatrix* rhs, velkora::UnknownSlot* slots) {
    return velkora::PivotStep(*table, m_nRows, s, rhs != nullptr ? rhs->m_pData : nullptr, slots,
                              velkora::Leaves::kSystem);
}
