// An SVG plot of a fit: the measured points and the fitted polynomial above,
// the residuals against x below, ticked and labelled axes, the polynomial in
// the title wrapped to the picture's width, and a legend that says how many
// points are shown. Large data sets are drawn as the pixel cells they
// occupy, so the picture stays small whatever the number of points.
#ifndef VELKORA_EXAMPLES_FIT_PLOT_H
#define VELKORA_EXAMPLES_FIT_PLOT_H

#include <cstddef>
#include <string>
#include <vector>

#include "analysis.h"

// Above this many points they are drawn as occupied cells, not one mark each.
constexpr size_t kPointMarkLimit = 5000;

// The whole SVG document; note, when not empty, is shown in red under the
// title (a warning about the fit). The axes are named xName and yName, the
// header's names of the columns, or "x" and "y" where they are "".
std::string PlotSvg(const std::vector<double>& x, const std::vector<double>& y,
                    const Analysis& analysis, const std::string& title,
                    const std::string& note, const std::string& xName = "",
                    const std::string& yName = "");

// The terms of "y = a x^2 + b x + c" with the coefficients to digits
// significant digits, wrapped into lines of at most width characters (a
// longer term gets a line of its own).
std::vector<std::string> PolynomialLines(const std::vector<double>& coefficients, int digits,
                                         size_t width);

#endif  // VELKORA_EXAMPLES_FIT_PLOT_H
