// The matrix product on bare row tables, for callers inside the library
// whose result rows are not a matrix's of its own (the C interface writes
// into the caller's array).
#ifndef VELKORA_SRC_MATRIX_PRODUCT_H
#define VELKORA_SRC_MATRIX_PRODUCT_H

namespace velkora {

// c[i][j] = the sum over k ascending from 0.0 of a[i][k] * b[k][j], for
// i < rows, j < cols, k < inner, as operator* computes it, in the standard
// floating-point state. c's rows are distinct from a's and b's. Throws the
// allocation failure (the packing area), with nothing written.
void MultiplyInto(const double* const* a, const double* const* b, double* const* c, int rows,
                  int inner, int cols);

}  // namespace velkora

#endif  // VELKORA_SRC_MATRIX_PRODUCT_H
