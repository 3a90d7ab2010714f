// The solver behind Gauss, on a bare table, for callers inside the library
// whose rows are longer than the system (the fit's normal matrix), and its
// form for several right-hand sides (the C interface's velkora_solve_many);
// and its record of an unknown, which the elimination's pivot steps move.
#ifndef VELKORA_SRC_ELIMINATION_GAUSS_H
#define VELKORA_SRC_ELIMINATION_GAUSS_H

namespace velkora {

struct RightHandColumns;

// The solver's record of one unknown. Slot p describes the column that stands
// at position p of the system; the pivot step moves slots whole, with the
// columns.
struct UnknownSlot {
    int index;     // the unknown, in the caller's order of columns
    double value;  // its value, written by back substitution
};

// Solves the n x n system t x = column 0 of b in place, as Gauss describes:
// t's first n columns and b's column 0 are left as the eliminated system;
// columns of t from n on are neither read nor written. Returns solution, or
// null (solution untouched) when a pivot is not greater than the zero
// threshold. Runs in the caller's floating-point state: the entry points
// set it. Throws the allocation failure before anything is changed.
double* SolveInPlace(double** t, int n, double* const* b, double* solution);

// The same for the rhs.count right-hand sides rhs.columns[j][0 .. n-1], by
// one elimination of t: solution (n x rhs.count, row-major) receives in
// column j exactly the bits SolveInPlace gives for column j alone. t and the
// columns are left as the elimination makes them. Returns solution, or null
// (solution untouched) as SolveInPlace. The same floating-point state and
// allocation failure.
double* SolveManyInPlace(double** t, int n, const RightHandColumns& rhs, double* solution);

}  // namespace velkora

#endif  // VELKORA_SRC_ELIMINATION_GAUSS_H
