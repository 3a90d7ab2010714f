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
//   within a panel they are only recorded, in a table of where each column
//   stands; at the panel's end one exchange per step puts the panel's columns
//   in place in every row, and the trailing columns stay in some order that
//   the table knows. The row search reads the row in the logical order.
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
#include <cstring>

#include "matrix/allocator.h"
#include "matrix/failure.h"
#include "kernels/kernels.h"
#include "elimination/pivot.h"
#include "elimination/unknown_slot.h"

namespace velkora {

namespace {

// Steps per panel. Each step of a panel brings its pivot row up to date with
// the panel's earlier steps (half a panel on average, across the trailing
// width) and its pivot column likewise across the trailing rows, so the
// panel's own work grows with its size; the trailing rows take the panel's
// steps in one pass of the register tiles, whose loads per operation shrink
// with it. 32 steps keep the panel's own work near a tenth of the whole at
// order 1024.
constexpr int kPanelSteps = 32;

// The bookkeeping of a system fits on the stack up to this many bytes (order
// 16 or so); larger systems obtain it from the allocator.
constexpr std::size_t kLocalBytes = 4096;

// Bytes of count elements of type T, rounded up to whole doubles so that the
// arrays carved from one block stay aligned.
template <typename T>
std::size_t Bytes(int count) {
    const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(T);
    return (bytes + sizeof(double) - 1) / sizeof(double) * sizeof(double);
}

template <typename T>
T* Carve(unsigned char*& cursor, int count) {
    T* first = reinterpret_cast<T*>(cursor);
    cursor += Bytes<T>(count);
    return first;
}

class Elimination {
public:
    Elimination(double** t, int n, double* const* b, UnknownSlot* slots, bool scratchRows)
        : t_(t), n_(n), b_(b), slots_(slots), scratch_(scratchRows),
          panel_(n - 1 < kPanelSteps ? n - 1 : kPanelSteps),
          kernels_(kernels::Best()),
          // The widest update of the trailing rows, whose packing area
          // serves every narrower one.
          packing_(kernels_.workDoubles(n, panel_, n)) {
        const std::size_t bytes =
            Bytes<double>(n * panel_) + Bytes<double>(n) + Bytes<double>(panel_ + 1) +
            4 * Bytes<double*>(n) + Bytes<double*>(panel_) + 6 * Bytes<int>(n) + Bytes<int>(2 * n) +
            Bytes<double>(static_cast<int>(packing_));
        unsigned char* cursor = local_;
        if (bytes > kLocalBytes) {
            block_ = static_cast<unsigned char*>(Obtain(bytes, 1));
            if (block_ == nullptr) ThrowNoMemory();
            cursor = block_;
        }
        double* factorRows = Carve<double>(cursor, n * panel_);
        column_ = Carve<double>(cursor, n);
        saved_ = Carve<double>(cursor, panel_ + 1);
        rows_ = Carve<double*>(cursor, n);
        factors_ = Carve<double*>(cursor, n);
        listRows_ = Carve<double*>(cursor, n);
        listFactors_ = Carve<const double*>(cursor, n);
        pivots_ = Carve<double*>(cursor, panel_);
        applied_ = Carve<int>(cursor, n);
        origin_ = Carve<int>(cursor, n);
        at_ = Carve<int>(cursor, n);
        of_ = Carve<int>(cursor, n);
        moved_ = Carve<int>(cursor, n);
        exchanges_ = Carve<int>(cursor, 2 * n);
        panelExchanges_ = Carve<int>(cursor, n);
        packed_ = Carve<double>(cursor, static_cast<int>(packing_));
        for (int r = 0; r < n; ++r) {
            rows_[r] = t[r];
            factors_[r] = factorRows + static_cast<std::size_t>(r) * panel_;
            origin_[r] = r;
            at_[r] = of_[r] = r;
        }
    }
    ~Elimination() { Release(block_); }
    Elimination(const Elimination&) = delete;
    Elimination& operator=(const Elimination&) = delete;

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
            panelExchanges_[s0_ / panel_] = exchanged_;
            UpdateTrailing();
        }
        if (scratch_) {
            for (int r = 0; r < n_; ++r) t_[r] = rows_[r];
        } else {
            s0_ = steps;  // every row is of an earlier panel now
            CatchUpExchanges();
            Rebuild(steps - 1, true);
        }
        return true;
    }

private:
    // The pivot step s and its factors; the pivot result.
    int Step(int s) {
        BringUp(s, s, s);
        double largest;
        const int a = RowSearch(rows_[s], at_, s, n_, largest);
        if (a != s) {
            RotateIntoPlace(at_, s, a);
            for (int c = s; c <= a; ++c) of_[at_[c]] = c;
            if (slots_ != nullptr) RotateIntoPlace(slots_, s, a);
        }
        const int p = at_[s];
        const int idx = CatchUpAndSearch(s, p, largest);
        if (idx != s) {
            BringUp(idx, s, s + 1);
            RotateIntoPlace(rows_, s, idx);
            RotateIntoPlace(factors_, s, idx);
            RotateIntoPlace(applied_, s, idx);
            RotateIntoPlace(origin_, s, idx);
            if (b_ != nullptr) {
                const double moved = b_[idx][0];
                for (int r = idx; r > s; --r) b_[r][0] = b_[r - 1][0];
                b_[s][0] = moved;
            }
        }
        moved_[s] = idx;
        pivots_[s - s0_] = rows_[s];
        const double pivot = rows_[s][p];
        const int result = PivotResult(pivot, a, idx);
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
        }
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
        for (int j = s0_; j < exceptTo; ++j) saved_[j - s0_] = row[at_[j]];
        kernels_.subtractStepsFromRow(row, factors_[r] + (from - s0_), pivots_ + (from - s0_),
                                      s - from, s0_, n_);
        for (int j = s0_; j < exceptTo; ++j) row[at_[j]] = saved_[j - s0_];
        applied_[r] = s;
    }

    // Column p of the rows below position s, brought up to date with the
    // panel's steps before s, and the column search over it in the same
    // pass: the uppermost row from s on whose |element| is strictly greater
    // than largest (and than every row before it), or s. Four rows that have
    // taken the same steps go side by side, so that their chains of
    // differences overlap.
    int CatchUpAndSearch(int s, int p, double largest) {
        const int depth = s - s0_;
        double u[kPanelSteps];
        for (int j = 0; j < depth; ++j) u[j] = pivots_[j][p];
        int idx = s;
        auto search = [&](int r) {
            if (Displaces(rows_[r][p], largest)) idx = r;
        };
        search(s);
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
                for (int q = r; q < r + 4; ++q) search(q);
            }
            for (int q = r; q < n_; ++q) CatchUpOne(q, depth, p, u);
        }
        for (; r < n_; ++r) search(r);
        return idx;
    }

    void CatchUpOne(int r, int depth, int p, const double* u) {
        const double* f = factors_[r];
        double x = rows_[r][p];
        for (int j = applied_[r] - s0_; j < depth; ++j) x = x - f[j] * u[j];
        rows_[r][p] = x;
    }

    // The panel's columns into their places, one exchange per step in every
    // row; the table of where the others stand follows.
    void PlaceColumns() {
        int pairs[2 * kPanelSteps];
        int count = 0;
        for (int j = s0_; j < end_; ++j) {
            const int q = at_[j];
            if (q == j) continue;
            const int other = of_[j];
            at_[other] = q;
            of_[q] = other;
            at_[j] = of_[j] = j;
            pairs[count++] = j;
            pairs[count++] = q;
        }
        for (int r = s0_; r < n_; ++r) Exchange(rows_[r], pairs, count);
        // The rows of earlier panels take these exchanges at the end, all at
        // once, while each is in cache; the diagonal and the columns before
        // it, which the determinant reads, are never among them.
        std::memcpy(exchanges_ + exchanged_, pairs, static_cast<std::size_t>(count) * sizeof(int));
        exchanged_ += count;
    }

    static void Exchange(double* row, const int* pairs, int count) {
        for (int e = 0; e < count; e += 2) {
            const double moved = row[pairs[e]];
            row[pairs[e]] = row[pairs[e + 1]];
            row[pairs[e + 1]] = moved;
        }
    }

    // The rows of the panels before the current one take the exchanges made
    // since their panel ended.
    void CatchUpExchanges() {
        for (int p0 = 0; p0 < s0_; p0 += panel_) {
            const int since = panelExchanges_[p0 / panel_];
            const int end = p0 + panel_ < s0_ ? p0 + panel_ : s0_;
            for (int r = p0; r < end; ++r) Exchange(rows_[r], exchanges_ + since, exchanged_ - since);
        }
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
    // so the table stands as the step-by-step elimination leaves it.
    void GiveUp(int s) {
        if (scratch_) {
            for (int r = 0; r < n_; ++r) t_[r] = rows_[r];
            return;
        }
        for (int r = s + 1; r < n_; ++r) BringUp(r, s, s + 1);
        CatchUpExchanges();
        for (int r = 0; r < n_; ++r) {
            double* row = rows_[r];
            for (int c = s0_; c < n_; ++c) column_[c] = row[at_[c]];
            std::memcpy(row + s0_, column_ + s0_,
                        static_cast<std::size_t>(n_ - s0_) * sizeof(double));
        }
        Rebuild(s, false);
    }

    // Puts every residue back at the position where the step-by-step
    // elimination leaves it, then every row's contents under the caller's row
    // pointer of its position. last: the last step made; complete: whether
    // it was carried out (else it only made its moves).
    void Rebuild(int last, bool complete) {
        double** then = listRows_;  // the rows by position as they stood at step c
        for (int r = 0; r < n_; ++r) then[r] = rows_[r];
        for (int c = last; c >= 0; --c) {
            if (complete || c < last) {
                for (int r = c + 1; r < n_; ++r) column_[r] = then[r][c];
                for (int r = c + 1; r < n_; ++r) rows_[r][c] = column_[r];
            }
            const int idx = moved_[c];
            if (idx != c) {  // undo step c's row move
                double* up = then[c];
                std::memmove(then + c, then + c + 1, static_cast<std::size_t>(idx - c) * sizeof(double*));
                then[idx] = up;
            }
        }
        // Position r's contents go under t[r]; they stand in the row that
        // started at origin[r]. One cycle of the permutation at a time.
        const std::size_t bytes = static_cast<std::size_t>(n_) * sizeof(double);
        for (int start = 0; start < n_; ++start) {
            if (origin_[start] == start) continue;
            std::memcpy(column_, t_[start], bytes);
            int at = start;
            for (;;) {
                const int from = origin_[at];
                origin_[at] = at;
                if (from == start) {
                    std::memcpy(t_[at], column_, bytes);
                    break;
                }
                std::memcpy(t_[at], t_[from], bytes);
                at = from;
            }
        }
    }

    double** const t_;
    const int n_;
    double* const* const b_;
    UnknownSlot* const slots_;
    const bool scratch_;
    const int panel_;  // steps per panel, at most n - 1
    const kernels::Set& kernels_;
    const std::size_t packing_;  // doubles of the trailing update's packing area

    alignas(double) unsigned char local_[kLocalBytes];
    unsigned char* block_ = nullptr;
    double* column_;          // one row's or one column's values
    double* saved_;           // the columns a row update must leave alone
    double** rows_;           // position -> its row
    double** factors_;        // position -> its row's factors of the panel's steps
    double** listRows_;       // rows taking the whole panel at its end
    const double** listFactors_;
    double** pivots_;         // the panel's pivot rows, by step
    int* applied_;            // position -> steps its row took across its width
    int* origin_;             // position -> where its row started
    int* at_;                 // logical column -> physical column
    int* of_;                 // physical column -> logical column
    int* moved_;              // step -> the row that came up to it
    double* packed_;          // the trailing update's packing area
    int* exchanges_;          // the column exchanges so far, two columns each
    int* panelExchanges_;     // panel -> the exchanges made up to its end
    int exchanged_ = 0;       // entries of exchanges_ in use
    int s0_ = 0;              // the panel's first step
    int end_ = 0;             // the step after its last
};

}  // namespace

int EliminationPanelSteps() { return kPanelSteps; }

bool Eliminate(double** t, int n, double* const* b, UnknownSlot* slots, int& odd,
               bool scratchRows) {
    odd = 0;
    if (n < 2) return true;  // no step
    Elimination elimination(t, n, b, slots, scratchRows);
    return elimination.Run(odd);
}

}  // namespace velkora
