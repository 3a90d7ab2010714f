// Reading measured points: one "x y" pair a line, '#' starts a comment, blank
// lines are skipped.
//
// A file in the format of the bundled NIST reference data sets also carries
// certified results in the comments that precede its first point:
//   # dataset: Pontius
//   # degree: 2
//   # B<k> <estimate> <standard deviation of the estimate>   for k = 0 .. degree
//   # certified_residual_sd: <value>
//   # certified_r_squared: <value>
// They are kept only when all of them are there; comments elsewhere, and a
// lone "# B2 5" in a user's file, are just comments.
#ifndef VELKORA_EXAMPLES_FIT_POINTS_H
#define VELKORA_EXAMPLES_FIT_POINTS_H

#include <istream>
#include <optional>
#include <string>
#include <vector>

struct Certified {
    std::string dataset;
    int degree = 0;
    std::vector<double> estimates;       // by power of x: estimates[k] belongs to x^k
    std::vector<double> standardErrors;  // likewise
    double residualSd = 0;
    double rSquared = 0;
};

struct DataSet {
    std::vector<double> x;
    std::vector<double> y;
    std::optional<Certified> certified;
};

// Reads in; on a malformed line returns nothing and sets error to a message
// that names the source and the line.
std::optional<DataSet> ReadPoints(std::istream& in, const std::string& source,
                                  std::string& error);

#endif  // VELKORA_EXAMPLES_FIT_POINTS_H
