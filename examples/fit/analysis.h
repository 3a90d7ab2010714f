// The least-squares fit of a polynomial with the statistics that judge it:
// standard errors of the coefficients, residual standard deviation, degrees
// of freedom, R-squared, and the condition of the normal equations.
//
// By default the fit is the library's accurate fit, velkora_fit of the C
// module velkora_c: made in the centred and scaled variable t = (x - c) / h,
// refined on its own residuals, and converted to powers of x in
// double-double, with its covariance and the figures that judge it; the
// fitted values come from its form in t (velkora_fit_evaluate), which keeps
// its digits far from the origin. The raw fit is Mnkm on x exactly as a
// caller of the library gets it, with the statistics of those normal
// equations worked out here.
#ifndef VELKORA_EXAMPLES_FIT_ANALYSIS_H
#define VELKORA_EXAMPLES_FIT_ANALYSIS_H

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct Analysis {
    int degree = 0;
    bool centred = true;  // false for the raw fit
    // The variable t = (x - centre) / scale, when centred; scale is
    // 2^scaleExponent.
    double centre = 0;
    double scale = 1;
    int scaleExponent = 0;
    std::vector<double> centredCoefficients;  // in powers of t, highest first, when centred
    int refinements = 0;                      // steps of refinement kept
    std::vector<double> coefficients;  // in powers of x, highest first
    std::vector<double> fitted;        // the polynomial at each abscissa
    std::vector<double> residuals;     // measured - fitted
    size_t freedom = 0;                // points - (degree + 1)
    std::optional<double> residualSd;  // none without a degree of freedom
    std::optional<double> rSquared;    // none when all ordinates are equal
    // Highest power first; none where the covariance gave no usable
    // diagonal element or there is no degree of freedom.
    std::vector<std::optional<double>> standardErrors;
    // The 1-norm condition number of the normal matrix that was solved (in
    // t, or in x for the raw fit) with its rows and columns scaled to a unit
    // diagonal (infinite when it could not be inverted), and the significant
    // digits of the coefficients in powers of x to expect, from a bound on
    // their error.
    double condition = 0;
    int expectedDigits = 0;
    // The powers of x, highest first, whose coefficient is zero within its
    // error: no larger than what rounding can make of it (in the fit in t,
    // one rounding of every ordinate; in the raw fit, the elimination's
    // error bound). Odd powers of data that are symmetric about 0: they have
    // no digit of their own, and the raw fit leaves them out of
    // expectedDigits.
    std::vector<int> zeroWithinBound;
};

// Fits the points, in t with velkora_fit or (raw) in x with Velkora's Mnkm,
// and analyses the fit. On a fit that cannot be trusted at all returns
// nothing and sets error to a message that starts with source and says what
// the user can do.
std::optional<Analysis> Analyse(const std::vector<double>& x, const std::vector<double>& y,
                                int degree, bool raw, const std::string& source,
                                std::string& error);

// The fitted polynomial at each of x, from the form that was fitted.
std::vector<double> FittedAt(const Analysis& analysis, const std::vector<double>& x);

#endif  // VELKORA_EXAMPLES_FIT_ANALYSIS_H
