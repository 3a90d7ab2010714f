// Reading measured points: one "x y" pair a line, '#' starts a comment, blank
// lines are skipped; or the two columns that --columns names of a wider
// table. The fields, their separator, a decimal comma and a header row of
// column names are read as common/table.h says.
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

#include "table.h"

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
    // The columns read, from 1, and their names in the header ("" without).
    size_t xColumn = 1, yColumn = 2;
    std::string xName, yName;
    bool header = false;  // the file has a header row
};

// The two columns to fit, as --columns X,Y gives them: each a number from 1
// or a name of the header.
struct ColumnChoice {
    std::string x, y;
};

// Reads in; on a malformed line returns nothing and sets error to a message
// that names the source, the line, the field and what was expected.
std::optional<DataSet> ReadPoints(std::istream& in, const std::string& source,
                                  const InputFormat& format,
                                  const std::optional<ColumnChoice>& columns, std::string& error);

#endif  // VELKORA_EXAMPLES_FIT_POINTS_H
