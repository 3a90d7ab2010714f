// The fit against the certified values of a NIST reference data set: the
// significant digits in which each result agrees with its certified value.
#ifndef VELKORA_EXAMPLES_FIT_CERTIFIED_H
#define VELKORA_EXAMPLES_FIT_CERTIFIED_H

#include <vector>

#include "analysis.h"
#include "points.h"

// The significant digits the reference printing of a certified value can
// confirm: 15.
constexpr int kMostAgreeingDigits = 15;

// Significant digits in which value agrees with reference, 0 to
// kMostAgreeingDigits; against a reference of zero, the decimal places of
// value that are zero.
int AgreeingDigits(double value, double reference);

// The certified values, when the file is a NIST data set fitted at its own
// degree; else null.
const Certified* CertifiedFor(const DataSet& set, const Analysis& analysis);

// The digits that agree for each result of the fit; a result the fit could
// not give (a standard error without a degree of freedom) agrees in none.
struct Agreement {
    std::vector<int> estimates;       // highest power first, as the coefficients
    std::vector<int> standardErrors;  // likewise
    int residualSd = 0;
    int rSquared = 0;
};
Agreement CompareWithCertified(const Certified& certified, const Analysis& analysis);

#endif  // VELKORA_EXAMPLES_FIT_CERTIFIED_H
