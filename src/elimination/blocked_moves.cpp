// The record of the blocked elimination's moves: record, replay, rebuild.
#include "elimination/blocked_moves.h"

#include <cstring>

#include "elimination/pivot.h"

namespace velkora {

void MoveRecord::Start() {
    for (int i = 0; i < n_; ++i) {
        physical_[i] = logical_[i] = i;
        origin_[i] = i;
    }
}

int MoveRecord::PlaceColumns(int from, int to, int* pairs) {
    // The columns before from stand at their own places.
    for (int c = from; c < n_; ++c) logical_[physical_[c]] = c;
    int count = 0;
    for (int j = from; j < to; ++j) {
        const int q = physical_[j];
        if (q == j) continue;
        const int other = logical_[j];
        physical_[other] = q;
        logical_[q] = other;
        physical_[j] = logical_[j] = j;
        pairs[count++] = j;
        pairs[count++] = q;
    }
    std::memcpy(exchanges_ + exchanged_, pairs, static_cast<std::size_t>(count) * sizeof(int));
    exchanged_ += count;
    return count;
}

void MoveRecord::ReplayExchanges(double* const* rows, int s0) const {
    // Each row takes all its exchanges at once, while it is in cache; the
    // diagonal and the columns before it are never among them.
    for (int p0 = 0; p0 < s0; p0 += panelSteps_) {
        const int since = panelExchanges_[p0 / panelSteps_];
        const int end = p0 + panelSteps_ < s0 ? p0 + panelSteps_ : s0;
        for (int r = p0; r < end; ++r)
            ExchangePairsInRow(rows[r], exchanges_ + since, exchanged_ - since);
    }
}

void MoveRecord::PutColumnsInOrder(double* const* rows, int from, double* buffer) const {
    for (int r = 0; r < n_; ++r) {
        double* row = rows[r];
        for (int c = from; c < n_; ++c) buffer[c] = row[physical_[c]];
        std::memcpy(row + from, buffer + from, static_cast<std::size_t>(n_ - from) * sizeof(double));
    }
}

void MoveRecord::RotateRows(int s, int pivotRow) {
    if (pivotRow != s) RotateIntoPlace(origin_, s, pivotRow);
    cameUp_[s] = pivotRow;
}

void MoveRecord::Rebuild(double* const* rows, double* const* t, int last, bool complete,
                         double** then, double* buffer) {
    // The step-by-step form moves a row's elements only from column s on, so
    // a residue stays with the position it was written at: undoing the row
    // rotations one step at a time tells which row held that position then.
    for (int r = 0; r < n_; ++r) then[r] = rows[r];
    for (int c = last; c >= 0; --c) {
        if (complete || c < last) {
            for (int r = c + 1; r < n_; ++r) buffer[r] = then[r][c];
            for (int r = c + 1; r < n_; ++r) rows[r][c] = buffer[r];
        }
        const int pivotRow = cameUp_[c];
        if (pivotRow != c) {
            double* up = then[c];
            std::memmove(then + c, then + c + 1,
                         static_cast<std::size_t>(pivotRow - c) * sizeof(double*));
            then[pivotRow] = up;
        }
    }
    // Position r's contents go under t[r]; they stand in the row that
    // started at origin[r]. One cycle of the permutation at a time.
    const std::size_t bytes = static_cast<std::size_t>(n_) * sizeof(double);
    for (int start = 0; start < n_; ++start) {
        if (origin_[start] == start) continue;
        std::memcpy(buffer, t[start], bytes);
        int at = start;
        for (;;) {
            const int from = origin_[at];
            origin_[at] = at;
            if (from == start) {
                std::memcpy(t[at], buffer, bytes);
                break;
            }
            std::memcpy(t[at], t[from], bytes);
            at = from;
        }
    }
}

}  // namespace velkora
