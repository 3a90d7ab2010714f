// The pivot rule of the determinant and the solver: the comparison that
// picks the pivot (Displaces), the test that accepts it (Usable, against the
// zero threshold kZeroThreshold), the result of a step (PivotResult), the
// row and column searches that apply them, and the rotations by which a
// pivot comes into place. Both forms of the elimination (stepwise.cpp,
// blocked.cpp) make their choices through these and nothing else; the
// rank's complete pivoting takes Displaces, LeftmostOf and Usable too.
#ifndef VELKORA_SRC_ELIMINATION_PIVOT_H
#define VELKORA_SRC_ELIMINATION_PIVOT_H

#include <cmath>
#include <cstring>

// The zero threshold's value as written, so that a text can state it
// (VELKORA_ZERO_THRESHOLD_TEXT, "1e-10", which the C interface's message
// for a singular matrix takes) without a second copy.
#define VELKORA_ZERO_THRESHOLD 1e-10
#define VELKORA_TEXT_OF(value) #value
#define VELKORA_TEXT_OF_EXPANDED(value) VELKORA_TEXT_OF(value)
#define VELKORA_ZERO_THRESHOLD_TEXT VELKORA_TEXT_OF_EXPANDED(VELKORA_ZERO_THRESHOLD)

namespace velkora {

// The comparison at the heart of both searches: a candidate takes the place
// of the choice so far only when its absolute value is strictly greater, so
// the first of equals stays and a NaN never wins. largest follows. By
// magnitude: the same comparison of an absolute value already taken (the
// largest of a vector search).
inline bool DisplacesByMagnitude(double magnitude, double& largest) {
    if (!(magnitude > largest)) return false;
    largest = magnitude;
    return true;
}
inline bool Displaces(double candidate, double& largest) {
    return DisplacesByMagnitude(std::fabs(candidate), largest);
}

// The second half of a vector search, which gave the largest absolute value
// among the columns from `from` on: the leftmost column c from `from` whose
// element, at row[place(c)], has that value. Displaces keeps the first of
// equals, so this is the column an element-by-element search chooses. One
// of the columns must hold the value.
template <typename Place>
inline int LeftmostOf(const double* row, Place place, int from, double value) {
    int c = from;
    while (!(std::fabs(row[place(c)]) == value)) ++c;
    return c;
}

// Column c's element stands at row[c].
struct InPlace {
    int operator()(int c) const { return c; }
};

// The zero threshold of every elimination in the library: a pivot counts as
// usable only when its absolute value is strictly greater than this. The
// test is absolute, not scaled to the matrix: it is what makes results
// reproducible between builds, at the price of calling the matrix
// diag(1e-11, 1e-11) singular. A NaN pivot is never usable.
constexpr double kZeroThreshold = VELKORA_ZERO_THRESHOLD;

// Whether a pivot can be divided by: its absolute value is greater than the
// zero threshold (a NaN is never usable).
inline bool Usable(double pivot) { return std::fabs(pivot) > kZeroThreshold; }

// The step's result: pivotColumn + pivotRow when the pivot is usable, else
// -1. Its parity is that of the neighbour exchanges the step's two
// rotations amount to, (pivotColumn - s) + (pivotRow - s).
inline int PivotResult(double pivot, int pivotColumn, int pivotRow) {
    return Usable(pivot) ? pivotColumn + pivotRow : -1;
}

// Rows at least this wide from the search's first column on take the
// kernels' vector search (the row searches here and Rang's), which repays
// its call from this width on.
constexpr int kVectorSearchWidth = 16;

// Rotations of at most this many places carry the item in hand through each
// place in turn, in registers; a memmove call costs more than such few moves,
// and less than longer ones.
constexpr int kCarriedPlaces = 8;

// Rotates item[s..to] one place right: item[to] goes to s, item[s..to-1]
// one up.
template <typename T>
void RotateIntoPlace(T* item, int s, int to) {
    if (to - s > kCarriedPlaces) {
        const T moved = item[to];
        std::memmove(&item[s + 1], &item[s], static_cast<std::size_t>(to - s) * sizeof(T));
        item[s] = moved;
        return;
    }
    T carried = item[s];
    for (int i = s + 1; i <= to; ++i) {
        const T next = item[i];
        item[i] = carried;
        carried = next;
    }
    item[s] = carried;
}

// The right-hand side's entries (column 0 of rows s .. last) as the rows
// move: the entry of row last goes to row s, the others one row down.
inline void RotateEntriesIntoPlace(double* const* rows, int s, int last) {
    const double moved = rows[last][0];
    for (int r = last; r > s; --r) rows[r][0] = rows[r - 1][0];
    rows[s][0] = moved;
}

// Row search at step s: the column pivotColumn >= s of the largest
// |row[c]| (strictly greater than 0.0 and than every element before it, so
// the leftmost of equals wins and a row that is zero from s on gives s). The
// element of column c stands at row[at[c]], or at row[c] when at is null.
// largest receives its absolute value.
int RowSearch(const double* row, const int* at, int s, int n, double& largest);

// The same search of a row whose physical columns s .. n-1 hold the columns
// s .. n-1 in some order (the stepwise form's rows, where at places every
// earlier column at its own place), with the same result: the largest
// absolute value does not depend on the order, so a wide row takes it from
// the kernels' vector search, and only the leftmost column that has it is
// looked for in order.
int RowSearchInPlace(const double* row, const int* at, int s, int n, double& largest);

// The same search of a row whose physical columns from .. n-1 (from <= s)
// hold the columns s .. n-1 in some order and 0.0 elsewhere (the blocked
// form's rows, with the panel's earlier pivot columns set aside).
int RowSearchAmong(const double* row, const int* at, int s, int from, int n, double& largest);

// The column search over rows from .. to-1 of the pivot's column p,
// continuing a search: choice becomes the uppermost row whose |rows[r][p]|
// is strictly greater than largest (and than every row before it), and
// largest follows. At step s the search starts with the row maximum as
// largest and s as choice, from row s.
inline void SearchColumn(double* const* rows, int p, int from, int to, double& largest,
                         int& choice) {
    // Two searches side by side, of the rows in even and in odd places from
    // from, each in locals so that its running maximum stays in a register
    // and the two chains of comparisons overlap. Each ends at the uppermost
    // row of its largest value (when that beats largest): the rows' choice
    // is the one of the greater value, or the upper one of equal values.
    double best = largest, other = largest;
    int chosen = choice, otherChosen = choice;
    int r = from;
    for (; r + 2 <= to; r += 2) {
        if (Displaces(rows[r][p], best)) chosen = r;
        if (Displaces(rows[r + 1][p], other)) otherChosen = r + 1;
    }
    if (r < to && Displaces(rows[r][p], best)) chosen = r;
    if (other > best || (other == best && otherChosen < chosen)) {
        best = other;
        chosen = otherChosen;
    }
    largest = best;
    choice = chosen;
}

// The same column search over positions from .. to-1, with the column laid
// out by place: position r's element at column[place[r]], every place of
// column[0 .. count-1] either a position's from .. to-1 or holding 0.0.
// Returns the choice, from when no element beats largest (at least 0.0).
// The search SearchColumn makes ends at the uppermost element of the
// largest absolute value when that beats largest, and this one takes that
// value from the kernels' vector search over the places and then looks for
// it in the positions' order.
int SearchColumnByPlace(const double* column, int count, const int* place, int from, int to,
                        double largest);

}  // namespace velkora

#endif  // VELKORA_SRC_ELIMINATION_PIVOT_H
