// The centred and scaled variable the fit works in, t = (x - c) / h, and the
// way back from a polynomial in t to powers of x.
//
// c is the middle of the abscissas rounded to a multiple of a power of two
// about a thousandth of their half-range, so that x - c is exact for every x
// whose last bit is at least that fine (a day of Unix times in minutes, a
// range of years); h is the power of two that brings the largest |x - c| to
// 1 or more but below 2, so the division by it is exact too. Far from the
// origin the table of powers of t stays as well conditioned as on [-1, 1],
// where the table of powers of x would square the abscissas' magnitude into
// the normal equations.
#ifndef VELKORA_EXAMPLES_FIT_VARIABLE_H
#define VELKORA_EXAMPLES_FIT_VARIABLE_H

#include <vector>

#include "double_double.h"

struct CentredVariable {
    double centre = 0;  // c
    int exponent = 0;   // h = 2^exponent

    double Scale() const;        // h
    double At(double x) const;   // t = (x - c) / h
};

// The variable for these abscissas (not empty, all finite).
CentredVariable CentreAndScale(const std::vector<double>& x);

// The matrix M that takes the coefficients of a polynomial in t to those of
// the same polynomial in powers of x, both highest power first: entry
// (k, j) belongs to x^q and t^p, q = degree - k and p = degree - j, and is
// binomial(p, q) (-c/h)^(p-q) / h^q (zero for q > p). Kept in double-double,
// from exact binomials and powers, with the factor 1 / h^q of each row
// apart, so that neither the entries nor the variances built from them
// underflow or overflow where the results do not.
struct Map {
    int degree = 0;
    int exponent = 0;  // h = 2^exponent
    std::vector<std::vector<DoubleDouble>> rows;  // entry (k, j) times h^q

    // Magnitude of entry (k, j).
    double Magnitude(int k, int j) const;
};
Map PowersOfXMap(const CentredVariable& variable, int degree);

// M b rounded to doubles: the coefficients in powers of x.
std::vector<double> Apply(const Map& map, const std::vector<double>& centred);

// The square root of row k of M times s times that row, transposed, for the
// symmetric s: the standard deviation of coefficient k in x from the
// covariance s in t. Negative when rounding made the variance so.
double Deviation(const Map& map, const std::vector<std::vector<double>>& covariance, int k);

#endif  // VELKORA_EXAMPLES_FIT_VARIABLE_H
