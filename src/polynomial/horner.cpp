// Horner's scheme, highest power first: s = 0.0, then s = s * x + c[k] for
// k = 0 .. n. The first step multiplies too, so an infinite or NaN x gives NaN
// even for a constant.
#include "polynomial/horner.h"

#include "Velkora.h"
#include "core/fp_guard.h"
#include "core/scratch.h"
#include "kernels/kernels.h"

double Gorner(double* coefficients, double x, int n) {
    const velkora::FpGuard guard;
    double s = 0.0;
    for (long long k = 0; k <= n; ++k) {
        s = s * x + coefficients[k];
    }
    return s;
}

namespace {

// body(c) under one guard, c a copy of the degree + 1 coefficients, so that
// the values written may overlap them.
template <class Body>
void OnCopy(const double* coefficients, int degree, Body body) {
    velkora::InStandardState([&] {
        velkora::Scratch<128> copy(static_cast<unsigned long long>(degree) + 1);
        double* c = copy.get();
        for (long long j = 0; j <= degree; ++j) c[j] = coefficients[j];
        body(c);
    });
}

}  // namespace

void velkora::GornerMany(const double* coefficients, int degree, const double* x, int n,
                         double* values) {
    OnCopy(coefficients, degree, [&](const double* c) { kernels::Best().horner(c, degree, x, n, values); });
}

void velkora::GornerMany(const double* coefficients, int degree, double centre, double scale,
                         const double* x, int n, double* values) {
    OnCopy(coefficients, degree, [&](const double* c) {
        kernels::Best().hornerCentred(c, degree, centre, scale, x, n, values);
    });
}
