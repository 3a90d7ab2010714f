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
//   column alone is brought up to date in every trailing row, on demand: its
//   elements are gathered side by side by each row's place in the panel
//   (which stays while the rows rotate), take the panel's earlier steps in
//   one pass of the kernels with the factors kept by step in the same
//   places, and are searched; the step's factors and residues come from
//   them side by side, and the residues are written back into the rows.
// - Column moves. They commute with the pending updates (a column move
//   carries an element and the pivot rows' elements of its column alike), so
//   within a panel they are only recorded (blocked_moves.h), in a table of where
//   each column stands; at the panel's end one exchange per step puts the
//   panel's columns in place in every row, and the trailing columns stay in
//   some order that the table knows. The row search reads the row in the
//   logical order.
// - Row moves. Rows move by their pointers, and the right-hand side's
//   entries by value, in an array of their own by position (written back
//   into b at the end, or when a step fails). The step-by-step elimination
//   moves a row's elements only from column s on, so its residues below the
//   diagonal stay with the position, not with the row: the solver's rows are
//   rebuilt at the end, undoing the row moves one step at a time to find
//   where each residue was written, and then the rows' contents are put back
//   under the caller's row pointers. What the caller finds is exactly what the step-by-step
//   elimination leaves, after success and after a failed step alike.
#include "elimination/elimination.h"

#include <cstddef>

#include "core/scratch.h"
#include "elimination/blocked_moves.h"
#include "elimination/pivot.h"
#include "elimination/gauss.h"
#include "kernels/kernels.h"

namespace velkora {

namespace {

// The bookkeeping of a system in panels, one block from the allocator: the
// orders whose bookkeeping would fit on the stack take the stepwise form.
using Arena = Scratch<1>;

// The arena, first of all that an Elimination holds, so that its arrays can
// be carved from it as the Elimination is made.
struct PanelArena {
    explicit PanelArena(unsigned long long doubles) : arena_(doubles) {}
    Arena arena_;
};

// The arrays an Elimination takes from its arena, laid out by
// Elimination::Lay.
struct PanelArrays {
    double* factorColumns_;  // the panel's factors, a column per step
    double* buffer_;         // one row's or one column's values
    double* column_;         // the pivot column by place in the panel
    double* residues_;       // the step's residues by place in the panel
    double* saved_;          // the columns a row update must leave alone
    double* gathered_;       // one row's factors of the panel's steps
    double** rows_;          // position -> its row
    double** localRows_;     // place in the panel -> its row
    double** rowRoom_;       // n row pointers, used in turn: wholePanelRows(), rebuildRoom()
    double** pivots_;        // the panel's pivot rows, by step
    double** stepColumns_;   // step of the panel -> its factors by place
    int* applied_;           // place in the panel -> steps its row took across its width
    int* ahead_;             // the places of the rows that took more than others
    int* local_;             // position -> its row's place in the panel
    MoveRecord::Arrays moveArrays_;
    double* packed_;         // the trailing update's packing area
    double* stepFactors_;    // a step's factors by position, for many_
    double* rhs_;            // b's entries by position, side by side, written back at the end
};

class Elimination : private PanelArena, private PanelArrays {
public:
    Elimination(double** t, int n, double* const* b, UnknownSlot* slots, Leaves leaves,
                const RightHandColumns* many)
        : PanelArena(ArenaDoubles(kernels::Best(), n, many != nullptr, b != nullptr)),
          PanelArrays(Carve(arena_, kernels::Best(), n, many != nullptr, b != nullptr)),
          t_(t), n_(n), b_(b), slots_(slots), many_(many), leaves_(leaves),
          panel_(PanelSteps(n)),
          kernels_(kernels::Best()),
          moves_(moveArrays_, n, panel_) {
        for (int r = 0; r < n; ++r) rows_[r] = t[r];
        if (b != nullptr)
            for (int r = 0; r < n; ++r) rhs_[r] = b[r][0];
        const std::size_t stride = static_cast<std::size_t>(Stride(n));
        for (int k = 0; k < panel_; ++k) stepColumns_[k] = factorColumns_ + k * stride;
    }

    bool Run(int& odd) {
        odd = 0;
        const int steps = n_ - 1;
        for (s0_ = 0; s0_ < steps; s0_ = end_) {
            end_ = steps - s0_ < panel_ ? steps : s0_ + panel_;
            for (int r = s0_; r < n_; ++r) {
                applied_[r - s0_] = s0_;
                local_[r] = r - s0_;
                localRows_[r - s0_] = rows_[r];
            }
            aheadCount_ = 0;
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
        WriteBackRightHandSide();
        // Every row is of an earlier panel now.
        if (MovesRowsAbove(leaves_)) moves_.ReplayExchanges(rows_, steps);
        HandBackRows(steps - 1, true);
        return true;
    }

    // Every array of the arena of order n, in order, taken from a layout
    // that counts them (ArenaDoubles) or carves them (Carve).
    template <typename L>
    static PanelArrays Lay(L& l, const kernels::Set& kernels, int n, bool many, bool rhs) {
        const int panel = PanelSteps(n);
        PanelArrays a;
        a.factorColumns_ = l.template Take<double>(static_cast<unsigned long long>(Stride(n)) * panel);
        a.buffer_ = l.template Take<double>(n);
        a.column_ = l.template Take<double>(n);
        a.residues_ = l.template Take<double>(n);
        a.saved_ = l.template Take<double>(panel + 1);
        a.gathered_ = l.template Take<double>(panel + 1);
        a.rows_ = l.template Take<double*>(n);
        a.localRows_ = l.template Take<double*>(n);
        a.rowRoom_ = l.template Take<double*>(n);
        a.pivots_ = l.template Take<double*>(panel);
        a.stepColumns_ = l.template Take<double*>(panel);
        a.applied_ = l.template Take<int>(n);
        a.ahead_ = l.template Take<int>(n);
        a.local_ = l.template Take<int>(n);
        a.moveArrays_ = MoveRecord::Lay(l, n, panel);
        a.packed_ = l.template Take<double>(Packing(kernels, n));
        a.stepFactors_ = l.template Take<double>(many ? n : 0);
        a.rhs_ = l.template Take<double>(rhs ? n : 0);
        return a;
    }
    static unsigned long long ArenaDoubles(const kernels::Set& kernels, int n, bool many, bool rhs) {
        Layout<Arena> count;
        Lay(count, kernels, n, many, rhs);
        return count.Total();
    }
    static PanelArrays Carve(Arena& arena, const kernels::Set& kernels, int n, bool many, bool rhs) {
        Layout<Arena> carve(arena);
        return Lay(carve, kernels, n, many, rhs);
    }

private:
    // rowRoom_'s two uses, one after the other: while the panels run, the
    // list of the rows that take a whole panel at its end (UpdateTrailing);
    // once they are done (the last one, or at a failed step), the room
    // Rebuild needs for the rows by position as each step found them.
    double** wholePanelRows() { return rowRoom_; }
    double** rebuildRoom() { return rowRoom_; }

    static int PanelSteps(int n) {
        const int steps = n <= kShortPanelOrder ? kShortPanelSteps : kPanelSteps;
        return n - 1 < steps ? n - 1 : steps;
    }

    // Doubles from one step's column of factors to the next: whole vectors
    // of eight, and never a multiple of 4 KiB, where the columns would map
    // to the same few sets of the first-level cache.
    static int Stride(int n) {
        const int lines = (n + 7) / 8 * 8;
        return lines % 512 == 0 ? lines + 8 : lines;
    }

    // The widest update of the trailing rows, whose packing area serves
    // every narrower one.
    static std::size_t Packing(const kernels::Set& kernels, int n) {
        return kernels.workDoubles(n, PanelSteps(n), n);
    }

    // The pivot step s and its factors; the pivot result.
    int Step(int s) {
        BringUp(s, s, s);
        double largest;
        const int pivotColumn = SearchRow(s, largest);
        if (pivotColumn != s) {
            moves_.RotateColumns(s, pivotColumn);
            if (slots_ != nullptr) RotateIntoPlace(slots_, s, pivotColumn);
        }
        const int p = moves_.Physical(s);
        const int pivotRow = CatchUpAndSearch(s, p, largest);
        if (pivotRow != s) {
            rows_[pivotRow][p] = column_[local_[pivotRow]];
            BringUp(pivotRow, s, s + 1);
            RotateIntoPlace(rows_, s, pivotRow);
            RotateIntoPlace(local_, s, pivotRow);
            if (b_ != nullptr) RotateIntoPlace(rhs_, s, pivotRow);
            if (many_ != nullptr) RotateColumnEntries(*many_, s, pivotRow);
        }
        moves_.RotateRows(s, pivotRow);
        const int k = s - s0_;
        pivots_[k] = rows_[s];
        const double pivot = rows_[s][p];
        const int result = PivotResult(pivot, pivotColumn, pivotRow);
        if (result < 0) {
            // The rows below hold their pivot column brought up to date, as
            // the step-by-step form leaves them.
            for (int r = s + 1; r < n_; ++r) rows_[r][p] = column_[local_[r]];
            return result;
        }

        // The step's factors and its residues over the column side by side,
        // then the residues into the rows below, and the right-hand side.
        // Without residues kept (KeepsResidues) and without a right-hand
        // side, the rows below are left alone.
        double* const factors = stepColumns_[k];
        kernels_.factors(column_, n_ - s0_, pivot, factors, residues_);
        if (KeepsResidues(leaves_) || b_ != nullptr || many_ != nullptr) {
            for (int r = s + 1; r < n_; ++r) {
                const int i = local_[r];
                rows_[r][p] = residues_[i];
                if (b_ != nullptr) rhs_[r] = rhs_[r] - factors[i] * rhs_[s];
                if (many_ != nullptr) stepFactors_[r] = factors[i];
            }
        }
        if (many_ != nullptr) SubtractFromColumns(*many_, s, n_, stepFactors_);
        return result;
    }

    // The row search of step s over the row at s: its physical columns s0 ..
    // n-1 hold the columns s .. n-1 and the panel's earlier pivot columns,
    // whose residues are set aside (0.0 in their place) while the vector
    // search reads the row, and put back.
    int SearchRow(int s, double& largest) {
        double* row = rows_[s];
        for (int j = s0_; j < s; ++j) {
            const int q = moves_.Physical(j);
            saved_[j - s0_] = row[q];
            row[q] = 0.0;
        }
        const int pivotColumn = RowSearchAmong(row, moves_.PhysicalColumns(), s, s0_, n_, largest);
        for (int j = s0_; j < s; ++j) row[moves_.Physical(j)] = saved_[j - s0_];
        return pivotColumn;
    }

    // Brings the row at position r up to date with the panel's steps before
    // s across its trailing width, physical columns s0 .. n-1, except the
    // columns of the panel's steps s0 .. exceptTo-1 (residues, or a pivot
    // column already brought up to date), which are set aside and put back.
    void BringUp(int r, int s, int exceptTo) {
        const int i = local_[r];
        const int from = applied_[i];
        if (from >= s) return;
        if (from == s0_) ahead_[aheadCount_++] = i;
        double* row = rows_[r];
        for (int j = from; j < s; ++j) gathered_[j - from] = stepColumns_[j - s0_][i];
        for (int j = s0_; j < exceptTo; ++j) saved_[j - s0_] = row[moves_.Physical(j)];
        kernels_.subtractStepsFromRow(row, gathered_, pivots_ + (from - s0_), s - from, s0_, n_);
        for (int j = s0_; j < exceptTo; ++j) row[moves_.Physical(j)] = saved_[j - s0_];
        applied_[i] = s;
    }

    // Column p of the panel's rows side by side in column_ (by their place
    // in the panel, local_), brought up to date with the panel's steps
    // before s in one pass of the kernels (each element's steps in order),
    // then the column search over the rows below position s in their order;
    // returns the pivot row. A row that is ahead takes only the steps it
    // lacks, on its own; the rows already pivots are left at 0.0.
    int CatchUpAndSearch(int s, int p, double largest) {
        const int depth = s - s0_;
        const int count = n_ - s0_;
        double u[kPanelSteps];
        for (int j = 0; j < depth; ++j) u[j] = pivots_[j][p];
        for (int i = 0; i < count; ++i) column_[i] = localRows_[i][p];
        if (depth > 0) kernels_.subtractStepsFromRow(column_, u, stepColumns_, depth, 0, count);
        for (int a = 0; a < aheadCount_; ++a) {
            const int i = ahead_[a];
            double x = localRows_[i][p];
            for (int j = applied_[i] - s0_; j < depth; ++j) x = x - stepColumns_[j][i] * u[j];
            column_[i] = x;
        }
        for (int r = s0_; r < s; ++r) column_[local_[r]] = 0.0;
        return SearchColumnByPlace(column_, count, local_, s, n_, largest);
    }


    // The panel's columns into their places, one exchange per step in the
    // rows from the panel down; the rows above take them at the end.
    void PlaceColumns() {
        int pairs[2 * kPanelSteps];
        const int count = moves_.PlaceColumns(s0_, end_, pairs);
        for (int r = s0_; r < n_; ++r) MoveRecord::ExchangePairsInRow(rows_[r], pairs, count);
        moves_.EndPanel(s0_);
    }

    // The rows below the panel take its steps across the columns beyond it,
    // through the register tiles, their factors read by step; a row that is
    // ahead takes only the steps it lacks, on its own. The rows that take
    // the whole panel first close up at the front of the panel's places,
    // their factors with them, over the places of the panel's pivot rows and
    // of the rows ahead.
    void UpdateTrailing() {
        const int places = n_ - s0_;
        const int steps = end_ - s0_;
        double** const list = wholePanelRows();
        for (int i = 0; i < places; ++i) list[i] = nullptr;
        int count = 0;
        for (int r = end_; r < n_; ++r) {
            const int i = local_[r];
            if (applied_[i] == s0_) {
                list[i] = rows_[r];
                ++count;
            } else {
                const int from = applied_[i];
                for (int j = from; j < end_; ++j) gathered_[j - from] = stepColumns_[j - s0_][i];
                kernels_.subtractStepsFromRow(rows_[r], gathered_, pivots_ + (from - s0_),
                                              end_ - from, end_, n_);
            }
        }
        for (int lo = 0, hi = places - 1;; ++lo, --hi) {
            while (lo < count && list[lo] != nullptr) ++lo;
            if (lo >= count) break;
            while (list[hi] == nullptr) --hi;
            list[lo] = list[hi];
            list[hi] = nullptr;
            for (int k = 0; k < steps; ++k) stepColumns_[k][lo] = stepColumns_[k][hi];
        }
        const bool packs = kernels_.workDoubles(count, steps, n_ - end_) != 0;
        kernels_.subtractStepsTransposed(stepColumns_, pivots_, list, count, steps, end_, n_,
                                         packs ? packed_ : nullptr);
    }

    void WriteBackRightHandSide() {
        if (b_ != nullptr)
            for (int r = 0; r < n_; ++r) b_[r][0] = rhs_[r];
    }

    // Step s found no usable pivot. Where the table is read afterwards, the
    // pending steps of the panel are applied and every row's columns put in
    // their logical order, and the rows handed back, so the table stands as
    // the step-by-step form leaves it.
    void GiveUp(int s) {
        WriteBackRightHandSide();
        if (ReadAfterFailure(leaves_)) {
            for (int r = s + 1; r < n_; ++r) BringUp(r, s, s + 1);
            moves_.ReplayExchanges(rows_, s0_);
            moves_.PutColumnsInOrder(rows_, s0_, buffer_);
        }
        HandBackRows(s, false);
    }

    // The rows handed back after the steps up to last (complete: whether
    // last was carried out, else it only made its moves). Where the caller's
    // row pointers stay, the rows' contents are rebuilt under them as the
    // step-by-step form leaves them, the residues back at their positions;
    // else the row pointers are left in the rows' order by position.
    void HandBackRows(int last, bool complete) {
        if (RowPointersStay(leaves_)) {
            moves_.Rebuild(rows_, t_, last, complete, rebuildRoom(), buffer_);
        } else {
            for (int r = 0; r < n_; ++r) t_[r] = rows_[r];
        }
    }

    double** const t_;
    const int n_;
    double* const* const b_;
    UnknownSlot* const slots_;
    const RightHandColumns* const many_;  // the right-hand sides by columns, or null
    const Leaves leaves_;
    const int panel_;   // steps per panel, at most n - 1
    const kernels::Set& kernels_;
    int aheadCount_ = 0;
    MoveRecord moves_;
    int s0_ = 0;                   // the panel's first step
    int end_ = 0;                  // the step after its last
};

}  // namespace

std::size_t PanelsHeapBytes(int n, bool many) {
    // b's side-by-side copy counted whether or not there is a b: a bound.
    return Arena::HeapBytes(Elimination::ArenaDoubles(kernels::Best(), n, many, true));
}

bool EliminateInPanels(double** t, int n, double* const* b, UnknownSlot* slots, int& odd,
                       Leaves leaves, const RightHandColumns* many) {
    Elimination elimination(t, n, b, slots, leaves, many);
    return elimination.Run(odd);
}

}  // namespace velkora
