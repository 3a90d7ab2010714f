// Rounding to the nearest int with halves toward zero: a fraction of |x|
// strictly above 0.5 rounds away from zero, anything else (0.5 included)
// toward it. Values beyond the int range saturate, NaN gives 0, so no
// conversion is ever undefined.
#include "polynomial/round.h"

#include <climits>
#include <cmath>
#include <cstddef>

#include "Velkora.h"
#include "matrix/fp_guard.h"

namespace {

// Round(x) in the standard floating-point state. Below 2^31 - 1 in
// magnitude the conversion toward zero gives the whole part t exactly and
// |x| - |t| is the fraction, exactly: the same result as the floor and
// ceiling below, without a call for each. The rest (NaN, the values that
// saturate and those next to INT_MIN) takes floor and ceiling.
int RoundOne(double x) {
    const double magnitude = std::fabs(x);
    if (magnitude < static_cast<double>(INT_MAX)) {
        // Without a branch on the fraction, which is as often above 0.5 as
        // not: one mispredicted branch costs more than the rest.
        const int t = static_cast<int>(x);
        const int away = magnitude - std::fabs(static_cast<double>(t)) > 0.5;
        const int sign = x > 0.0 ? 1 : -1;
        return t + away * sign;
    }
    const double fraction = magnitude - std::floor(magnitude);
    double whole;
    if (fraction > 0.5) {
        whole = x > 0.0 ? std::ceil(x) : std::floor(x);
    } else {
        whole = x > 0.0 ? std::floor(x) : std::ceil(x);
    }
    if (std::isnan(whole)) {
        return 0;
    }
    if (whole >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (whole <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(whole);
}

}  // namespace

int Round(double x) {
    const velkora::FpGuard guard;
    return RoundOne(x);
}

namespace velkora {

void RoundMany(const double* x, int n, int* result) {
    const FpGuard guard;
    // Ascending and one value at a time: a result array that begins at or
    // before x overwrites only values already read.
    for (std::size_t k = 0, count = n > 0 ? static_cast<std::size_t>(n) : 0; k < count; ++k) {
        result[k] = RoundOne(x[k]);
    }
}

}  // namespace velkora
