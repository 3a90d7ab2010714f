// Rounding one double to the nearest int with halves toward zero, the rule
// of Round, for Round itself and for the values the kernels' vectors leave.
#ifndef VELKORA_SRC_KERNELS_ROUNDING_H
#define VELKORA_SRC_KERNELS_ROUNDING_H

#include <climits>
#include <cmath>

namespace velkora {
namespace kernels {

// The largest magnitude below which the conversion toward zero is exact and
// the rounded result cannot leave the int range: 2^31 - 1.
constexpr double kRoundedExactly = static_cast<double>(INT_MAX);

// A fraction of |x| strictly above 0.5 rounds away from zero, anything else
// (0.5 included) toward it; beyond the int range the result saturates, NaN
// gives 0, so no conversion is ever undefined. Exact arithmetic only: the
// same result in every rounding mode.
//
// Below 2^31 - 1 in magnitude the conversion toward zero gives the whole
// part t exactly and |x| - |t| is the fraction, exactly: the result of the
// floor and ceiling below, with no branch on the fraction (which is as often
// above 0.5 as not: a mispredicted branch costs more than the rest). The
// other values (NaN, those that saturate and those next to INT_MIN) take
// floor and ceiling.
inline int RoundHalfTowardZero(double x) {
    const double magnitude = std::fabs(x);
    if (magnitude < kRoundedExactly) {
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

}  // namespace kernels
}  // namespace velkora

#endif  // VELKORA_SRC_KERNELS_ROUNDING_H
