// The element-wise sum, difference and product by a scalar on bare row
// tables, for callers inside the library whose result rows are not a
// matrix's of its own (the C interface writes into the caller's array).
#ifndef VELKORA_SRC_MATRIX_ELEMENTWISE_H
#define VELKORA_SRC_MATRIX_ELEMENTWISE_H

namespace velkora {

// c[i][j] = a[i][j] + b[i][j], a[i][j] - b[i][j], s * a[i][j] for i < rows,
// j < cols, as operator+, operator- and operator* by a scalar compute them,
// in the standard floating-point state. Row i of c may be row i of a or of
// b itself (each element is read before it is written), and shares no
// element with their other rows. Nothing is obtained; nothing fails.
void AddInto(const double* const* a, const double* const* b, double* const* c, int rows, int cols);
void SubtractInto(const double* const* a, const double* const* b, double* const* c, int rows,
                  int cols);
void ScaleInto(const double* const* a, double s, double* const* c, int rows, int cols);

}  // namespace velkora

#endif  // VELKORA_SRC_MATRIX_ELEMENTWISE_H
