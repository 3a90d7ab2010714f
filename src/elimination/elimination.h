// The forward elimination that the determinant and the solver share.
#ifndef VELKORA_SRC_ELIMINATION_ELIMINATION_H
#define VELKORA_SRC_ELIMINATION_ELIMINATION_H

namespace velkora {

struct UnknownSlot;

// Eliminates the n x n table t in place, with the bits of the step-by-step
// elimination: steps s = 0 .. n-2, in order, the pivot step (with the
// right-hand side b, column 0 of n rows, and the slots, either may be null),
// then every row k > s loses f = t[k][s] / t[s][s] times row s in columns
// s .. n-1, and b[k][0] loses f b[s][0].
// Returns false at the first step without a usable pivot; the table, b and
// the slots then hold what the earlier steps and that pivot step made of
// them. odd receives the parity of the sum of the pivot results.
// scratchRows: the table is the caller's scratch copy and only its diagonal
// and upper triangle are read afterwards (and nothing after a failure), so
// its row pointers may be left in another order and the residues below the
// diagonal in other rows.
// Throws the allocation failure, before anything is changed, when the
// bookkeeping of a large system cannot be obtained.
bool Eliminate(double** t, int n, double* const* b, UnknownSlot* slots, int& odd,
               bool scratchRows = false);

// The number of steps the elimination takes per panel, for tests that probe
// its bounds.
int EliminationPanelSteps();

}  // namespace velkora

#endif  // VELKORA_SRC_ELIMINATION_ELIMINATION_H
