// Horner's scheme over many points, for callers inside the library.
#ifndef VELKORA_SRC_POLYNOMIAL_HORNER_H
#define VELKORA_SRC_POLYNOMIAL_HORNER_H

namespace velkora {

// values[k] = Gorner(coefficients, x[k], degree) for k < n, the same bits,
// the points side by side in the kernels' lanes, all under one
// floating-point guard. values may be x, and may overlap the coefficients
// (copied first). Throws the allocation failure, with nothing written.
void GornerMany(const double* coefficients, int degree, const double* x, int n, double* values);

// The same at t = (x[k] - centre) / scale: the accurate fit's polynomial in
// its centred variable.
void GornerMany(const double* coefficients, int degree, double centre, double scale,
                const double* x, int n, double* values);

}  // namespace velkora

#endif  // VELKORA_SRC_POLYNOMIAL_HORNER_H
