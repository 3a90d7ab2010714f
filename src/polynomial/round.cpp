// Rounding to the nearest int with halves toward zero (the rule itself is
// kernels/rounding.h): one value, and many through the kernels.
#include "polynomial/round.h"

#include "Velkora.h"
#include "core/fp_guard.h"
#include "kernels/kernels.h"
#include "kernels/rounding.h"

int Round(double x) {
    const velkora::FpGuard guard;
    return velkora::kernels::RoundHalfTowardZero(x);
}

namespace velkora {

void RoundMany(const double* x, int n, int* result) {
    const FpGuard guard;
    kernels::Best().round(x, n, result);
}

}  // namespace velkora
