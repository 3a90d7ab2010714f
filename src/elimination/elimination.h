// The forward elimination that the determinant and the solver share: its
// entry points, and its two forms: step by step (stepwise.cpp, beside the
// entry points and the choice of form) for small orders, blocked into panels
// (blocked.cpp) above. Both make the same choices through the
// pivot rule (pivot.h) and give every element the same operations in the
// same order, so they leave the same bits.
#ifndef VELKORA_SRC_ELIMINATION_ELIMINATION_H
#define VELKORA_SRC_ELIMINATION_ELIMINATION_H

#include <cstddef>

#include "core/call_memory.h"

namespace velkora {

struct UnknownSlot;

// Several right-hand sides, by columns: entry r of column j at columns[j][r],
// j < count. A step's factors lie side by side (one per row below the
// pivot), so each column takes the step in one pass over its rows.
struct RightHandColumns {
    double* const* columns;
    int count;
};

// Step s on every column: entry r loses factors[r] times entry s, for
// r = s+1 .. n-1, each product factors[r] * entry s and each difference
// rounded, as a single right-hand side's entry takes it.
void SubtractFromColumns(const RightHandColumns& rhs, int s, int n, const double* factors);

// Entries s .. last of every column rotated as the rows move: entry last
// goes to s, the others one down.
void RotateColumnEntries(const RightHandColumns& rhs, int s, int last);

// Orders up to these are eliminated step by step, where the panels'
// bookkeeping costs more than their register tiles save. A system's rows
// move by value at every step, which costs the stepwise form more when the
// pivots move; a working copy's rows move by pointer, and the stepwise form
// keeps its lead to a higher order. Each bound is where the two forms take
// about the same time, with pivots in place and moving (the benchmarks
// det_in_place, det_moving, gauss_in_place and gauss_moving in bench/).
constexpr int kStepwiseSystemOrder = 80;
constexpr int kStepwiseCopyOrder = 96;
// The largest order the stepwise form takes, which sizes its arrays.
constexpr int kStepwiseOrder = kStepwiseCopyOrder > kStepwiseSystemOrder ? kStepwiseCopyOrder
                                                                         : kStepwiseSystemOrder;
static_assert(kUncountedElements == kStepwiseOrder * kStepwiseOrder,
              "the calls the memory limit leaves uncounted are those of the stepwise orders");

// Steps per panel of the blocked form. Each step of a panel brings its
// pivot row up to date with the panel's earlier steps (half a panel on
// average, across the trailing width) and its pivot column likewise across
// the trailing rows, so the panel's own work grows with its size; the
// trailing rows take the panel's steps in one pass of the register tiles,
// whose loads per operation shrink with it. 32 steps keep the panel's own
// work a small part of the whole at order 1024. Up to kShortPanelOrder the
// trailing rows are few enough for the panel's own work to weigh more, and
// panels of kShortPanelSteps are faster; above it the longer panels are, and
// the two sizes take about the same time near the bound (Det and the solver
// with pivots moving: det_moving and gauss_moving in bench/).
constexpr int kPanelSteps = 32;
constexpr int kShortPanelSteps = 16;
constexpr int kShortPanelOrder = 320;

// What the caller of a form reads afterwards: the whole system in its rows
// (the solver, CMatrix::Pivot), or the diagonal of a working copy (Det).
// The forms ask it only through the questions below, one behaviour each.
enum class Leaves { kSystem, kDiagonal };

// The largest order the stepwise form takes (kStepwiseSystemOrder or
// kStepwiseCopyOrder, above), which differs because the rows move
// differently (RowPointersStay).
constexpr int StepwiseBound(Leaves leaves) {
    return leaves == Leaves::kSystem ? kStepwiseSystemOrder : kStepwiseCopyOrder;
}

// Whether the caller's row pointers stay, each over the contents of its
// position: the stepwise form moves a system's rows by value (columns
// s .. n-1), the blocked form moves pointers and rebuilds the rows at the
// end. Else the row pointers themselves move, and are left in the order
// the steps give them.
constexpr bool RowPointersStay(Leaves leaves) { return leaves == Leaves::kSystem; }

// Whether the elements below the diagonal receive each step's residues,
// row[s] - f pivot, where the step-by-step form writes them; else they are
// left as they fall (nothing reads a pivot column below its pivot again).
constexpr bool KeepsResidues(Leaves leaves) { return leaves == Leaves::kSystem; }

// Whether every row takes the column moves, the pivot rows above the step
// too (the stepwise form at each step, the blocked form's rows of earlier
// panels at the end); else the rows from the step down alone.
constexpr bool MovesRowsAbove(Leaves leaves) { return leaves == Leaves::kSystem; }

// Whether the table is read after a failed step, and so left as the
// step-by-step rotations make it (pending steps applied, columns in
// order); else nothing is read after a failure.
constexpr bool ReadAfterFailure(Leaves leaves) { return leaves == Leaves::kSystem; }

// Whether the elimination of order n takes the panels; else it goes step by
// step.
inline bool InPanels(int n, Leaves leaves) { return n > StepwiseBound(leaves); }

// Eliminates the solver's n x n system t in place: steps s = 0 .. n-2, in
// order, the pivot step (the right-hand side b, column 0 of n rows, and the
// slots moving with it; either may be null), then every row k > s loses
// f = t[k][s] / t[s][s] times row s in columns s .. n-1, and b[k][0] loses
// f b[s][0]. The caller's row pointers stay. Returns false at the first
// step without a usable pivot; the table, b and the slots then hold what the
// earlier steps and that pivot step made of them. odd receives the parity
// of the sum of the pivot results. Throws the allocation failure, before
// anything is changed, when the bookkeeping of a large system cannot be
// obtained.
bool EliminateSystem(double** t, int n, double* const* b, UnknownSlot* slots, int& odd);

// The same elimination with the right-hand sides rhs in place of b: every
// column takes exactly the operations, in the same order, that b's column 0
// takes (the choices depend on t alone).
bool EliminateSystem(double** t, int n, const RightHandColumns& rhs, UnknownSlot* slots, int& odd);

// The same elimination on a working copy whose diagonal alone is read
// afterwards (and nothing after a failure): its row pointers may be left in
// another order, and the elements off the diagonal as they fall.
bool EliminateWorkingCopy(double** t, int n, int& odd);

// The two forms behind the entry points, for orders of 2 and more; many
// (null, or with b null) the right-hand sides by columns.
bool EliminateStepwise(double** t, int n, double* const* b, UnknownSlot* slots, int& odd,
                       Leaves leaves, const RightHandColumns* many = nullptr);
bool EliminateInPanels(double** t, int n, double* const* b, UnknownSlot* slots, int& odd,
                       Leaves leaves, const RightHandColumns* many = nullptr);

// What the elimination of order n holds of the heap while it runs (the
// panels' bookkeeping; the stepwise form holds none), for the totals of the
// entry points that call it; many: with right-hand sides by columns.
// Inline, so that the stepwise orders cost a comparison and no call.
std::size_t PanelsHeapBytes(int n, bool many);
inline std::size_t EliminationHeapBytes(int n, Leaves leaves, bool many = false) {
    return InPanels(n, leaves) ? PanelsHeapBytes(n, many) : 0;
}

// One whole pivot step s of the stepwise form on the n x n table t, its
// moves made at once: the row search; the columns' move, the slots rotated
// with them; the column search; rows s .. pivotRow rotated, by value in
// columns s .. n-1 where the row pointers stay (RowPointersStay), else by
// pointer; column 0 of b with the rows. The columns' move is made in every
// row read afterwards (all of them, or rows s .. n-1 alone: MovesRowsAbove):
// without a table at (CMatrix::Pivot), columns s .. pivotColumn rotated;
// with one (the elimination), whose entry c is where column c stands and
// which places columns 0 .. s-1 at their own places, the row search reads
// through it, and the pivot's column is exchanged with the one at s and at
// follows. b and slots may be null; many, the right-hand sides
// by columns, moves as b. Returns PivotResult; the moves stand either way.
int PivotStep(double** t, int n, int s, double* const* b, UnknownSlot* slots, Leaves leaves,
              int* at, const RightHandColumns* many = nullptr);

}  // namespace velkora

#endif  // VELKORA_SRC_ELIMINATION_ELIMINATION_H
