// The forward elimination that the determinant and the solver share, and
// its two forms: step by step (stepwise.cpp) for small orders, blocked into
// panels (elimination.cpp) above. Both make the same choices through the
// pivot rule (pivot.h) and give every element the same operations in the
// same order, so they leave the same bits.
#ifndef VELKORA_SRC_ELIMINATION_ELIMINATION_H
#define VELKORA_SRC_ELIMINATION_ELIMINATION_H

namespace velkora {

struct UnknownSlot;

// Orders up to this are eliminated step by step. The panels' bookkeeping
// costs more than their register tiles save below order 72 whether the
// pivots stay in place or move (the stepwise form takes 0.85 to 0.95 of the
// blocked form's time at 64 to 72); from about 88 on the tiles win (1.1 to
// 1.3 at 96). At 80 the two forms take within a few hundredths of the same
// time either way, so the change of form makes no step.
constexpr int kStepwiseOrder = 80;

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

// The same elimination on a working copy whose diagonal alone is read
// afterwards (and nothing after a failure): its row pointers may be left in
// another order, and the elements off the diagonal as they fall.
bool EliminateWorkingCopy(double** t, int n, int& odd);

// The number of steps the blocked form takes per panel, for tests that
// probe its bounds.
int EliminationPanelSteps();

// What the caller of a form reads afterwards: the whole system in its rows,
// or the diagonal of a working copy.
enum class Leaves { kSystem, kDiagonal };

// The two forms behind the entry points, for orders of 2 and more.
bool EliminateStepwise(double** t, int n, double* const* b, UnknownSlot* slots, int& odd,
                       Leaves leaves);
bool EliminateInPanels(double** t, int n, double* const* b, UnknownSlot* slots, int& odd,
                       Leaves leaves);

// One whole pivot step s of the stepwise form on the n x n table t, its
// moves made at once: the row search; the columns' move, the slots rotated
// with them; the column search; rows s .. pivotRow rotated, a system's by
// value in columns s .. n-1 (its row pointers stay), a working copy's by
// pointer; column 0 of b with the rows. The columns' move is made in every
// row read afterwards (all of them for a system, rows s .. n-1 of a working
// copy): without a table at (CMatrix::Pivot), columns s .. pivotColumn
// rotated; with one (the elimination), whose entry c is where column c
// stands and which places columns 0 .. s-1 at their own places, the row
// search reads through it, and the pivot's column is exchanged with the one
// at s and at follows. b and slots may be null. Returns PivotResult; the
// moves stand either way.
int PivotStep(double** t, int n, int s, double* const* b, UnknownSlot* slots, Leaves leaves,
              int* at);

}  // namespace velkora

#endif  // VELKORA_SRC_ELIMINATION_ELIMINATION_H
