// The accurate least-squares fit of a polynomial to weighted points, with the
// statistics that judge it; velkora_fit and velkora_fit_evaluate of the C
// interface (include/velkora_c.h, which documents them for callers) are
// these two functions.
//
// The fit is made in the centred and scaled variable t = (x - c) / h
// (centred_variable.h), on the weighted normal equations in t, and refined:
// each step solves the same normal equations for the sums T^T W e of the
// last coefficients' weighted residuals e, and is kept while the
// corrections shrink and the residual sum of squares does not go up by more
// than rounding can make it. The precise mode goes on with the residuals
// and their sums in double-double, to the least-squares solution of the
// points as given. The coefficients in powers of x come from those in t
// through the exact map of centred_variable.h, in double-double.
//
// Every result is one fixed sequence of +, -, x, / and square roots: the
// same bits on every build, whatever the caller's floating-point state.
// Memory does not grow with the number of points.
#ifndef VELKORA_SRC_POLYNOMIAL_ACCURATE_FIT_H
#define VELKORA_SRC_POLYNOMIAL_ACCURATE_FIT_H

namespace velkora {

struct FitSummary {
    double residualSumOfSquares;  // weighted
    double rSquared;              // NaN when the weighted ordinates have no spread
    double conditionNumber;
    double expectedDigits;
    double centre, scale;  // t = (x - centre) / scale
    int degreesOfFreedom;  // points of non-zero weight - (degree + 1)
    int refinements;
};

enum class FitOutcome { kFitted, kSingular, kInvalid };

// The highest degree fitted.
constexpr int kMostFitDegree = 100;

// Fits the n points (x[k], y[k]) with weights w[k] (null: all 1) at the
// degree. Arrays as velkora_fit takes them, each of n doubles, the outputs
// null where not wanted; they are written only when kFitted is returned.
// kInvalid: a degree outside 0 .. kMostFitDegree, fewer than degree + 1
// points, a value that is not finite. kSingular: fewer than degree + 1
// distinct abscissas of non-zero weight, or a pivot not above the zero
// threshold. Throws the allocation failure, with nothing written.
FitOutcome AccurateFit(int n, const double* x, const double* y, const double* w, int degree,
                       bool precise, double* coefficients, double* centredCoefficients,
                       double* covariance, FitSummary* summary);

// values[k] = the polynomial of the degree with the coefficients in powers
// of t (highest first) at t = (x[k] - centre) / scale, by Horner's scheme
// from 0.0 as Gorner takes it; values may be x.
void EvaluateCentred(int degree, const double* centredCoefficients, double centre, double scale,
                     int n, const double* x, double* values);

}  // namespace velkora

#endif  // VELKORA_SRC_POLYNOMIAL_ACCURATE_FIT_H
