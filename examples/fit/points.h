// Reading measured points: one "x y" pair a line, '#' starts a comment, blank
// lines are skipped. Comment lines of the form "# B<k> <value> ..." and
// "# certified_residual_sd: <value>" (as in the NIST reference data sets)
// carry certified results, which are kept for comparison.
#ifndef VELKORA_EXAMPLES_FIT_POINTS_H
#define VELKORA_EXAMPLES_FIT_POINTS_H

#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct DataSet {
    std::vector<double> x;
    std::vector<double> y;
    std::map<int, double> certified;  // power of x -> certified coefficient
    std::optional<double> certifiedResidualSd;
};

// Reads in; on a malformed line returns nothing and sets error to a message
// that names the source and the line.
std::optional<DataSet> ReadPoints(std::istream& in, const std::string& source,
                                  std::string& error);

#endif  // VELKORA_EXAMPLES_FIT_POINTS_H
