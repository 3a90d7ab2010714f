// The accurate fit as callers of the C module get it (velkora_fit,
// velkora_fit_evaluate): its accuracy on the NIST polynomial sets against
// their certified values and against the exact least-squares solution of
// their points as doubles, weights, the statistics, refusals, and the same
// bits whatever the caller's floating-point state.
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "velkora_c.h"

namespace {

using Vector = std::vector<double>;

std::uint64_t Bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Significant digits in which value agrees with reference (15 when equal).
double Digits(double value, double reference) {
    if (value == reference) return 15;
    if (reference == 0) return -std::log10(std::fabs(value));
    return std::fmin(15, -std::log10(std::fabs(value - reference) / std::fabs(reference)));
}

struct NistSet {
    Vector x, y;
    int degree = 0;
    Vector certified, certifiedSd;  // highest power first
};

NistSet ReadNist(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    NistSet set;
    std::string line;
    std::vector<std::pair<double, double>> b;  // B0, B1, ...: increasing powers
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        if (line.rfind("# degree:", 0) == 0) {
            std::string skip;
            fields >> skip >> skip >> set.degree;
        } else if (line.rfind("# B", 0) == 0) {
            std::string hash, name, estimate, sd;
            fields >> hash >> name >> estimate >> sd;
            b.push_back({std::stod(estimate), std::stod(sd)});
        } else if (!line.empty() && line[0] != '#') {
            double x, y;
            fields >> x >> y;
            set.x.push_back(x);
            set.y.push_back(y);
        }
    }
    for (auto it = b.rbegin(); it != b.rend(); ++it) {
        set.certified.push_back(it->first);
        set.certifiedSd.push_back(it->second);
    }
    return set;
}

std::map<std::string, Vector> ReadExact() {
    std::ifstream in(std::string(VELKORA_TEST_DATA) + "/exact_least_squares.txt");
    std::map<std::string, Vector> exact;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        for (double v; fields >> v;) exact[name].push_back(v);
    }
    return exact;
}

struct Fit {
    int status = -1;
    Vector coefficients, centred, covariance;
    velkora_fit_summary summary{};
};

Fit FitOf(const Vector& x, const Vector& y, int degree, int mode = VELKORA_FIT_CENTRED,
        const Vector* w = nullptr) {
    Fit f;
    const size_t size = static_cast<size_t>(degree) + 1;
    f.coefficients.assign(size, -7.0);
    f.centred.assign(size, -7.0);
    f.covariance.assign(size * size, -7.0);
    f.status = velkora_fit(static_cast<int>(x.size()), x.data(), y.data(), w ? w->data() : nullptr,
                           degree, mode, f.coefficients.data(), f.centred.data(),
                           f.covariance.data(), &f.summary);
    return f;
}

// The least digits over the coefficients.
double LeastDigits(const Vector& got, const Vector& reference) {
    double least = 15;
    for (size_t i = 0; i < got.size(); ++i) least = std::fmin(least, Digits(got[i], reference[i]));
    return least;
}

TEST(AccurateFit, NistSetsReachTheirDigitsInBothModes) {
    // Least digits of the certified coefficients: centred, precise; and of
    // the exact least-squares solution of the points as doubles, precise.
    // (Wampler2's certified values are its exact quintic, which the exact
    // solution of its points as doubles matches to 13.2 digits only.)
    struct Case {
        const char* name;
        const char* folder;
        double centred, precise, exactPrecise;
    };
    const Case cases[] = {
        {"Filip", VELKORA_EXAMPLE_DATA, 13.0, 13.9, 13.5},
        {"Norris", VELKORA_TEST_DATA, 12.4, 13.6, 13.5},
        {"Pontius", VELKORA_EXAMPLE_DATA, 12.4, 13.4, 13.5},
        {"Wampler1", VELKORA_TEST_DATA, 10.0, 14.5, 13.5},
        {"Wampler2", VELKORA_TEST_DATA, 13.0, 13.1, 13.5},
        {"Wampler3", VELKORA_TEST_DATA, 10.0, 14.5, 13.5},
        {"Wampler4", VELKORA_TEST_DATA, 9.5, 14.5, 13.5},
        {"Wampler5", VELKORA_TEST_DATA, 9.0, 14.5, 13.5},
    };
    const std::map<std::string, Vector> exact = ReadExact();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NistSet set = ReadNist(std::string(c.folder) + "/" + c.name + ".txt");
        const Fit centred = FitOf(set.x, set.y, set.degree);
        const Fit precise = FitOf(set.x, set.y, set.degree, VELKORA_FIT_PRECISE);
        ASSERT_EQ(centred.status, VELKORA_OK);
        ASSERT_EQ(precise.status, VELKORA_OK);
        EXPECT_GE(LeastDigits(centred.coefficients, set.certified), c.centred);
        EXPECT_GE(LeastDigits(precise.coefficients, set.certified), c.precise);
        EXPECT_GE(LeastDigits(precise.coefficients, exact.at(c.name)), c.exactPrecise);
        // Standard errors from the unscaled covariance, as numpy scales it.
        const int size = set.degree + 1;
        const velkora_fit_summary& s = precise.summary;
        EXPECT_EQ(s.degrees_of_freedom, static_cast<int>(set.x.size()) - size);
        for (int k = 0; k < size; ++k) {
            if (set.certifiedSd[k] == 0) continue;
            const double se = std::sqrt(precise.covariance[k * (size + 1)] *
                                        s.residual_sum_of_squares / s.degrees_of_freedom);
            EXPECT_GE(Digits(se, set.certifiedSd[k]), 6) << "x^" << set.degree - k;
        }
        EXPECT_GE(precise.summary.expected_digits, centred.summary.expected_digits);
        EXPECT_LE(precise.summary.expected_digits, 15);
    }
}

// How many steps of refinement each fit keeps and the whole digits it
// claims, exactly: a step is kept only while the corrections shrink (in
// double and in double-double), the error bound is the larger of the floor
// that rounding sets and what the refinement left, and the digits are
// floored. The check of the claims against the certified values above is one
// sided, and would pass a fit that claims a digit too few; these fits sit
// where each of those rules decides the figure. Runge's function at 70
// points at degree 18 is computed with +, x and / alone, so its points are
// the same on every platform.
TEST(AccurateFit, TheRefinementStepsAndTheDigitsClaimedOfEachSet) {
    struct Case {
        const char* name;
        const char* folder;
        int centredSteps, centredDigits, preciseSteps, preciseDigits;
    };
    const Case cases[] = {
        {"Filip", VELKORA_EXAMPLE_DATA, 3, 11, 4, 15},   {"Norris", VELKORA_TEST_DATA, 2, 11, 3, 15},
        {"Pontius", VELKORA_EXAMPLE_DATA, 2, 11, 3, 15}, {"Wampler1", VELKORA_TEST_DATA, 1, 7, 2, 15},
        {"Wampler2", VELKORA_TEST_DATA, 4, 11, 5, 15},   {"Wampler3", VELKORA_TEST_DATA, 2, 7, 3, 15},
        {"Wampler4", VELKORA_TEST_DATA, 3, 7, 4, 15},    {"Wampler5", VELKORA_TEST_DATA, 3, 6, 4, 15},
        {"Runge", nullptr, 3, 4, 5, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NistSet set;
        if (c.folder != nullptr) {
            set = ReadNist(std::string(c.folder) + "/" + c.name + ".txt");
        } else {
            set.degree = 18;
            for (int k = 0; k < 70; ++k) {
                const double t = (k - 35.0) / 8.75;
                set.x.push_back(0.25 * k - 3.0);
                set.y.push_back(1.0 / (1.0 + t * t));
            }
        }
        const Fit centred = FitOf(set.x, set.y, set.degree);
        const Fit precise = FitOf(set.x, set.y, set.degree, VELKORA_FIT_PRECISE);
        ASSERT_EQ(centred.status, VELKORA_OK);
        ASSERT_EQ(precise.status, VELKORA_OK);
        EXPECT_EQ(centred.summary.refinements, c.centredSteps);
        EXPECT_EQ(centred.summary.expected_digits, c.centredDigits);
        EXPECT_EQ(precise.summary.refinements, c.preciseSteps);
        EXPECT_EQ(precise.summary.expected_digits, c.preciseDigits);
    }
}

// Points of a quadratic at the years 2000 .. 2020: (x - 2000)^2, or
// 3x^2 - 2x + 1, whose constant term is the small difference of terms of
// 1.2e7 in any fit that is not exact.
struct Years {
    Vector x, y, hard;
    Years() {
        for (int k = 0; k <= 20; ++k) {
            x.push_back(2000 + k);
            y.push_back(static_cast<double>(k) * k);
            hard.push_back(3.0 * x.back() * x.back() - 2.0 * x.back() + 1.0);
        }
    }
};

TEST(AccurateFit, YearsAtDegreeTwoAndThreeAndTheirStatistics) {
    const Years p;
    const Fit f = FitOf(p.x, p.y, 2);
    ASSERT_EQ(f.status, VELKORA_OK);
    EXPECT_GE(LeastDigits(f.coefficients, {1, -4000, 4e6}), 12);
    EXPECT_EQ(f.summary.centre, 2010);
    EXPECT_EQ(f.summary.scale, 8);  // the largest |x - c| = 10 is from 1 to 2 times it
    EXPECT_EQ(f.summary.degrees_of_freedom, 18);
    EXPECT_GE(f.summary.r_squared, 1 - 1e-15);
    EXPECT_GE(f.summary.expected_digits, 12);
    // Evaluated through t, the polynomial gives the ordinates back.
    Vector values(p.x.size());
    ASSERT_EQ(velkora_fit_evaluate(2, f.centred.data(), f.summary.centre, f.summary.scale,
                                   static_cast<int>(p.x.size()), p.x.data(), values.data()),
              VELKORA_OK);
    for (size_t k = 0; k < p.x.size(); ++k) EXPECT_NEAR(values[k], p.y[k], 1e-12);
    // Degree 3 is no harder: its top coefficient vanishes.
    const Fit cubic = FitOf(p.x, p.y, 3);
    ASSERT_EQ(cubic.status, VELKORA_OK);
    EXPECT_LT(std::fabs(cubic.coefficients[0]), 1e-15);
    EXPECT_GE(LeastDigits({cubic.coefficients[1], cubic.coefficients[2], cubic.coefficients[3]},
                          {1, -4000, 4e6}),
              9);
    // The hard quadratic: the centred fit says how few digits its constant
    // term keeps, and keeps at least those; the precise one is exact.
    const Fit rough = FitOf(p.x, p.hard, 2), exact = FitOf(p.x, p.hard, 2, VELKORA_FIT_PRECISE);
    ASSERT_EQ(rough.status, VELKORA_OK);
    EXPECT_LE(rough.summary.expected_digits, 6);
    EXPECT_GE(LeastDigits(rough.coefficients, {3, -2, 1}), rough.summary.expected_digits);
    EXPECT_GE(LeastDigits(exact.coefficients, {3, -2, 1}), 14);
    EXPECT_EQ(exact.summary.expected_digits, 15);
}

TEST(AccurateFit, UnitWeightsAndPowerOfTwoMultiplesGiveTheSameBits) {
    const Years p;
    Vector w(p.x.size());
    for (size_t k = 0; k < w.size(); ++k) w[k] = 0.5 + static_cast<double>(k % 5) / 4;
    Vector ones(p.x.size(), 1.0), noisy = p.y;
    for (size_t k = 0; k < noisy.size(); ++k) noisy[k] += (k % 3 == 0 ? 1 : -1) * 0.37;
    for (int mode : {VELKORA_FIT_CENTRED, VELKORA_FIT_PRECISE}) {
        SCOPED_TRACE(mode);
        const Fit plain = FitOf(p.x, noisy, 2, mode), unit = FitOf(p.x, noisy, 2, mode, &ones);
        ASSERT_EQ(plain.status, VELKORA_OK);
        for (size_t i = 0; i < plain.coefficients.size(); ++i)
            EXPECT_EQ(Bits(unit.coefficients[i]), Bits(plain.coefficients[i]));
        EXPECT_EQ(Bits(unit.summary.residual_sum_of_squares),
                  Bits(plain.summary.residual_sum_of_squares));
        const Fit weighted = FitOf(p.x, noisy, 2, mode, &w);
        for (int e : {-700, -3, 5, 400}) {
            Vector scaled = w;
            for (double& v : scaled) v = std::ldexp(-v, e);  // the sign counts for nothing
            const Fit again = FitOf(p.x, noisy, 2, mode, &scaled);
            for (size_t i = 0; i < weighted.coefficients.size(); ++i)
                EXPECT_EQ(Bits(again.coefficients[i]), Bits(weighted.coefficients[i])) << e;
            EXPECT_NEAR(again.summary.residual_sum_of_squares,
                        std::ldexp(weighted.summary.residual_sum_of_squares, 2 * e),
                        1e-12 * std::ldexp(weighted.summary.residual_sum_of_squares, 2 * e));
        }
    }
}

TEST(AccurateFit, ALineAndItsUnscaledCovariance) {
    // (V^T V)^-1 for V = (x, 1): 1 / (n sxx - sx^2) times (n, -sx; -sx, sxx).
    const Vector x = {1, 2, 4, 7, 8}, y = {2.5, 2.9, 5.2, 7.1, 8.8};
    const Fit f = FitOf(x, y, 1);
    ASSERT_EQ(f.status, VELKORA_OK);
    double sx = 0, sxx = 0;
    for (double v : x) sx += v, sxx += v * v;
    const double n = 5, det = n * sxx - sx * sx;
    const Vector expected = {n / det, -sx / det, -sx / det, sxx / det};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(f.covariance[i], expected[i], 1e-14 * std::fabs(expected[i]));
    // Unweighted: the covariance is symmetric to the bit.
    EXPECT_EQ(Bits(f.covariance[1]), Bits(f.covariance[2]));
}

TEST(AccurateFit, EdgeCasesOfTheVariableAndTheStatistics) {
    // Degree 0 with every abscissa the same: the (weighted) mean, scale 1.
    const Vector x(4, 3.5), y = {1, 2, 4, 9}, w = {1, 1, 1, 3};
    Fit f = FitOf(x, y, 0);
    ASSERT_EQ(f.status, VELKORA_OK);
    EXPECT_EQ(f.coefficients[0], 4);
    EXPECT_EQ(f.summary.centre, 3.5);
    EXPECT_EQ(f.summary.scale, 1);
    f = FitOf(x, y, 0, VELKORA_FIT_CENTRED, &w);
    EXPECT_NEAR(f.coefficients[0], (1 + 2 + 4 + 81.0) / 12, 1e-15);
    // Constant ordinates have no spread for R-squared.
    f = FitOf({0, 1, 2}, {5, 5, 5}, 1);
    ASSERT_EQ(f.status, VELKORA_OK);
    EXPECT_TRUE(std::isnan(f.summary.r_squared));
    EXPECT_EQ(f.summary.residual_sum_of_squares, 0);
    // Abscissas at both ends of the range of doubles: centre and scale stay
    // finite; a point of weight 0 counts for neither.
    const Vector wide = {-1e308, 0, 1e308, 5e307}, line = {-1, 0, 1, 123};
    const Vector three = {1, 1, 1, 0};
    f = FitOf(wide, line, 1, VELKORA_FIT_CENTRED, &three);
    ASSERT_EQ(f.status, VELKORA_OK);
    EXPECT_EQ(f.summary.degrees_of_freedom, 1);
    EXPECT_NEAR(f.coefficients[0], 1e-308, 1e-322);
    EXPECT_TRUE(std::isfinite(f.summary.scale));
    // Subnormal abscissas: a subnormal power of two for the scale.
    const Vector tiny = {0, 1e-310, 2e-310, 3e-310};
    f = FitOf(tiny, tiny, 1);
    ASSERT_EQ(f.status, VELKORA_OK);
    EXPECT_EQ(f.summary.scale, std::ldexp(1.0, std::ilogb(1.5e-310)));  // max |x - c| / h in [1, 2)
    EXPECT_NEAR(f.coefficients[0], 1, 1e-12);
}

TEST(AccurateFit, RefusalsWriteNothing) {
    const Vector x = {0, 1, 2}, y = {1, 3, 5}, same = {2, 2, 2};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Vector zeros(3, 0.0), nanW = {1, nan, 1};
    struct Case {
        const char* what;
        Vector x, y;
        const Vector* w;
        int degree, mode, status;
    };
    const Case cases[] = {
        {"one abscissa at degree 1", same, y, nullptr, 1, 0, VELKORA_SINGULAR},
        {"two abscissas at degree 2", {0, 1, 1}, y, nullptr, 2, 0, VELKORA_SINGULAR},
        {"every weight 0", x, y, &zeros, 1, 0, VELKORA_SINGULAR},
        {"a NaN abscissa", {0, nan, 2}, y, nullptr, 1, 0, VELKORA_INVALID_ARGUMENT},
        {"an infinite ordinate", x, {1, inf, 3}, nullptr, 1, 1, VELKORA_INVALID_ARGUMENT},
        {"a NaN weight", x, y, &nanW, 1, 0, VELKORA_INVALID_ARGUMENT},
        {"degree 101", Vector(102, 1.0), Vector(102, 1.0), nullptr, 101, 0, VELKORA_INVALID_ARGUMENT},
        {"too few points", x, y, nullptr, 3, 0, VELKORA_INVALID_ARGUMENT},
        {"mode 2", x, y, nullptr, 1, 2, VELKORA_INVALID_ARGUMENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Fit f = FitOf(c.x, c.y, c.degree, c.mode, c.w);
        EXPECT_EQ(f.status, c.status);
        for (double v : f.coefficients) EXPECT_EQ(v, -7.0);
        for (double v : f.covariance) EXPECT_EQ(v, -7.0);
        EXPECT_EQ(f.summary.degrees_of_freedom, 0);
    }
    double c[2];
    EXPECT_EQ(velkora_fit(3, nullptr, y.data(), nullptr, 1, 0, c, nullptr, nullptr, nullptr),
              VELKORA_INVALID_ARGUMENT);
    EXPECT_EQ(velkora_fit(3, x.data(), y.data(), nullptr, 1, 0, nullptr, nullptr, nullptr, nullptr),
              VELKORA_INVALID_ARGUMENT);
    EXPECT_EQ(velkora_fit_evaluate(1, c, 0, 0, 3, x.data(), c), VELKORA_INVALID_ARGUMENT);
    EXPECT_EQ(velkora_fit_evaluate(1, c, nan, 1, 3, x.data(), c), VELKORA_INVALID_ARGUMENT);
    EXPECT_EQ(velkora_fit_evaluate(1, c, 0, inf, 3, x.data(), c), VELKORA_INVALID_ARGUMENT);
}

TEST(AccurateFit, TheCallersRoundingModeChangesNoBit) {
    const NistSet set = ReadNist(std::string(VELKORA_TEST_DATA) + "/Wampler4.txt");
    for (int mode : {VELKORA_FIT_CENTRED, VELKORA_FIT_PRECISE}) {
        const Fit standard = FitOf(set.x, set.y, set.degree, mode);
        for (int rounding : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
            std::fesetround(rounding);
            const Fit other = FitOf(set.x, set.y, set.degree, mode);
            const bool kept = std::fegetround() == rounding;
            std::fesetround(FE_TONEAREST);
            EXPECT_TRUE(kept);
            for (size_t i = 0; i < other.coefficients.size(); ++i)
                EXPECT_EQ(Bits(other.coefficients[i]), Bits(standard.coefficients[i]));
            EXPECT_EQ(Bits(other.summary.condition_number), Bits(standard.summary.condition_number));
            EXPECT_EQ(other.summary.expected_digits, standard.summary.expected_digits);
        }
    }
}

}  // namespace
