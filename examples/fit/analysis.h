// The least-squares fit of a polynomial with the statistics that judge it:
// standard errors of the coefficients, residual standard deviation, degrees
// of freedom, R-squared, and the condition of the normal equations.
#ifndef VELKORA_EXAMPLES_FIT_ANALYSIS_H
#define VELKORA_EXAMPLES_FIT_ANALYSIS_H

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct Analysis {
    int degree = 0;
    std::vector<double> coefficients;  // highest power first, as Mnkm gives them
    std::vector<double> fitted;        // the polynomial at each abscissa
    std::vector<double> residuals;     // measured - fitted
    size_t freedom = 0;                // points - (degree + 1)
    std::optional<double> residualSd;  // none without a degree of freedom
    std::optional<double> rSquared;    // none when all ordinates are equal
    // Highest power first; none where the inverse of the normal matrix gave
    // no usable diagonal element or there is no degree of freedom.
    std::vector<std::optional<double>> standardErrors;
    // The 1-norm condition number of the normal matrix with its rows and
    // columns scaled to a unit diagonal (infinite when it could not be
    // inverted), and the significant digits it leaves in double precision.
    double condition = 0;
    int expectedDigits = 0;
};

// Fits the points with Velkora's Mnkm and analyses the fit. On a fit that
// cannot be trusted at all returns nothing and sets error to a message that
// starts with source and says what the user can do.
std::optional<Analysis> Analyse(const std::vector<double>& x, const std::vector<double>& y,
                                int degree, const std::string& source, std::string& error);

// Significant digits in which value agrees with reference (0 to 15, the
// digits a reference printed to 15 places can confirm); against a reference
// of zero, the decimal places of value that are zero.
int AgreeingDigits(double value, double reference);

#endif  // VELKORA_EXAMPLES_FIT_ANALYSIS_H
