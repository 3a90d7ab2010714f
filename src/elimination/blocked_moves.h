// The record of the blocked elimination's moves: where each column stands,
// the column exchanges made to place a panel's columns, each step's row
// rotation and where each row started. The elimination records a move here
// when it makes its choice, replays the exchanges on rows that missed them,
// and has the rows rebuilt at the end into what the step-by-step form
// leaves; its arithmetic never looks at a permutation itself.
#ifndef VELKORA_SRC_ELIMINATION_BLOCKED_MOVES_H
#define VELKORA_SRC_ELIMINATION_BLOCKED_MOVES_H

#include <cstddef>

#include "elimination/pivot.h"

namespace velkora {

class MoveRecord {
public:
    // The record's arrays, from the arena of the elimination.
    struct Arrays {
        int* physical;
        int* logical;
        int* origin;
        int* cameUp;
        int* exchanges;
        int* panelExchanges;
    };
    // The arrays of an order-n system in panels of panelSteps steps, taken
    // from a layout (core/scratch.h) that counts or carves them.
    template <typename Layout>
    static Arrays Lay(Layout& l, int n, int panelSteps) {
        Arrays a;
        a.physical = l.template Take<int>(n);
        a.logical = l.template Take<int>(n);
        a.origin = l.template Take<int>(n);
        a.cameUp = l.template Take<int>(n);
        a.exchanges = l.template Take<int>(2 * static_cast<unsigned long long>(n));
        a.panelExchanges = l.template Take<int>(Panels(n, panelSteps));
        return a;
    }

    // Every column and row where it started, in arrays carved by Lay.
    MoveRecord(const Arrays& a, int n, int panelSteps)
        : n_(n), panelSteps_(panelSteps), physical_(a.physical), logical_(a.logical),
          origin_(a.origin), cameUp_(a.cameUp), exchanges_(a.exchanges),
          panelExchanges_(a.panelExchanges) {
        Start();
    }

    // Columns. The logical column c (the one the step-by-step form has at c)
    // stands at physical column Physical(c) of every row of the current
    // panel and below.
    int Physical(int column) const { return physical_[column]; }
    const int* PhysicalColumns() const { return physical_; }
    // Step s's column rotation, logical columns s .. pivotColumn. Where
    // each physical column's logical one stands is only needed to place a
    // panel's columns, and is found then, once a panel.
    void RotateColumns(int s, int pivotColumn) { RotateIntoPlace(physical_, s, pivotColumn); }
    // The exchanges that put logical columns from .. to-1 at their physical
    // places, two columns each, into pairs (room for 2 (to - from) entries);
    // returns the entries written, and records them for the rows of earlier
    // panels.
    int PlaceColumns(int from, int to, int* pairs);
    // The panel that starts at step s0 ends: its rows have taken every
    // exchange so far.
    void EndPanel(int s0) { panelExchanges_[s0 / panelSteps_] = exchanged_; }
    // The rows of the panels before the one that starts at s0 take the
    // exchanges made since their panel ended (rows: the rows by position).
    void ReplayExchanges(double* const* rows, int s0) const;
    // Every row's physical columns from .. n-1 put in logical order
    // (buffer: n doubles).
    void PutColumnsInOrder(double* const* rows, int from, double* buffer) const;
    // In one row, the two columns of each pair exchanged in turn: pairs
    // holds count entries, two columns an exchange.
    static void ExchangePairsInRow(double* row, const int* pairs, int count) {
        for (int e = 0; e < count; e += 2) {
            const double moved = row[pairs[e]];
            row[pairs[e]] = row[pairs[e + 1]];
            row[pairs[e + 1]] = moved;
        }
    }

    // Rows. Step s brought the row at position pivotRow up to s, the rows
    // between one place down.
    void RotateRows(int s, int pivotRow);
    // Puts every residue back at the position where the step-by-step form
    // leaves it, then the contents of each position under the caller's row
    // pointer t of that position. rows: the rows by position; last: the last
    // step made; complete: whether it was carried out (else it only made its
    // moves). then: room for n row pointers; buffer: n doubles.
    void Rebuild(double* const* rows, double* const* t, int last, bool complete, double** then,
                 double* buffer);

private:
    static int Panels(int n, int panelSteps) { return (n - 1) / panelSteps + 1; }
    void Start();

    const int n_;
    const int panelSteps_;
    int* const physical_;        // logical column -> physical column
    int* const logical_;         // physical column -> logical column, in PlaceColumns
    int* const origin_;          // position -> the position its row started at
    int* const cameUp_;          // step -> the position of the row that came up to it
    int* const exchanges_;       // the column exchanges so far, two columns each
    int* const panelExchanges_;  // panel -> the exchanges made up to its end
    int exchanged_ = 0;          // entries of exchanges_ in use
};

}  // namespace velkora

#endif  // VELKORA_SRC_ELIMINATION_BLOCKED_MOVES_H
