// The centred and scaled variable the accurate fit works in, t = (x - c) / h,
// and the way back from a polynomial in t to powers of x.
//
// c is the middle of the abscissas rounded to a multiple of a power of two
// about a thousandth of their half-range, so that x - c is exact for every x
// whose last bit is at least that fine (a day of Unix times in minutes, a
// range of years); h is the power of two that brings the largest |x - c| to
// 1 or more but below 2, so the division by it is exact too. Far from the
// origin the table of powers of t stays as well conditioned as on [-1, 1],
// where the table of powers of x would square the abscissas' magnitude into
// the normal equations.
#ifndef VELKORA_SRC_POLYNOMIAL_CENTRED_VARIABLE_H
#define VELKORA_SRC_POLYNOMIAL_CENTRED_VARIABLE_H

#include "polynomial/double_double.h"

namespace velkora {

struct CentredVariable {
    double centre = 0;  // c
    int exponent = 0;   // h = 2^exponent
};

// The variable for abscissas from low to high (finite, low <= high); with
// all abscissas equal, c is that abscissa and h = 1.
CentredVariable CentreAndScale(double low, double high);

// The matrix M that takes the coefficients of a polynomial in t to those of
// the same polynomial in powers of x, both highest power first: entry
// (k, j) belongs to x^q and t^p, q = degree - k and p = degree - j, and is
// binomial(p, q) (-c/h)^(p-q) / h^q (zero for q > p). Written to map,
// (degree + 1)^2 entries row-major, in double-double from exact binomials
// and powers, each row times h^q: the factor 1 / h^q of row k is left to the
// caller (2^(-q exponent)), so that neither the entries nor the variances
// built from them underflow or overflow where the results do not. work:
// 2 (degree + 1) entries.
void PowersOfXMap(const CentredVariable& variable, int degree, DoubleDouble* map,
                  DoubleDouble* work);

}  // namespace velkora

#endif  // VELKORA_SRC_POLYNOMIAL_CENTRED_VARIABLE_H
