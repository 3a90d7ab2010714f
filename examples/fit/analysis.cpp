#include "analysis.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>

#include "Velkora.h"
#include "interval.h"
#include "velkora_c.h"

namespace {

// Points whose powers are tabled at once while the raw fit's normal
// equations are summed, so that memory does not grow with the number of
// points.
constexpr int kChunk = 4096;

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

using Square = std::vector<std::vector<double>>;

std::string Short(double v, int digits = 6) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, v);
    return buffer;
}

// What is fitted: the points (finite, at least degree + 1 of them), the
// degree, and whether in x itself.
struct Problem {
    const std::vector<double>& x;
    const std::vector<double>& y;
    int degree;
    bool raw;
};

std::string FitName(int degree) { return "the fit of degree " + std::to_string(degree); }

// A status of velkora_c's that is not VELKORA_OK, and that the caller does
// not tell apart, as the failure it is: an allocation failure is the
// program's too; an invalid argument would be a fault of the program's own
// checks.
void Raise(int status) {
    if (status == VELKORA_NO_MEMORY) throw std::bad_alloc();
    throw "velkora_c refused the program's arguments as invalid";
}

// t = (x - centre) / scale, the variable of velkora_fit.
struct Variable {
    double centre = 0;
    double scale = 1;
};

// "t = (x - 2010) / 8".
std::string VariableText(const Variable& v) {
    return "t = (x - " + Short(v.centre, 10) + ") / " + Short(v.scale, 10);
}

// The variable velkora_fit works in for these points. Its centre and scale
// come from the abscissas alone, so the fit of degree 0, which no points
// make singular, tells them where the fit of the degree asked for failed.
Variable VariableOf(const Problem& p) {
    double constant = 0;
    velkora_fit_summary s;
    const int status = velkora_fit(static_cast<int>(p.x.size()), p.x.data(), p.y.data(), nullptr,
                                   0, VELKORA_FIT_CENTRED, &constant, nullptr, nullptr, &s);
    if (status != VELKORA_OK) Raise(status);
    return {s.centre, s.scale};
}

// Abscissas about [-1, 1] already: a middle within this fraction of the
// half-width from 0, and a half-width from kUnitHalfWidthLeast to
// kUnitHalfWidthMost. A change of variable would do nothing for them, and
// only a lower degree helps (the powers x^k of a high degree are nearly
// dependent there too).
constexpr double kUnitMiddleOffset = 0.05;
constexpr double kUnitHalfWidthLeast = 0.5;
constexpr double kUnitHalfWidthMost = 2;

bool NearUnitInterval(const std::vector<double>& x) {
    const auto [low, high] = std::minmax_element(x.begin(), x.end());
    const double middle = Middle(*low, *high);
    const double half = HalfWidth(*low, *high);
    return std::fabs(middle) <= kUnitMiddleOffset * half && half >= kUnitHalfWidthLeast &&
           half <= kUnitHalfWidthMost;
}

// What helps a fit that failed: in t, or in x already about [-1, 1], only a
// lower degree; a raw fit elsewhere, the change of variable.
std::string Advice(const Problem& p) {
    if (!p.raw) {
        return "the program already fits in the centred and scaled variable " +
               VariableText(VariableOf(p)) + ", so only a lower degree helps";
    }
    if (NearUnitInterval(p.x)) {
        return "the abscissas already lie about [-1, 1], so only a lower degree helps";
    }
    return "they are too far from order one for this degree; leave out --raw, and the program "
           "fits in the centred and scaled variable " + VariableText(VariableOf(p)) +
           ", or lower the degree";
}

std::string SingularAtThreshold(const Problem& p, size_t distinct) {
    return "the normal equations of degree " + std::to_string(p.degree) +
           " are singular at the 1e-10 pivot threshold, although there are " +
           std::to_string(distinct) + " distinct abscissas: " + Advice(p);
}

size_t DistinctCount(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return static_cast<size_t>(std::unique(values.begin(), values.end()) - values.begin());
}

double LargestMagnitude(const std::vector<double>& values) {
    double largest = 0;
    for (double v : values) largest = std::max(largest, std::fabs(v));
    return largest;
}

bool AllFinite(const std::vector<double>& values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Sum of squares of values, as (sum of squares of values / 2^e) with 2^e
// about the largest magnitude: scaling by a power of two is exact, so the
// result has the bits of the plain sum wherever that does not overflow.
struct ScaledSquares {
    int exponent = 0;  // the sum of squares is sum * 4^exponent
    double sum = 0;
};

ScaledSquares SumOfSquares(const std::vector<double>& values, double shift = 0) {
    ScaledSquares s;
    const double largest = std::max(LargestMagnitude(values), std::fabs(shift));
    if (largest > 0) std::frexp(largest, &s.exponent);
    for (double v : values) {
        const double scaled = std::ldexp(v, -s.exponent) - std::ldexp(shift, -s.exponent);
        s.sum += scaled * scaled;
    }
    return s;
}

// Validation, before anything is solved. Fewer distinct abscissas than
// degree + 1 make the normal equations singular in any arithmetic: the
// message, or "" when there are enough.
std::string TooFewAbscissas(size_t distinct, int degree) {
    if (distinct >= static_cast<size_t>(degree) + 1) return "";
    return "the normal equations of degree " + std::to_string(degree) + " are singular: " +
           std::to_string(distinct) + " distinct abscissa" + (distinct == 1 ? "" : "s") +
           ", and a polynomial of degree " + std::to_string(degree) + " needs at least " +
           std::to_string(degree + 1);
}

// The fitted values at the abscissas, and the residuals measured - fitted.
// False, with error set, where they leave the range of doubles.
bool FittedAndResiduals(const Problem& p, Analysis& a, std::string& error) {
    a.fitted = FittedAt(a, p.x);
    const size_t n = p.x.size();
    a.residuals.resize(n);
    for (size_t k = 0; k < n; ++k) {
        a.residuals[k] = p.y[k] - a.fitted[k];
        if (!std::isfinite(a.residuals[k]) || !std::isfinite(a.fitted[k])) {
            error = FitName(p.degree) + " overflows at x = " + Short(p.x[k]) +
                    ": the fitted value or the residual leaves the range of doubles; "
                    "rescale the data or lower the degree";
            return false;
        }
    }
    return true;
}

// ---- The fit in t: velkora_fit.

// The diagonal of velkora_fit's unscaled covariance in powers of x, entry k
// as value[k] * 4^shift[k]. Entry (k, k), of x^q, is its value in t times
// h^-2q: beyond the range of doubles for abscissas far from order one (at
// 1e200, h^-2 is about 1e-400), where the standard error itself is not. The
// points with abscissas x / h have the same variable t, so the same fit in
// t, and their covariance is the same times h^2q, about order one: the
// entries that are no normal double are taken from it.
struct Variances {
    std::vector<double> value;
    std::vector<int> shift;
};

bool OutOfRange(double v) {
    const int kind = std::fpclassify(v);
    return kind == FP_ZERO || kind == FP_SUBNORMAL || kind == FP_INFINITE;
}

Variances Diagonal(const Problem& p, const Analysis& a, const std::vector<double>& covariance) {
    const int size = p.degree + 1;
    Variances v;
    v.shift.assign(size, 0);
    for (int k = 0; k < size; ++k) v.value.push_back(covariance[static_cast<size_t>(k) * size + k]);
    if (a.scaleExponent == 0 || std::none_of(v.value.begin(), v.value.end(), OutOfRange)) return v;
    std::vector<double> x = p.x;
    for (double& value : x) value = std::ldexp(value, -a.scaleExponent);
    std::vector<double> coefficients(size), rescaled(static_cast<size_t>(size) * size);
    const int status = velkora_fit(static_cast<int>(x.size()), x.data(), p.y.data(), nullptr,
                                   p.degree, VELKORA_FIT_CENTRED, coefficients.data(), nullptr,
                                   rescaled.data(), nullptr);
    if (status == VELKORA_NO_MEMORY) Raise(status);
    if (status != VELKORA_OK) return v;  // as they are
    for (int k = 0; k < size; ++k) {
        if (!OutOfRange(v.value[k])) continue;
        v.value[k] = rescaled[static_cast<size_t>(k) * size + k];
        v.shift[k] = -(p.degree - k) * a.scaleExponent;
    }
    return v;
}

// The standard errors, sqrt(cov_kk rss / dof), and the coefficients that
// are zero within their errors.
//
// A coefficient is zero within its error when its magnitude is no larger
// than what one rounding of every ordinate could make of it: eps |y|
// sqrt(cov_kk), |y| the 2-norm of the ordinates, the most that a change of
// eps |y| in them moves c_k (row k of the least-squares solution's operator
// has the 2-norm sqrt(cov_kk)). Such a coefficient has no digit of its own:
// the odd powers of data symmetric about 0, which rounding alone gives.
// (Not the standard error: a coefficient that the noise of the data hides,
// as in NIST's Wampler 4 and 5, is still computed to many digits.) A
// coefficient that is exactly zero is left out.
void Uncertainty(const Problem& p, const std::vector<double>& covariance, double rss,
                 Analysis& a) {
    const int size = p.degree + 1;
    const Variances v = Diagonal(p, a, covariance);
    const ScaledSquares ordinates = SumOfSquares(p.y);
    const double freedom = static_cast<double>(a.freedom);
    a.standardErrors.assign(size, std::nullopt);
    for (int k = 0; k < size; ++k) {
        const double variance = v.value[k];
        if (a.residualSd && variance >= 0) {
            const double product = variance * rss / freedom;
            // Where the product leaves the range of doubles (rss is
            // infinite, or the variance at a scale of its own), the same
            // from the residual standard deviation.
            const double error = std::isfinite(product) && (product >= DBL_MIN || product == 0)
                                     ? std::sqrt(product)
                                     : std::sqrt(variance) * *a.residualSd;
            a.standardErrors[k] = std::ldexp(error, v.shift[k]);
        }
        // Compared at the scale 2^(the ordinates' exponent + the variance's
        // shift), where neither |y| nor the variance leaves the range.
        const double c = std::fabs(a.coefficients[k]);
        if (c != 0 && std::ldexp(c, -(ordinates.exponent + v.shift[k])) <=
                          kEpsilon * std::sqrt(ordinates.sum) * std::sqrt(variance)) {
            a.zeroWithinBound.push_back(p.degree - k);
        }
    }
}

// The fit in t, by velkora_fit, and its statistics. False, with error set,
// where it cannot be made or leaves the range of doubles.
bool FitInT(const Problem& p, size_t distinct, Analysis& a, std::string& error) {
    const int size = p.degree + 1;
    a.coefficients.assign(size, 0.0);
    a.centredCoefficients.assign(size, 0.0);
    std::vector<double> covariance(static_cast<size_t>(size) * size);
    velkora_fit_summary s;
    const int status = velkora_fit(static_cast<int>(p.x.size()), p.x.data(), p.y.data(), nullptr,
                                   p.degree, VELKORA_FIT_CENTRED, a.coefficients.data(),
                                   a.centredCoefficients.data(), covariance.data(), &s);
    if (status == VELKORA_SINGULAR) {
        error = SingularAtThreshold(p, distinct);
        return false;
    }
    if (status != VELKORA_OK) Raise(status);
    a.centre = s.centre;
    a.scale = s.scale;
    std::frexp(s.scale, &a.scaleExponent);  // scale = 2^(e - 1) exactly
    --a.scaleExponent;
    a.refinements = s.refinements;
    if (!AllFinite(a.centredCoefficients)) {
        error = FitName(p.degree) + " in " + VariableText({a.centre, a.scale}) +
                " has coefficients beyond the range of doubles; rescale the ordinates or lower "
                "the degree";
        return false;
    }
    if (!AllFinite(a.coefficients)) {
        error = FitName(p.degree) + " in " + VariableText({a.centre, a.scale}) +
                " has coefficients in powers of x beyond the range of doubles; lower the "
                "degree";
        return false;
    }
    if (!FittedAndResiduals(p, a, error)) return false;

    a.freedom = static_cast<size_t>(s.degrees_of_freedom);
    const double rss = s.residual_sum_of_squares;
    if (a.freedom > 0) {
        const double freedom = static_cast<double>(a.freedom);
        if (std::isfinite(rss)) {
            a.residualSd = std::sqrt(rss / freedom);
        } else {
            // Residuals near the top of the range of doubles, whose sum of
            // squares overflows: summed at a power-of-two scale.
            const ScaledSquares r = SumOfSquares(a.residuals);
            a.residualSd = std::ldexp(std::sqrt(r.sum / freedom), r.exponent);
        }
    }
    if (!std::isnan(s.r_squared)) a.rSquared = s.r_squared;
    a.condition = s.condition_number;
    a.expectedDigits = static_cast<int>(s.expected_digits);
    Uncertainty(p, covariance, rss, a);
    return true;
}

// ---- The raw fit: Mnkm on x, and the statistics of its normal equations.

// P^T P and P^T y, P the table of descending powers, with the library's own
// table of powers, transpose and products, one chunk of points at a time.
// Up to kChunk points these are the bits of the sums Mnkm solves; beyond,
// the chunks' sums are added, which may differ from them in the last bits:
// enough for standard errors and a condition number, and for telling that
// the sums overflow.
void NormalEquations(const std::vector<double>& x, const std::vector<double>& y, int degree,
                     Square& normal, std::vector<double>& rhs) {
    const int size = degree + 1;
    const size_t n = x.size();
    normal.assign(size, std::vector<double>(size, 0.0));
    rhs.assign(size, 0.0);
    for (size_t k0 = 0; k0 < n; k0 += kChunk) {
        const int count = static_cast<int>(std::min<size_t>(kChunk, n - k0));
        std::vector<double> xs(x.begin() + k0, x.begin() + k0 + count);
        std::vector<double> ys(y.begin() + k0, y.begin() + k0 + count);
        CMatrix table(size, count, true);
        table.Form(xs.data());
        CMatrix transposed;
        transposed = table.Transp();
        CMatrix product;
        product = transposed * table;
        CMatrix moments;
        moments = transposed * static_cast<const double*>(ys.data());
        for (int i = 0; i < size; ++i) {
            for (int j = 0; j < size; ++j) normal[i][j] += product.Get(j, i);
            rhs[i] += moments.Get(0, i);
        }
    }
}

// The inverse of the normal matrix, column by column: one solve by the
// library's Gauss per unit vector, each on a fresh copy since Gauss works in
// place. Nothing when a solve meets an unusable pivot or overflows.
std::optional<Square> Inverse(const Square& normal) {
    const int size = static_cast<int>(normal.size());
    CMatrix kept(size, size, true);
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j) kept.Init(j, i, normal[i][j]);
    Square inverse(size, std::vector<double>(size));
    std::vector<double> column(size);
    for (int c = 0; c < size; ++c) {
        CMatrix work;
        work = kept;  // an owning copy
        CMatrix unit(1, size, true);
        for (int i = 0; i < size; ++i) unit.Init(0, i, i == c ? 1.0 : 0.0);
        if (work.Gauss(unit, column.data()) == nullptr || !AllFinite(column)) return std::nullopt;
        for (int i = 0; i < size; ++i) inverse[i][c] = column[i];
    }
    return inverse;
}

// The 1-norm condition number of D N D, D the diagonal that gives it a unit
// diagonal: the condition that matters for elimination, which is blind to
// how the unknowns are scaled. Its inverse is D^-1 N^-1 D^-1.
double ScaledCondition(const Square& normal, const Square& inverse) {
    const size_t size = normal.size();
    std::vector<double> root(size);
    for (size_t i = 0; i < size; ++i) root[i] = std::sqrt(normal[i][i]);
    double norm = 0, inverseNorm = 0;
    for (size_t j = 0; j < size; ++j) {
        double column = 0, inverseColumn = 0;
        for (size_t i = 0; i < size; ++i) {
            column += std::fabs(normal[i][j]) / (root[i] * root[j]);
            inverseColumn += std::fabs(inverse[i][j]) * root[i] * root[j];
        }
        norm = std::max(norm, column);
        inverseNorm = std::max(inverseNorm, inverseColumn);
    }
    return norm * inverseNorm;
}

// A componentwise bound on the error of the solution c of the normal
// equations N c = r as elimination computes it: eps |N^-1| (|N| |c| + |r|),
// the first-order bound of a backward stable solve.
std::vector<double> SolveErrorBound(const Square& normal, const std::vector<double>& rhs,
                                    const std::vector<double>& c, const Square& inverse) {
    const size_t size = c.size();
    std::vector<double> residualScale(size);
    for (size_t i = 0; i < size; ++i) {
        double s = std::fabs(rhs[i]);
        for (size_t j = 0; j < size; ++j) s += std::fabs(normal[i][j]) * std::fabs(c[j]);
        residualScale[i] = s;
    }
    std::vector<double> bound(size);
    for (size_t i = 0; i < size; ++i) {
        double s = 0;
        for (size_t j = 0; j < size; ++j) s += std::fabs(inverse[i][j]) * residualScale[j];
        bound[i] = kEpsilon * s + kEpsilon * std::fabs(c[i]);
    }
    return bound;
}

// The most significant digits of a coefficient said to be expected: about
// what a double holds (53 bits, 15.95 decimal digits).
constexpr double kMostExpectedDigits = 15;

// The significant digits the bound leaves the least certain coefficient,
// 0 to kMostExpectedDigits, among those larger than their bound
// (coefficients that are exactly zero aside); the powers of the others go to
// zeroWithinBound.
int DigitsLeft(const std::vector<double>& coefficients, const std::vector<double>& bound,
               std::vector<int>& zeroWithinBound) {
    const int degree = static_cast<int>(coefficients.size()) - 1;
    double least = kMostExpectedDigits;
    bool any = false;
    for (size_t k = 0; k < coefficients.size(); ++k) {
        if (coefficients[k] == 0) continue;
        const double relative = bound[k] / std::fabs(coefficients[k]);
        if (!std::isfinite(relative)) return 0;
        if (relative >= 1) {
            zeroWithinBound.push_back(degree - static_cast<int>(k));
            continue;
        }
        any = true;
        if (relative > 0) least = std::min(least, -std::log10(relative));
    }
    if (!any && !zeroWithinBound.empty()) return 0;
    return static_cast<int>(std::clamp(std::floor(least), 0.0, kMostExpectedDigits));
}

// Normal equations whose sums leave the range of doubles, which no solve can
// mend: the message, or "" when they are all finite.
std::string Overflow(const Problem& p, const Square& normal, const std::vector<double>& rhs) {
    for (const auto& row : normal) {
        if (!AllFinite(row)) {
            return FitName(p.degree) + " overflows: the sums of x^" +
                   std::to_string(2 * p.degree) + " for abscissas up to " +
                   Short(LargestMagnitude(p.x)) + " in magnitude leave the range of doubles; " +
                   "leave out --raw, and the program fits in the centred and scaled variable " +
                   VariableText(VariableOf(p)) + ", or lower the degree";
        }
    }
    if (!AllFinite(rhs)) {
        return FitName(p.degree) +
               " overflows: the sums of the ordinates times powers of the abscissas leave the "
               "range of doubles (ordinates up to " + Short(LargestMagnitude(p.y)) +
               " in magnitude); rescale the ordinates, or the abscissas toward order one";
    }
    return "";
}

// Statistics of the residuals: their standard deviation over the degrees of
// freedom, and R-squared, the share of the ordinates' spread about their
// mean that the fit accounts for.
void Spread(const std::vector<double>& y, Analysis& a) {
    const size_t n = y.size();
    const ScaledSquares residual = SumOfSquares(a.residuals);
    a.freedom = n - static_cast<size_t>(a.degree + 1);
    if (a.freedom > 0) {
        a.residualSd = std::ldexp(std::sqrt(residual.sum / static_cast<double>(a.freedom)),
                                  residual.exponent);
    }
    // The mean of the ordinates, summed at a power-of-two scale so that it
    // cannot overflow, then their spread about it.
    int yExponent = 0;
    const double yLargest = LargestMagnitude(y);
    if (yLargest > 0) std::frexp(yLargest, &yExponent);
    double scaledSum = 0;
    for (double v : y) scaledSum += std::ldexp(v, -yExponent);
    const double mean = std::ldexp(scaledSum / static_cast<double>(n), yExponent);
    const ScaledSquares total = SumOfSquares(y, mean);
    if (total.sum > 0) {
        a.rSquared = 1 - residual.sum / total.sum *
                             std::ldexp(1.0, 2 * (residual.exponent - total.exponent));
    }
}

// The raw fit: Mnkm on x as a caller of the library gets it, with its
// standard errors, condition and expected digits from the inverse of its
// normal matrix. False, with error set, when Mnkm meets a pivot not above its
// threshold, or the sums or the results leave the range of doubles.
bool FitInX(const Problem& p, size_t distinct, Analysis& a, std::string& error) {
    Square normal;
    std::vector<double> rhs;
    NormalEquations(p.x, p.y, p.degree, normal, rhs);
    if (const std::string why = Overflow(p, normal, rhs); !why.empty()) {
        error = why;
        return false;
    }
    a.coefficients.assign(p.degree + 1, 0.0);
    std::vector<double> xs = p.x, ys = p.y;  // Mnkm takes them as writable arrays
    double* points[2] = {ys.data(), xs.data()};
    if (Mnkm(static_cast<int>(p.x.size()), p.degree, points, a.coefficients.data()) == nullptr) {
        error = SingularAtThreshold(p, distinct);
        return false;
    }
    if (!AllFinite(a.coefficients)) {
        error = FitName(p.degree) +
                " gave coefficients that are not finite (the elimination overflowed or its "
                "last pivot vanished); " + Advice(p);
        return false;
    }
    if (!FittedAndResiduals(p, a, error)) return false;
    Spread(p.y, a);

    const std::optional<Square> inverse = Inverse(normal);
    a.standardErrors.assign(p.degree + 1, std::nullopt);
    if (!inverse) {
        a.condition = std::numeric_limits<double>::infinity();
        a.expectedDigits = 0;
        return true;
    }
    a.condition = ScaledCondition(normal, *inverse);
    if (a.residualSd) {
        for (int j = 0; j <= p.degree; ++j) {
            const double variance = (*inverse)[j][j];
            if (variance >= 0) a.standardErrors[j] = *a.residualSd * std::sqrt(variance);
        }
    }
    a.expectedDigits = DigitsLeft(a.coefficients,
                                  SolveErrorBound(normal, rhs, a.coefficients, *inverse),
                                  a.zeroWithinBound);
    return true;
}

}  // namespace

std::optional<Analysis> Analyse(const std::vector<double>& x, const std::vector<double>& y,
                                int degree, bool raw, const std::string& source,
                                std::string& error) {
    const Problem p{x, y, degree, raw};
    const size_t distinct = DistinctCount(x);
    std::string why = TooFewAbscissas(distinct, degree);
    Analysis a;
    a.degree = degree;
    a.centred = !raw;
    if (why.empty() && (raw ? FitInX(p, distinct, a, why) : FitInT(p, distinct, a, why))) {
        return a;
    }
    error = source + ": " + why;
    return std::nullopt;
}

std::vector<double> FittedAt(const Analysis& a, const std::vector<double>& x) {
    std::vector<double> values(x.size());
    if (a.centred) {
        const int status = velkora_fit_evaluate(a.degree, a.centredCoefficients.data(), a.centre,
                                                a.scale, static_cast<int>(x.size()), x.data(),
                                                values.data());
        if (status != VELKORA_OK) Raise(status);
        return values;
    }
    // Gorner only reads the coefficients.
    for (size_t k = 0; k < x.size(); ++k) {
        values[k] = Gorner(const_cast<double*>(a.coefficients.data()), x[k], a.degree);
    }
    return values;
}
