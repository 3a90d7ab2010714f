// The least-squares fit of a polynomial with the statistics that judge it:
// standard errors of the coefficients, residual standard deviation, degrees
// of freedom, R-squared, and the condition of the normal equations.
//
// By default the fit is made in the centred and scaled variable
// t = (x - c) / h (variable.h) with Velkora's Mnkm, refined with Mnkm on its
// own residuals while their sum of squares goes down, and converted to
// powers of x for the report; the fitted values and residuals come from the
// form in t, which keeps its digits far from the origin. The raw fit is
// Mnkm on x exactly as a caller of the library gets it.
#ifndef VELKORA_EXAMPLES_FIT_ANALYSIS_H
#define VELKORA_EXAMPLES_FIT_ANALYSIS_H

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "variable.h"

struct Analysis {
    int degree = 0;
    bool centred = true;                    // false for the raw fit
    CentredVariable variable;               // t = (x - c) / h, when centred
    std::vector<double> centredCoefficients;  // in powers of t, highest first, when centred
    int refinements = 0;                    // steps of refinement kept
    std::vector<double> coefficients;  // in powers of x, highest first, as Mnkm gives them
    std::vector<double> fitted;        // the polynomial at each abscissa
    std::vector<double> residuals;     // measured - fitted
    size_t freedom = 0;                // points - (degree + 1)
    std::optional<double> residualSd;  // none without a degree of freedom
    std::optional<double> rSquared;    // none when all ordinates are equal
    // Highest power first; none where the inverse of the normal matrix gave
    // no usable diagonal element or there is no degree of freedom.
    std::vector<std::optional<double>> standardErrors;
    // The 1-norm condition number of the normal matrix that was solved (in
    // t, or in x for the raw fit) with its rows and columns scaled to a unit
    // diagonal (infinite when it could not be inverted), and the significant
    // digits of the coefficients in powers of x to expect: the least, over
    // the coefficients, of those that a bound on the solution's error
    // carried through the conversion leaves.
    double condition = 0;
    int expectedDigits = 0;
    // The powers of x, highest first, whose coefficient is no larger than
    // its error bound: zero to within rounding (odd powers of data that are
    // symmetric about 0). They have no digit of their own and are left out
    // of expectedDigits.
    std::vector<int> zeroWithinBound;
};

// Fits the points with Velkora's Mnkm, in t or (raw) in x, and analyses the
// fit. On a fit that cannot be trusted at all returns nothing and sets error
// to a message that starts with source and says what the user can do.
std::optional<Analysis> Analyse(const std::vector<double>& x, const std::vector<double>& y,
                                int degree, bool raw, const std::string& source,
                                std::string& error);

// The fitted polynomial at x, from the form that was fitted.
double FittedAt(const Analysis& analysis, double x);

#endif  // VELKORA_EXAMPLES_FIT_ANALYSIS_H
