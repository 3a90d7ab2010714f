// The library's inner loops, in SIMD form. Each lane of a vector does exactly
// the scalar operation the loop describes (a separate multiply, then a
// separate add or subtract, never fused), and every element's terms are still
// added in ascending order, so the SSE2 and AVX2 forms and the plain loops
// give the same bits. Only which elements are computed side by side differs.
#ifndef VELKORA_SRC_MATRIX_KERNELS_H
#define VELKORA_SRC_MATRIX_KERNELS_H

namespace velkora {
namespace kernels {

// c[i][j] = sum over k ascending from 0.0 of a[i][k] * b[k][j], for i < rows,
// j < cols, k < inner. c's rows are distinct from a's and b's.
using ProductFn = void (*)(const double* const* a, const double* const* b, double* const* c,
                           int rows, int inner, int cols);

// row[l] = row[l] - factor * pivot[l] for from <= l < to; row and pivot are
// distinct rows.
using SubtractFn = void (*)(double* row, const double* pivot, double factor, int from, int to);

// row[l] = (row[l] - f1 * first[l]) - f2 * second[l] for from <= l < to: two
// row updates in their order, each rounded as on its own, in one pass.
using SubtractTwoFn = void (*)(double* row, const double* first, double f1, const double* second,
                               double f2, int from, int to);

struct Set {
    ProductFn product;
    // c[i][j] = c[i][j] + the sum over k of a[k][i] * b[k][j]: the left
    // factor given transposed (inner rows of at least `rows` values), and each
    // element's sum going on with the terms k = 0 .. inner-1 in order, as if
    // they followed the earlier ones.
    ProductFn accumulateTransposed;
    SubtractFn subtract;
    SubtractTwoFn subtractTwo;
};

// The widest form this processor runs: AVX2 where it has it, else SSE2 (or
// plain loops off x86).
const Set& Best();

// Each form by name, for tests that compare them; avx2 is null where the
// processor lacks it.
const Set& Baseline();
const Set* Avx2();

}  // namespace kernels
}  // namespace velkora

#endif  // VELKORA_SRC_MATRIX_KERNELS_H
