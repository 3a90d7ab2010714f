// The transpose on bare row tables, for callers inside the library whose
// result rows are not a matrix's of its own (the C interface writes into
// the caller's array).
#ifndef VELKORA_SRC_MATRIX_TRANSPOSE_H
#define VELKORA_SRC_MATRIX_TRANSPOSE_H

namespace velkora {

// t[j][i] = a[i][j] for i < rows, j < cols, copied as bits, as Transp
// copies them: t has cols rows of rows doubles, none of them sharing an
// element with a's rows. Nothing is obtained; nothing fails.
void TransposeInto(const double* const* a, double* const* t, int rows, int cols);

}  // namespace velkora

#endif  // VELKORA_SRC_MATRIX_TRANSPOSE_H
