// An SVG plot of measured points and a fitted polynomial, with ticked axes
// and the polynomial in the title.
#ifndef VELKORA_EXAMPLES_FIT_PLOT_H
#define VELKORA_EXAMPLES_FIT_PLOT_H

#include <ostream>
#include <string>
#include <vector>

// coefficients: highest power first, degree = coefficients.size() - 1.
void WritePlot(std::ostream& out, const std::vector<double>& x, const std::vector<double>& y,
               std::vector<double> coefficients, const std::string& title);

// "y = a x^2 + b x + c" with the coefficients to 6 significant digits.
std::string PolynomialText(const std::vector<double>& coefficients);

#endif  // VELKORA_EXAMPLES_FIT_PLOT_H
