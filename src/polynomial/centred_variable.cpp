#include "polynomial/centred_variable.h"

#include "polynomial/binary.h"

namespace velkora {

namespace {

// Below this fraction of the half-range the centre is rounded off: its
// digits finer than that would only make x - c inexact.
constexpr int kCentreGrain = 10;  // 2^-10 of the half-range

}  // namespace

CentredVariable CentreAndScale(double low, double high) {
    // The middle and the half-width from the halves of the ends: finite for
    // ends anywhere in the range of doubles, where low + high overflows.
    const double middle = low / 2 + high / 2;
    const double half = high / 2 - low / 2;
    CentredVariable v;
    if (half > 0) {
        const int grain = binary::Exponent(half) + 1 - kCentreGrain;
        v.centre = binary::Scale(binary::Nearest(binary::Scale(middle, -grain)), grain);
    } else {
        v.centre = middle;
    }
    // The least power of two above max |x - c| / 2 (1 when all are c), so
    // that the largest |t| is from 1 to 2: the powers of t of a high degree
    // then keep the normal equations' pivots clear of the solver's absolute
    // threshold, where |t| <= 1 would shrink them with t^(2 degree).
    const double lowSide = binary::Abs(low / 2 - v.centre / 2);
    const double highSide = binary::Abs(high / 2 - v.centre / 2);
    const double largest = lowSide > highSide ? lowSide : highSide;
    if (largest > 0) v.exponent = binary::Exponent(largest) + 1;
    return v;
}

void PowersOfXMap(const CentredVariable& variable, int degree, DoubleDouble* map,
                  DoubleDouble* work) {
    const int size = degree + 1;
    // The powers of -c/h, exact as the quotient is; binomials by Pascal's
    // rule, one row at a time, exact in double-double far beyond
    // binomial(100, 50).
    DoubleDouble* power = work;
    DoubleDouble* binomial = work + size;
    const double shift = -binary::Scale(variable.centre, -variable.exponent);
    power[0] = 1.0;
    for (int i = 1; i < size; ++i) power[i] = power[i - 1] * shift;
    for (int k = 0; k < size; ++k) {
        for (int j = k + 1; j < size; ++j) map[k * size + j] = DoubleDouble();
    }
    // (x - c)^p / h^p = sum over q of binomial(p, q) (-c/h)^(p-q) x^q / h^q:
    // row p of the triangle gives column j = degree - p.
    for (int p = 0; p < size; ++p) {
        binomial[p] = 1.0;
        for (int q = p - 1; q >= 1; --q) binomial[q] = binomial[q - 1] + binomial[q];
        binomial[0] = 1.0;
        const int j = degree - p;
        for (int q = 0; q <= p; ++q) map[(degree - q) * size + j] = binomial[q] * power[p - q];
    }
}

}  // namespace velkora
