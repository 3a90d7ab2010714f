// Horner's scheme, highest power first: s = 0.0, then s = s * x + c[k] for
// k = 0 .. n. The first step multiplies too, so an infinite or NaN x gives NaN
// even for a constant.
#include "Velkora.h"
#include "matrix/fp_guard.h"

double Gorner(double* coefficients, double x, int n) {
    const velkora::FpGuard guard;
    double s = 0.0;
    for (long long k = 0; k <= n; ++k) {
        s = s * x + coefficients[k];
    }
    return s;
}
