// The forward elimination's entry points, which form takes which order, and
// the step-by-step form, for small orders: every step makes its moves at once
// (PivotStep) and then takes the rows below its pivot row across their whole
// width. The column moves are made as one exchange of two columns per step,
// with a table of where each column stands: a step's rotation of columns s ..
// pivotColumn differs from the exchange of columns s and pivotColumn only in
// where the columns beyond s stand, every element meets the same pivot rows'
// elements either way, and once the last step has put its column at its place
// every column stands where the rotations put it. The row search reads
// through the table, so it sees the columns in the order the rotations give
// them. The blocked form (blocked.cpp) defers its moves too and gives the
// same bits.
#include "Velkora.h"
#include "elimination/elimination.h"
#include "elimination/pivot.h"
#include "elimination/gauss.h"
#include "kernels/kernels.h"

namespace velkora {

namespace {

// Steps whose rows are at most this many columns wide beyond the pivot's
// are taken in scalar code here; wider ones by the kernels' vector step,
// which repays its call from this width on.
constexpr int kVectorStepWidth = 6;

// Step s on the rows below the pivot row: factor f = row[s] / pivot, the
// residue row[s] - f pivot when residues are kept (KeepsResidues),
// row[l] - f pivotRow[l] beyond, and b's entry.
void EliminateBelow(double** t, int n, int s, double* const* b, bool residues,
                    kernels::StepFn& vectorStep, const RightHandColumns* many) {
    const double* pivotRow = t[s];
    if (many != nullptr) {
        // The step without its residues leaves every row's element s as it
        // was: the same division gives the factor again, for the columns.
        EliminateBelow(t, n, s, b, false, vectorStep, nullptr);
        const double pivot = pivotRow[s];
        double factors[kStepwiseOrder];
        for (int r = s + 1; r < n; ++r) {
            double* row = t[r];
            const double factor = row[s] / pivot;
            if (residues) row[s] = row[s] - factor * pivot;
            factors[r] = factor;
        }
        SubtractFromColumns(*many, s, n, factors);
        return;
    }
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

// Columns s and q exchanged in the rows from .. n-1.
void ExchangeColumns(double* const* t, int from, int n, int s, int q) {
    for (int r = from; r < n; ++r) {
        double* row = t[r];
        const double moved = row[s];
        row[s] = row[q];
        row[q] = moved;
    }
}

// Every row's columns from .. n-1 put where the table at says they belong
// (column c of the result is the row's element at[c]); buffer: n doubles.
void PutColumnsInOrder(double* const* t, int n, const int* at, int from, double* buffer) {
    int first = from;
    while (first < n && at[first] == first) ++first;
    if (first == n) return;
    for (int r = 0; r < n; ++r) {
        double* row = t[r];
        for (int c = first; c < n; ++c) buffer[c] = row[at[c]];
        for (int c = first; c < n; ++c) row[c] = buffer[c];
    }
}

}  // namespace

void SubtractFromColumns(const RightHandColumns& rhs, int s, int n, const double* factors) {
    if (s + 1 >= n) return;
    const kernels::SubtractFn subtract = kernels::Best().subtract;
    for (int j = 0; j < rhs.count; ++j) {
        // entry[r] - entry[s] * factors[r]: the product of two doubles, the
        // same bits in either order (a factor is never a NaN where the
        // elimination succeeds: the row would have no usable pivot left).
        double* column = rhs.columns[j];
        subtract(column, factors, column[s], s + 1, n);
    }
}

void RotateColumnEntries(const RightHandColumns& rhs, int s, int last) {
    for (int j = 0; j < rhs.count; ++j) RotateIntoPlace(rhs.columns[j], s, last);
}

int PivotStep(double** t, int n, int s, double* const* b, UnknownSlot* slots, Leaves leaves,
              int* at, const RightHandColumns* many) {
    double largest;
    const int pivotColumn = RowSearchInPlace(t[s], at, s, n, largest);
    const int from = MovesRowsAbove(leaves) ? 0 : s;
    if (at == nullptr) {
        if (pivotColumn != s) {
            for (int r = from; r < n; ++r) RotateIntoPlace(t[r], s, pivotColumn);
        }
    } else {
        RotateIntoPlace(at, s, pivotColumn);
        const int q = at[s];
        if (q != s) {
            // The pivot's column comes to s, and the column that stood at s
            // goes where it stood.
            ExchangeColumns(t, from, n, s, q);
            int displaced = s + 1;
            while (at[displaced] != s) ++displaced;
            at[displaced] = q;
            at[s] = s;
        }
    }
    if (pivotColumn != s && slots != nullptr) RotateIntoPlace(slots, s, pivotColumn);
    int pivotRow = s;
    SearchColumn(t, s, s, n, largest, pivotRow);
    if (pivotRow != s) {
        if (RowPointersStay(leaves)) {
            kernels::Best().rotateRows(t, s, pivotRow, s, n);
        } else {
            RotateIntoPlace(t, s, pivotRow);
        }
        if (b != nullptr) RotateEntriesIntoPlace(b, s, pivotRow);
        if (many != nullptr) RotateColumnEntries(*many, s, pivotRow);
    }
    return PivotResult(t[s][s], pivotColumn, pivotRow);
}

bool EliminateStepwise(double** t, int n, double* const* b, UnknownSlot* slots, int& odd,
                       Leaves leaves, const RightHandColumns* many) {
    odd = 0;
    int at[kStepwiseOrder];
    for (int c = 0; c < n; ++c) at[c] = c;
    kernels::StepFn vectorStep = nullptr;  // chosen once a step is wide enough
    for (int s = 0; s + 1 < n; ++s) {
        const int result = PivotStep(t, n, s, b, slots, leaves, at, many);
        if (result < 0) {
            // The columns as the rotations leave them.
            if (ReadAfterFailure(leaves)) {
                double buffer[kStepwiseOrder];
                PutColumnsInOrder(t, n, at, s + 1, buffer);
            }
            return false;
        }
        odd ^= result & 1;
        EliminateBelow(t, n, s, b, KeepsResidues(leaves), vectorStep, many);
    }
    return true;
}

// The entry points, and which form takes a system: step by step up to
// kStepwiseSystemOrder (a working copy: kStepwiseCopyOrder), blocked into
// panels above.
namespace {

bool Eliminate(double** t, int n, double* const* b, UnknownSlot* slots, int& odd, Leaves leaves,
               const RightHandColumns* many = nullptr) {
    odd = 0;
    if (n < 2) return true;  // no step
    if (!InPanels(n, leaves)) return EliminateStepwise(t, n, b, slots, odd, leaves, many);
    return EliminateInPanels(t, n, b, slots, odd, leaves, many);
}

}  // namespace

bool EliminateSystem(double** t, int n, double* const* b, UnknownSlot* slots, int& odd) {
    return Eliminate(t, n, b, slots, odd, Leaves::kSystem);
}

bool EliminateSystem(double** t, int n, const RightHandColumns& rhs, UnknownSlot* slots, int& odd) {
    return Eliminate(t, n, nullptr, slots, odd, Leaves::kSystem, &rhs);
}

bool EliminateWorkingCopy(double** t, int n, int& odd) {
    return Eliminate(t, n, nullptr, nullptr, odd, Leaves::kDiagonal);
}

}  // namespace velkora

int CMatrix::Pivot(double*** table, int s, CMatrix* rhs, velkora::UnknownSlot* slots) {
    return velkora::PivotStep(*table, m_nRows, s, rhs != nullptr ? rhs->m_pData : nullptr, slots,
                              velkora::Leaves::kSystem, nullptr);
}
