// Rounding to the nearest int with halves toward zero: a fraction of |x|
// strictly above 0.5 rounds away from zero, anything else (0.5 included)
// toward it. Values beyond the int range saturate, NaN gives 0, so no
// conversion is ever undefined.
#include <climits>
#include <cmath>

#include "Velkora.h"
#include "matrix/fp_guard.h"

int Round(double x) {
    const velkora::FpGuard guard;
    const double magnitude = std::fabs(x);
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
