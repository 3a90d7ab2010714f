// The solver behind Gauss, on a bare table, for callers inside the library
// whose rows are longer than the system (the fit's normal matrix).
#ifndef VELKORA_SRC_ELIMINATION_GAUSS_H
#define VELKORA_SRC_ELIMINATION_GAUSS_H

namespace velkora {

// Solves the n x n system t x = column 0 of b in place, as Gauss describes:
// t's first n columns and b's column 0 are left as the eliminated system;
// columns of t from n on are neither read nor written. Returns solution, or
// null (solution untouched) when a pivot is not greater than the zero
// threshold. Runs in the caller's floating-point state: the entry points
// set it. Throws the allocation failure before anything is changed.
double* SolveInPlace(double** t, int n, double* const* b, double* solution);

}  // namespace velkora

#endif  // VELKORA_SRC_ELIMINATION_GAUSS_H
