// The forward elimination, blocked into panels of steps, with the bits of the
// step-by-step elimination.
//
// Every element of the table takes the same operations as in the step-by-step
// elimination, in the same order: at each step s whose pivot row and column
// it lies beyond, it loses its row's factor times the pivot row's element,
// the product and the difference each rounded. The moves only carry elements
// to other places. So the steps of a panel can be applied to most of the
// table at once, at the panel's end, by the register tiles, as long as
// everything a step reads is brought up to date first:
//
// - Row search. It reads the whole of row s, so before step s that row takes
//   the panel's earlier steps it has not yet taken. Rows rotate (the pivot row
//   comes up, the rows between go one place down), so a row that was brought
//   up to date and then moved down is ahead of the others: every position
//   carries the count of steps its row has taken across its trailing width.
// - Column search. The pivot's column can be any trailing column, so that
//   column alone is brought up to date in every trailing row, on demand; the
//   step's factors come from it, and its residues are written at once.
// - Column moves. They commute with the pending updates (a column move
//   carries an element and the pivot rows' elements of its column alike), so
//   within a panel they are only recorded (moves.h), in a table of where
//   each column stands; at the panel's end one exchange per step puts the
//   panel's columns in place in every row, and the trailing columns stay in
//   some order that the table knows. The row search reads the row in the
//   logical order.
// - Row moves. Rows move by their pointers, and the right-hand side's
//   entries by value. The step-by-step elimination moves a row's elements
//   only from column s on, so its residues below the diagonal stay with the
//   position, not with the row: the solver's rows are rebuilt at the end,
//   undoing the row moves one step at a time to find where each residue
//   was written, and then the rows' contents are put back under the caller's
//   row pointers. What the caller finds is exactly what the step-by-step
//   elimination leaves, after success and after a failed step alike.
#include "elimination/elimination.h"

#include <cstddef>

#include "kernels/kernels.h"
#include "matrix/scratch.h"
#include "elimination/moves.h"
#include "elimination/pivot.h"
#include "elimination/unknown_slot.h"

namespace velkora {

namespace {

// The bookkeeping of a system in panels, one block from the allocator: the
// orders whose bookkeeping would fit on the stack take the stepwise form.
using Arena = Scratch<1>;

class Elimination {
public:
    Elimination(double** t, int n, double* const* b, UnknownSlot* slots, Leaves leaves,
                const RightHandColumns* many)
        : t_(t), n_(n), b_(b), slots_(slots), many_(many), leaves_(leaves),
          panel_(Panel(n)),
          kernels_(kernels::Best()),
          packing_(Packing(kernels_, n)),
          arena_(ArenaDoubles(kernels_, n, many != nullptr)),
          factorRows_(arena_.Take<double>(static_cast<std::size_t>(n) * panel_)),
          buffer_(arena_.Take<double>(n)),
          saved_(arena_.Take<double>(panel_ + 1)),
          rows_(arena_.Take<double*>(n)),
          factors_(arena_.Take<double*>(n)),
          listRows_(arena_.Take<double*>(n)),
          listFactors_(arena_.Take<const double*>(n)),
          pivots_(arena_.Take<double*>(panel_)),
          applied_(arena_.Take<int>(n)),
          moves_(arena_, n, panel_),
          packed_(arena_.Take<double>(packing_)),
          stepFactors_(arena_.Take<double>(many != nullptr ? n : 0)) {
        for (int r = 0; r < n; ++r) {
            rows_[r] = t[r];
            factors_[r] = factorRows_ + static_cast<std::size_t>(r) * panel_;
        }
    }

    bool Run(int& odd) {
        odd = 0;
        const int steps = n_ - 1;
        for (s0_ = 0; s0_ < steps; s0_ = end_) {
            end_ = steps - s0_ < panel_ ? steps : s0_ + panel_;
            for (int r = s0_; r < n_; ++r) applied_[r] = s0_;
            for (int s = s0_; s < end_; ++s) {
                const int result = Step(s);
                if (result < 0) {
                    GiveUp(s);
                    return false;
                }
                odd ^= result & 1;
            }
            PlaceColumns();
            UpdateTrailing();
        }
        if (leaves_ == Leaves::kDiagonal) {
            for (int r = 0; r < n_; ++r) t_[r] = rows_[r];
        } else {
            moves_.ReplayExchanges(rows_, steps);  // every row is of an earlier panel now
            moves_.Rebuild(rows_, t_, steps - 1, true, listRows_, buffer_);
        }
        return true;
    }

    // The doubles of the arena of order n: every array the constructor takes
    // from it, in that order.
    static std::size_t ArenaDoubles(const kernels::Set& kernels, int n, bool many) {
        const int panel = Panel(n);
        return Arena::Doubles<double>(static_cast<std::size_t>(n) * panel) + Arena::Doubles<double>(n) +
               Arena::Doubles<double>(panel + 1) + 4 * Arena::Doubles<double*>(n) +
               Arena::Doubles<double*>(panel) + Arena::Doubles<int>(n) + MoveRecord::Doubles<Arena>(n, panel) +
               Packing(kernels, n) + Arena::Doubles<double>(many ? n : 0);
    }

private:
    static int Panel(int n) { return n - 1 < kPanelSteps ? n - 1 : kPanelSteps; }

    // The widest update of the trailing rows, whose packing area serves
    // every narrower one.
    static std::size_t Packing(const kernels::Set& kernels, int n) {
        return kernels.workDoubles(n, Panel(n), n);
    }

    // The pivot step s and its factors; the pivot result.
    int Step(int s) {
        BringUp(s, s, s);
        double largest;
        const int pivotColumn = RowSearch(rows_[s], moves_.PhysicalColumns(), s, n_, largest);
        if (pivotColumn != s) {
            moves_.RotateColumns(s, pivotColumn);
            if (slots_ != nullptr) RotateIntoPlace(slots_, s, pivotColumn);
        }
        const int p = moves_.Physical(s);
        const int pivotRow = CatchUpAndSearch(s, p, largest);
        if (pivotRow != s) {
            BringUp(pivotRow, s, s + 1);
            RotateIntoPlace(rows_, s, pivotRow);
            RotateIntoPlace(factors_, s, pivotRow);
            RotateIntoPlace(applied_, s, pivotRow);
            if (b_ != nullptr) RotateEntriesIntoPlace(b_, s, pivotRow);
            if (many_ != nullptr) RotateColumnEntries(*many_, s, pivotRow);
        }
        moves_.RotateRows(s, pivotRow);
        pivots_[s - s0_] = rows_[s];
        const double pivot = rows_[s][p];
        const int result = PivotResult(pivot, pivotColumn, pivotRow);
        if (result < 0) return result;

        // The step's factors, its residues in the pivot column, and the
        // right-hand side.
        const int k = s - s0_;
        for (int r = s + 1; r < n_; ++r) {
            double* row = rows_[r];
            const double factor = row[p] / pivot;
            factors_[r][k] = factor;
            row[p] = row[p] - factor * pivot;
            if (b_ != nullptr) b_[r][0] = b_[r][0] - factor * b_[s][0];
            if (many_ != nullptr) stepFactors_[r] = factor;
        }
        if (many_ != nullptr) SubtractFromColumns(*many_, s, n_, stepFactors_);
        return result;
    }

    // Brings the row at position r up to date with the panel's steps before
    // s across its trailing width, physical columns s0 .. n-1, except the
    // columns of the panel's steps s0 .. exceptTo-1 (residues, or a pivot
    // column already brought up to date), which are set aside and put back.
    void BringUp(int r, int s, int exceptTo) {
        const int from = applied_[r];
        if (from >= s) return;
        double* row = rows_[r];
        for (int j = s0_; j < exceptTo; ++j) saved_[j - s0_] = row[moves_.Physical(j)];
        kernels_.subtractStepsFromRow(row, factors_[r] + (from - s0_), pivots_ + (from - s0_),
                                      s - from, s0_, n_);
        for (int j = s0_; j < exceptTo; ++j) row[moves_.Physical(j)] = saved_[j - s0_];
        applied_[r] = s;
    }

    // Column p of the rows below position s, brought up to date with the
    // panel's steps before s, and the column search over it in the same
    // pass, four rows at a time; returns the pivot row. Four rows that have
    // taken the same steps go side by side, so that their chains of
    // differences overlap.
    int CatchUpAndSearch(int s, int p, double largest) {
        const int depth = s - s0_;
        double u[kPanelSteps];
        for (int j = 0; j < depth; ++j) u[j] = pivots_[j][p];
        int pivotRow = s;
        SearchColumn(rows_, p, s, s + 1, largest, pivotRow);
        int r = s + 1;
        if (depth > 0) {
            for (; r + 4 <= n_; r += 4) {
                if (applied_[r] == s0_ && applied_[r + 1] == s0_ && applied_[r + 2] == s0_ &&
                    applied_[r + 3] == s0_) {
                    const double *f0 = factors_[r], *f1 = factors_[r + 1];
                    const double *f2 = factors_[r + 2], *f3 = factors_[r + 3];
                    double x0 = rows_[r][p], x1 = rows_[r + 1][p];
                    double x2 = rows_[r + 2][p], x3 = rows_[r + 3][p];
                    for (int j = 0; j < depth; ++j) {
                        x0 = x0 - f0[j] * u[j];
                        x1 = x1 - f1[j] * u[j];
                        x2 = x2 - f2[j] * u[j];
                        x3 = x3 - f3[j] * u[j];
                    }
                    rows_[r][p] = x0;
                    rows_[r + 1][p] = x1;
                    rows_[r + 2][p] = x2;
                    rows_[r + 3][p] = x3;
                } else {
                    for (int q = r; q < r + 4; ++q) CatchUpOne(q, depth, p, u);
                }
                SearchColumn(rows_, p, r, r + 4, largest, pivotRow);
            }
            for (int q = r; q < n_; ++q) CatchUpOne(q, depth, p, u);
        }
        SearchColumn(rows_, p, r, n_, largest, pivotRow);
        return pivotRow;
    }

    void CatchUpOne(int r, int depth, int p, const double* u) {
        const double* f = factors_[r];
        double x = rows_[r][p];
        for (int j = applied_[r] - s0_; j < depth; ++j) x = x - f[j] * u[j];
        rows_[r][p] = x;
    }

    // The panel's columns into their places, one exchange per step in the
    // rows from the panel down; the rows above take them at the end.
    void PlaceColumns() {
        int pairs[2 * kPanelSteps];
        const int count = moves_.PlaceColumns(s0_, end_, pairs);
        for (int r = s0_; r < n_; ++r) MoveRecord::Exchange(rows_[r], pairs, count);
        moves_.EndPanel(s0_);
    }

    // The rows below the panel take its steps across the columns beyond it,
    // through the register tiles; a row that is ahead takes only the steps it
    // lacks.
    void UpdateTrailing() {
        int count = 0;
        for (int r = end_; r < n_; ++r) {
            if (applied_[r] == s0_) {
                listRows_[count] = rows_[r];
                listFactors_[count] = factors_[r];
                ++count;
            } else {
                const int from = applied_[r];
                kernels_.subtractStepsFromRow(rows_[r], factors_[r] + (from - s0_),
                                              pivots_ + (from - s0_), end_ - from, end_, n_);
            }
        }
        const bool packs = kernels_.workDoubles(count, end_ - s0_, n_ - end_) != 0;
        kernels_.subtractSteps(listFactors_, pivots_, listRows_, count, end_ - s0_, end_, n_,
                               packs ? packed_ : nullptr);
    }

    // Step s found no usable pivot: the pending steps of the panel are
    // applied, the columns put in their logical order, and the rows rebuilt,
    // so the table stands as the step-by-step form leaves it.
    void GiveUp(int s) {
        if (leaves_ == Leaves::kDiagonal) {
            for (int r = 0; r < n_; ++r) t_[r] = rows_[r];
            return;
        }
        for (int r = s + 1; r < n_; ++r) BringUp(r, s, s + 1);
        moves_.ReplayExchanges(rows_, s0_);
        moves_.PutColumnsInOrder(rows_, s0_, buffer_);
        moves_.Rebuild(rows_, t_, s, false, listRows_, buffer_);
    }

    double** const t_;
    const int n_;
    double* const* const b_;
    UnknownSlot* const slots_;
    const RightHandColumns* const many_;  // the right-hand sides by columns, or null
    const Leaves leaves_;
    const int panel_;  // steps per panel, at most n - 1
    const kernels::Set& kernels_;
    const std::size_t packing_;  // doubles of the trailing update's packing area

    Arena arena_;
    double* const factorRows_;           // the factors, panel_ per position
    double* const buffer_;               // one row's or one column's values
    double* const saved_;                // the columns a row update must leave alone
    double** const rows_;                // position -> its row
    double** const factors_;             // position -> its row's factors of the panel's steps
    double** const listRows_;            // rows taking the whole panel at its end
    const double** const listFactors_;
    double** const pivots_;              // the panel's pivot rows, by step
    int* const applied_;                 // position -> steps its row took across its width
    MoveRecord moves_;
    double* const packed_;               // the trailing update's packing area
    double* const stepFactors_;          // a step's factors by position, for many_
    int s0_ = 0;                         // the panel's first step
    int end_ = 0;                        // the step after its last
};

}  // namespace

std::size_t PanelsHeapBytes(int n, bool many) {
    return Arena::HeapBytes(Elimination::ArenaDoubles(kernels::Best(), n, many));
}

bool EliminateInPanels(double** t, int n, double* const* b, UnknownSlot* slots, int& odd,
                       Leaves leaves, const RightHandColumns* many) {
    Elimination elimination(t, n, b, slots, leaves, many);
    return elimination.Run(odd);
}

}  // namespace velkora
