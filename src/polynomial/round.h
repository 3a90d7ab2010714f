// Rounding many values at once, for callers inside the library.
#ifndef VELKORA_SRC_POLYNOMIAL_ROUND_H
#define VELKORA_SRC_POLYNOMIAL_ROUND_H

namespace velkora {

// result[k] = Round(x[k]) for k < n, under one floating-point guard, the
// values side by side in the kernels' lanes. result and x are apart.
void RoundMany(const double* x, int n, int* result);

}  // namespace velkora

#endif  // VELKORA_SRC_POLYNOMIAL_ROUND_H
