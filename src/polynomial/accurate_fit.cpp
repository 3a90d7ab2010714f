#include "polynomial/accurate_fit.h"

#include <cstddef>

#include "core/failure.h"
#include "core/fp_guard.h"
#include "core/scratch.h"
#include "elimination/gauss.h"
#include "kernels/kernels.h"
#include "polynomial/binary.h"
#include "polynomial/centred_variable.h"
#include "polynomial/double_double.h"
#include "polynomial/horner.h"

namespace velkora {

namespace {

using binary::Abs;
using binary::Finite;

constexpr double kEpsilon = 2.220446049250313e-16;  // 2^-52

// Steps of refinement in double at most. Each gains about as many digits as
// the condition of the normal equations in t leaves (8 or more on the NIST
// sets); two reach the floor that rounding the residuals sets, the rest are
// margin.
constexpr int kRefinementSteps = 4;

// Steps in double-double after those, at most. Each correction comes from
// sums as exact as double-double makes them, so the error it leaves is its
// own solve's, about the condition number times eps times the correction;
// the steps stop once that is below kNegligible of the coefficients (in
// the variables scaled to N's unit diagonal), which no double rounding of
// the result can show. From the double floor one step does it on the NIST
// sets.
constexpr int kPreciseSteps = 4;
constexpr double kNegligible = 8.673617379884035e-19;  // 2^-60

// The most significant digits of a coefficient said to be expected: about
// what a double holds (53 bits, 15.95 decimal digits).
constexpr int kMostExpectedDigits = 15;

// Points whose variable and scaled ordinate are written out at once for the
// kernels that sum the unweighted normal equations.
constexpr int kChunk = 512;

// The scratch arena stays on the stack up to this many doubles (16 KiB).
constexpr std::size_t kLocalDoubles = 2048;
using Arena = Scratch<kLocalDoubles, 64>;

// v 2^e as two exact factors (FitPoints): one step where 2^e is a normal
// double, else a first step that keeps the value's bits.
struct Factors {
    double first = 1, second = 1;
};
Factors PowerFactors(int e) {
    Factors f;
    if (e > 1023) {
        f.first = binary::Power(e - 1023);
        f.second = binary::Power(1023);
    } else if (e < -1022) {
        f.first = binary::Power(e + 1022);
        f.second = binary::Power(-1022);
    } else {
        f.second = binary::Power(e);
    }
    return f;
}

// The arrays of one fit, laid out once to count and once to carve.
struct Work {
    double* distinct;  // up to degree + 1 distinct abscissas
    double* t;         // a chunk's variables and scaled ordinates
    double* ys;
    double* rows;      // the kernels' chunk of rows
    double* normalData;
    double** normal;   // (N | b | zeros), width columns
    double* system;    // N, row-major, kept
    double* rhs;
    double* solveData;
    double** solveRows;
    double** solveRhs;
    double* c;
    double* cLow;
    double* kept;      // the coefficients before a step, should it be refused
    double* trial;
    double* correction;
    double* last;
    double* left;      // a bound on what is left of each coefficient's error
    double* root;      // sqrt of N's diagonal
    double* sums;
    double* lanes;
    double* inverse;
    double* bound;
    DoubleDouble* map;
    DoubleDouble* mapWork;
    DoubleDouble* product;  // M N^-1, for the covariance
};

void Lay(Layout<Arena>& l, Work& w, int size, int width, int fitPoints, bool covariance) {
    const std::size_t s = static_cast<std::size_t>(size);
    // The kernels' chunk of rows first, where the arena starts on a cache
    // line, so that no vector of a row straddles two lines (after the
    // distinct abscissas and a chunk's variables it could start inside one,
    // and the sums ran markedly slower: fit_centred, fit_precise in bench/).
    w.rows = l.Take<double>(static_cast<std::size_t>(fitPoints) * width);
    w.distinct = l.Take<double>(s);
    w.t = l.Take<double>(kChunk);
    w.ys = l.Take<double>(kChunk);
    w.normalData = l.Take<double>(s * width);
    w.normal = l.Take<double*>(s);
    w.system = l.Take<double>(s * s);
    w.rhs = l.Take<double>(s);
    w.solveData = l.Take<double>(s * s + s);
    w.solveRows = l.Take<double*>(s);
    w.solveRhs = l.Take<double*>(s);
    w.c = l.Take<double>(s);
    w.cLow = l.Take<double>(s);
    w.kept = l.Take<double>(s);
    w.trial = l.Take<double>(s);
    w.correction = l.Take<double>(s);
    w.last = l.Take<double>(s);
    w.left = l.Take<double>(s);
    w.root = l.Take<double>(s);
    w.sums = l.Take<double>(2 * s + 1);
    w.lanes = l.Take<double>((2 * s + 2) * kernels::kFitLanes);
    w.inverse = l.Take<double>(s * s);
    w.bound = l.Take<double>(s);
    w.map = l.Take<DoubleDouble>(s * s);
    w.mapWork = l.Take<DoubleDouble>(2 * s);
    w.product = covariance ? l.Take<DoubleDouble>(s * s) : nullptr;
}

double Largest(const double* v, int count) {
    double largest = 0;
    for (int i = 0; i < count; ++i) largest = Abs(v[i]) > largest ? Abs(v[i]) : largest;
    return largest;
}

bool AllFinite(const double* v, int count) {
    for (int i = 0; i < count; ++i) {
        if (!Finite(v[i])) return false;
    }
    return true;
}

// What the points are, read before anything is computed.
struct Survey {
    bool finite = true;
    int weighted = 0;       // points of non-zero weight
    int distinct = 0;       // distinct abscissas among them, up to degree + 1
    double low = 0, high = 0;  // their least and largest abscissa
    double largestY = 0;    // their largest |y|
};

// The weights' scale: 2^-e with 2^e <= max |w| < 2^(e+1), so that the
// largest weight becomes 1 or more but below 2, w and 2^k w give the same
// normalised weights, and no pivot threshold depends on their scale.
// Nothing (finite false) for a weight that is not finite.
bool WeightExponent(const double* w, int n, int& exponent, bool& any) {
    double largest = 0;
    for (int k = 0; k < n; ++k) {
        if (!Finite(w[k])) return false;
        largest = Abs(w[k]) > largest ? Abs(w[k]) : largest;
    }
    any = largest > 0;
    exponent = any ? binary::Exponent(largest) : 0;
    return true;
}

// Counts the distinct values of x[k] up to size of them, from k on.
void CountDistinct(const double* x, int n, int k, int size, double* distinct, int& count) {
    for (; k < n && count < size; ++k) {
        bool seen = false;
        for (int i = 0; i < count && !seen; ++i) seen = distinct[i] == x[k];
        if (!seen) distinct[count++] = x[k];
    }
}

Survey SurveyPoints(const kernels::Set& set, const kernels::FitPoints& p, int size,
                    double* distinct) {
    Survey s;
    if (p.w == nullptr) {
        double out[4];
        set.fitSurvey(p.x, p.y, p.n, out);
        s.finite = out[3] == 0;
        if (!s.finite) return s;
        // The least and the largest as +0.0 where they are zeros, whichever
        // zero the vectors kept.
        s.low = out[0] + 0.0;
        s.high = out[1] + 0.0;
        s.largestY = out[2];
        s.weighted = p.n;
        CountDistinct(p.x, p.n, 0, size, distinct, s.distinct);
        return s;
    }
    bool first = true;
    for (int k = 0; k < p.n; ++k) {
        const double x = p.x[k], y = p.y[k];
        if (!Finite(x) || !Finite(y)) {
            s.finite = false;
            return s;
        }
        if (p.w != nullptr && (Abs(p.w[k]) * p.wFirst) * p.wSecond == 0) continue;
        ++s.weighted;
        if (first || x < s.low) s.low = x + 0.0;
        if (first || x > s.high) s.high = x + 0.0;
        first = false;
        if (Abs(y) > s.largestY) s.largestY = Abs(y);
        if (s.distinct < size) {
            bool seen = false;
            for (int i = 0; i < s.distinct && !seen; ++i) seen = distinct[i] == x;
            if (!seen) distinct[s.distinct++] = x;
        }
    }
    return s;
}

// The weighted normal equations in t into normal (N | b): upper half and b
// summed over the points in order, the lower half mirrored. Unweighted, the
// kernels sum the chunks' rows of powers of t; weighted, each point's row
// a t^m, ..., a t, a, a y (a, then each power the last times t) is summed
// here, the same terms as the kernels' when every a is 1.
void NormalEquations(const kernels::Set& set, const kernels::FitPoints& p, const Work& w,
                     int width) {
    const int m = p.m, size = m + 1;
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < width; ++j) w.normal[i][j] = 0.0;
    }
    if (p.w == nullptr) {
        for (int k0 = 0; k0 < p.n; k0 += kChunk) {
            const int count = p.n - k0 < kChunk ? p.n - k0 : kChunk;
            set.fitVariables(p, k0, count, w.t, w.ys);
            set.fitSums(w.t, w.ys, count, m, w.normal, width, w.rows);
        }
    } else {
        double* row = w.rows;
        for (int k = 0; k < p.n; ++k) {
            const double a = (Abs(p.w[k]) * p.wFirst) * p.wSecond;
            const double t = ((p.x[k] - p.centre) * p.tFirst) * p.tSecond;
            row[m] = a;
            for (int j = m - 1; j >= 0; --j) row[j] = row[j + 1] * t;
            row[size] = a * ((p.y[k] * p.yFirst) * p.ySecond);
            for (int i = 0; i < size; ++i) {
                double* out = w.normal[i];
                const double left = row[i];
                for (int j = i; j <= size; ++j) out[j] = out[j] + left * row[j];
            }
        }
    }
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) w.system[i * size + j] = j >= i ? w.normal[i][j] : w.normal[j][i];
        w.rhs[i] = w.normal[i][size];
    }
}

// x = N^-1 rhs by the library's elimination on a copy of N; false, with x
// as it was, at a pivot not above the threshold or a solution that is not
// finite.
bool Solve(const Work& w, int size, const double* rhs, double* x) {
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) w.solveRows[i][j] = w.system[i * size + j];
        w.solveRhs[i][0] = rhs[i];
    }
    if (SolveInPlace(w.solveRows, size, w.solveRhs, w.trial) == nullptr) return false;
    if (!AllFinite(w.trial, size)) return false;
    for (int i = 0; i < size; ++i) x[i] = w.trial[i];
    return true;
}

// The lanes of rows first .. first + count - 1 added in lane order into
// out.
void AddLanes(const double* lanes, int first, int count, double* out) {
    for (int r = 0; r < count; ++r) {
        const double* row = lanes + (first + r) * kernels::kFitLanes;
        double sum = 0.0;
        for (int l = 0; l < kernels::kFitLanes; ++l) sum = sum + row[l];
        out[r] = sum;
    }
}

void ClearLanes(double* lanes, int rows) {
    for (int i = 0; i < rows * kernels::kFitLanes; ++i) lanes[i] = 0.0;
}

// The state of the refinement.
struct Refined {
    double squares = 0;        // the residuals' sum of squares (scaled)
    double roundingNorm = 0;   // the 2-norm of what rounding may cost them
    double spread = 0;         // the scaled ordinates' sum of squares about their mean
    bool haveLast = false;     // a correction was computed
    double condition = 0;      // of N, scaled (ScaledCondition)
    int refinements = 0;
};

// One double pass with w.c: sums[0 .. m] the terms T^T W e, sums[m + 1]
// the sum of squares; first, also the rounding norm and the spread.
void DoublePass(const kernels::Set& set, const kernels::FitPoints& p, const Work& w, double mean,
                bool first) {
    const int rows = p.m + (first ? 4 : 2);
    ClearLanes(w.lanes, rows);
    set.fitResiduals(p, w.c, mean, first, w.lanes);
    AddLanes(w.lanes, 0, rows, w.sums);
}

// Whether the sum of squares after a step is not above the one before by
// more than the rounding of the residuals can make it: 4 eps |r| |rounding|
// relative to |r|^2, with |r| the 2-norm of the residuals before. (Near the
// least-squares solution the sum is flat to first order: a correction in the
// 13th digit of a coefficient may leave it equal to the last bit.)
bool WithinRounding(double after, double before, double roundingNorm) {
    if (after == 0 || before == 0) return after <= before;
    const double slack = 4 * kEpsilon * roundingNorm / binary::Sqrt(before);
    return after <= before * (1 + slack);
}

// The refinement in double from w.c, whose pass has filled w.sums.
void RefineInDouble(const kernels::Set& set, const kernels::FitPoints& p, const Work& w,
                    Refined& r) {
    const int size = p.m + 1;
    for (int step = 0; step < kRefinementSteps && r.squares > 0; ++step) {
        if (!Solve(w, size, w.sums, w.correction)) break;
        const bool shrinks = !r.haveLast || Largest(w.correction, size) < Largest(w.last, size);
        for (int j = 0; j < size; ++j) w.last[j] = w.correction[j];
        r.haveLast = true;
        if (!shrinks) break;
        bool moves = false;
        for (int j = 0; j < size; ++j) {
            w.kept[j] = w.c[j];
            const double next = w.c[j] + w.correction[j];
            moves = moves || next != w.c[j];
            w.c[j] = next;
        }
        // A step that moves no coefficient leaves every sum as it was, and
        // the next correction would be this one again.
        if (!moves) {
            ++r.refinements;
            break;
        }
        DoublePass(set, p, w, 0.0, false);
        if (!WithinRounding(w.sums[size], r.squares, r.roundingNorm)) {
            for (int j = 0; j < size; ++j) w.c[j] = w.kept[j];
            break;
        }
        r.squares = w.sums[size];
        ++r.refinements;
    }
    // The refinement shrinks the error at each step, so what is left is no
    // larger than the step that was last computed, taken or refused.
    for (int j = 0; j < size; ++j) w.left[j] = r.haveLast ? Abs(w.last[j]) : 0;
}

// The refinement in double-double from w.c, whose low parts it keeps in
// w.cLow: each step's correction from the sums of the residuals in
// double-double, added in double-double.
void RefinePrecisely(const kernels::Set& set, const kernels::FitPoints& p, const Work& w,
                     Refined& r) {
    const int size = p.m + 1;
    for (int j = 0; j < size; ++j) w.cLow[j] = 0.0;
    bool havePrecise = false;
    for (int step = 0; step < kPreciseSteps; ++step) {
        const int rows = 2 * size + 1;
        ClearLanes(w.lanes, rows);
        set.fitResidualsPrecise(p, w.c, w.cLow, w.lanes);
        // Each sum's high lanes and low lanes in order, then together.
        AddLanes(w.lanes, 0, rows, w.sums);
        for (int j = 0; j < size; ++j) w.sums[j] = w.sums[j] + w.sums[size + j];
        r.squares = w.sums[2 * size];
        if (!Solve(w, size, w.sums, w.correction)) break;
        const bool shrinks = !havePrecise || Largest(w.correction, size) < Largest(w.last, size);
        for (int j = 0; j < size; ++j) w.last[j] = w.correction[j];
        havePrecise = true;
        r.haveLast = true;
        if (!shrinks) {
            // Refused: no more is known of the error left than this step.
            for (int j = 0; j < size; ++j) w.left[j] = Abs(w.correction[j]);
            break;
        }
        // The correction is computed from sums as exact as double-double
        // makes them, so what is left of the error after it is the solve's
        // own: in the variables scaled to N's unit diagonal, the condition
        // number times eps times the largest scaled correction.
        double scaled = 0;
        for (int j = 0; j < size; ++j) {
            const double v = Abs(w.correction[j]) * w.root[j];
            scaled = v > scaled ? v : scaled;
        }
        double largest = 0;  // the largest scaled coefficient
        for (int j = 0; j < size; ++j) {
            const DoubleDouble next = DoubleDouble(w.c[j], w.cLow[j]) + DoubleDouble(w.correction[j]);
            w.c[j] = next.hi;
            w.cLow[j] = next.lo;
            w.left[j] = r.condition * kEpsilon * scaled / w.root[j];
            const double v = Abs(next.hi) * w.root[j];
            largest = v > largest ? v : largest;
        }
        ++r.refinements;
        // Negligible against the coefficients as a whole, scaled alike: a
        // coefficient that is zero but for rounding would never have its
        // own error negligible.
        if (r.condition * kEpsilon * scaled <= kNegligible * largest) break;
    }
}

// N^-1, column by column, one solve per unit vector; false when one fails.
bool Invert(const Work& w, int size) {
    for (int col = 0; col < size; ++col) {
        for (int i = 0; i < size; ++i) w.bound[i] = i == col ? 1.0 : 0.0;
        if (!Solve(w, size, w.bound, w.correction)) return false;
        for (int i = 0; i < size; ++i) w.inverse[i * size + col] = w.correction[i];
    }
    return true;
}

// The 1-norm condition number of D N D, D the diagonal that gives it a unit
// diagonal: the condition that matters for elimination, which is blind to
// how the unknowns are scaled. Its inverse is D^-1 N^-1 D^-1.
double ScaledCondition(const Work& w, int size) {
    const double* root = w.root;
    double norm = 0, inverseNorm = 0;
    for (int j = 0; j < size; ++j) {
        double column = 0, inverseColumn = 0;
        for (int i = 0; i < size; ++i) {
            column += Abs(w.system[i * size + j]) / (root[i] * root[j]);
            inverseColumn += Abs(w.inverse[i * size + j]) * root[i] * root[j];
        }
        norm = column > norm ? column : norm;
        inverseNorm = inverseColumn > inverseNorm ? inverseColumn : inverseNorm;
    }
    return norm * inverseNorm;
}

// The coefficient k in powers of x of the polynomial c + cLow in t, before
// the factor 1 / h^q of its row.
DoubleDouble RowTimes(const Work& w, int size, int k, const double* c, const double* cLow) {
    DoubleDouble sum;
    for (int j = 0; j < size; ++j) sum = sum + w.map[k * size + j] * DoubleDouble(c[j], cLow[j]);
    return sum;
}

// The significant digits, 0 to kMostExpectedDigits, that a bound on the
// error of each coefficient in t leaves the least certain coefficient in
// powers of x, among those larger than their bound carried through the map
// (|M| times it); coefficients that are exactly zero aside. Whole digits d
// with relative error times 10^d at most 1, the powers of ten exact: the
// same figure on every platform.
int ExpectedDigits(const Work& w, int size) {
    constexpr double kTens[kMostExpectedDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,
                                                       1e6, 1e7, 1e8,  1e9,  1e10, 1e11,
                                                       1e12, 1e13, 1e14, 1e15};
    int least = kMostExpectedDigits;
    bool any = false, anyZero = false;
    for (int k = 0; k < size; ++k) {
        const double value = Abs(RowTimes(w, size, k, w.c, w.cLow).Value());
        if (value == 0) continue;
        double carried = 0;
        for (int j = 0; j < size; ++j) carried += Abs(w.map[k * size + j].hi) * w.bound[j];
        const double relative = carried / value;
        if (!Finite(relative)) return 0;
        if (relative >= 1) {
            anyZero = true;
            continue;
        }
        any = true;
        int digits = 0;
        while (digits < least && relative * kTens[digits + 1] <= 1) ++digits;
        least = digits < least ? digits : least;
    }
    if (!any && anyZero) return 0;
    return least;
}

// A bound on the error of each coefficient of the refined fit in t, into
// w.bound. Its floor is what rounding the residuals leaves: an error of
// eps (|y| + the sum of |c_j| |t|^j) at each point (eps^2 in double-double)
// moves coefficient j by at most sqrt((N^-1)_jj) times the 2-norm of those
// errors. Above it, what the refinement says is left (w.left). And the
// rounding of the coefficient itself.
void ErrorBound(const Work& w, int size, const Refined& r, bool precise) {
    const double unit = precise ? kEpsilon * kEpsilon : kEpsilon;
    for (int j = 0; j < size; ++j) {
        const double floor = unit * binary::Sqrt(Abs(w.inverse[j * size + j])) * r.roundingNorm;
        const double step = w.left[j];
        w.bound[j] = (floor > step ? floor : step) + unit * Abs(w.c[j]);
    }
}

// The unscaled covariance in powers of x, M N^-1 M^T with each row's and
// column's 1 / h^q, and 4^-e of the weights' normalisation.
void Covariance(const Work& w, int size, int exponent, int weightExponent, double* covariance) {
    const int m = size - 1;
    for (int k = 0; k < size; ++k) {
        for (int l = 0; l < size; ++l) {
            DoubleDouble sum;
            for (int j = 0; j <= k; ++j) sum = sum + w.map[k * size + j] * DoubleDouble(w.inverse[j * size + l]);
            w.product[k * size + l] = sum;
        }
    }
    for (int k = 0; k < size; ++k) {
        for (int l = 0; l < size; ++l) {
            DoubleDouble sum;
            for (int j = 0; j <= l; ++j) sum = sum + w.product[k * size + j] * w.map[l * size + j];
            const int e = -((m - k) + (m - l)) * exponent - 2 * weightExponent;
            covariance[k * size + l] = binary::Scale(sum.Value(), e);
        }
    }
}

constexpr double kNaN() { return __builtin_nan(""); }
constexpr double kInfinity() { return __builtin_inf(); }

}  // namespace

FitOutcome AccurateFit(int n, const double* x, const double* y, const double* w, int degree,
                       bool precise, double* coefficients, double* centredCoefficients,
                       double* covariance, FitSummary* summary) {
    if (degree < 0 || degree > kMostFitDegree || n < degree + 1) return FitOutcome::kInvalid;
    return InStandardState([&]() -> FitOutcome {
        const int m = degree, size = m + 1;
        kernels::FitPoints p{x, y, w, n, m, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
        int weightExponent = 0;
        if (w != nullptr) {
            bool any = false;
            if (!WeightExponent(w, n, weightExponent, any)) return FitOutcome::kInvalid;
            if (!any) {
                // No point counts: as few distinct abscissas as can be. The
                // rest must still be finite.
                for (int k = 0; k < n; ++k) {
                    if (!Finite(x[k]) || !Finite(y[k])) return FitOutcome::kInvalid;
                }
                return FitOutcome::kSingular;
            }
            const Factors f = PowerFactors(-weightExponent);
            p.wFirst = f.first;
            p.wSecond = f.second;
        }

        const kernels::Set& set = kernels::Best();
        const int width = set.fitWidth(m);
        Work work{};
        Layout<Arena> count;
        Lay(count, work, size, width, set.fitPoints, covariance != nullptr);
        Arena arena(count.Total());
        Layout<Arena> carve(arena);
        Lay(carve, work, size, width, set.fitPoints, covariance != nullptr);
        for (int i = 0; i < size; ++i) {
            work.normal[i] = work.normalData + static_cast<std::size_t>(i) * width;
            work.solveRows[i] = work.solveData + static_cast<std::size_t>(i) * size;
            work.solveRhs[i] = work.solveData + static_cast<std::size_t>(size) * size + i;
        }

        const Survey survey = SurveyPoints(set, p, size, work.distinct);
        if (!survey.finite) return FitOutcome::kInvalid;
        if (survey.distinct < size) return FitOutcome::kSingular;

        // The ordinates at a power-of-two scale with the largest from 1 to 2,
        // exact, so that no sum of theirs overflows or underflows where the
        // results do not; the results are scaled back.
        const int yExponent = survey.largestY > 0 ? binary::Exponent(survey.largestY) : 0;
        const Factors fy = PowerFactors(-yExponent);
        p.yFirst = fy.first;
        p.ySecond = fy.second;
        const CentredVariable variable = CentreAndScale(survey.low, survey.high);
        const Factors ft = PowerFactors(-variable.exponent);
        p.centre = variable.centre;
        p.tFirst = ft.first;
        p.tSecond = ft.second;

        NormalEquations(set, p, work, width);
        if (!Solve(work, size, work.rhs, work.c)) return FitOutcome::kSingular;

        // The weighted mean of the scaled ordinates: b's last element over
        // N's last diagonal element, the sums of a^2 y and of a^2.
        const double mean = work.rhs[m] / work.system[m * size + m];
        for (int i = 0; i < size; ++i) work.root[i] = binary::Sqrt(work.system[i * size + i]);
        const bool inverted = Invert(work, size);
        Refined r;
        r.condition = inverted ? ScaledCondition(work, size) : kInfinity();
        DoublePass(set, p, work, mean, true);
        r.squares = work.sums[size];
        r.roundingNorm = binary::Sqrt(work.sums[size + 1]);
        r.spread = work.sums[size + 2];
        RefineInDouble(set, p, work, r);
        if (precise) {
            RefinePrecisely(set, p, work, r);
        } else {
            for (int j = 0; j < size; ++j) work.cLow[j] = 0.0;
        }

        PowersOfXMap(variable, m, work.map, work.mapWork);
        FitSummary s;
        s.residualSumOfSquares = binary::Scale(r.squares, 2 * (yExponent + weightExponent));
        s.rSquared = r.spread > 0 ? 1 - r.squares / r.spread : kNaN();
        s.centre = variable.centre;
        s.scale = binary::Scale(1.0, variable.exponent);  // a subnormal one too
        s.degreesOfFreedom = survey.weighted - size;
        s.refinements = r.refinements;
        s.conditionNumber = r.condition;
        if (inverted) {
            ErrorBound(work, size, r, precise);
            s.expectedDigits = ExpectedDigits(work, size);
        } else {
            s.expectedDigits = 0;
        }

        // The outputs last: they may be the inputs.
        if (covariance != nullptr) {
            if (inverted) {
                Covariance(work, size, variable.exponent, weightExponent, covariance);
            } else {
                for (int i = 0; i < size * size; ++i) covariance[i] = kNaN();
            }
        }
        if (coefficients != nullptr) {
            for (int k = 0; k < size; ++k) {
                const int e = -(m - k) * variable.exponent + yExponent;
                coefficients[k] = binary::Scale(RowTimes(work, size, k, work.c, work.cLow).Value(), e);
            }
        }
        if (centredCoefficients != nullptr) {
            for (int j = 0; j < size; ++j) {
                centredCoefficients[j] = binary::Scale(work.c[j] + work.cLow[j], yExponent);
            }
        }
        if (summary != nullptr) *summary = s;
        return FitOutcome::kFitted;
    });
}

void EvaluateCentred(int degree, const double* centredCoefficients, double centre, double scale,
                     int n, const double* x, double* values) {
    GornerMany(centredCoefficients, degree, centre, scale, x, n, values);
}

}  // namespace velkora
