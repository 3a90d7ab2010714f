// velkora::fit of velkora/matrix.hpp, linked as a caller links it (Velkora_d
// and velkora_c): the accurate fit recovers a polynomial of abscissas far
// from zero, gives the bits of velkora_fit in both modes, treats weights as
// velkora_fit promises, evaluates through t, derives the textbook standard
// errors, and refuses misuse before any work.
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "matrices.h"
#include "velkora/matrix.hpp"
#include "velkora_c.h"

namespace {

using testmat::Bits;

// Every value of a fit, as bits, in one vector: two fits compare equal when
// all their results are the same doubles and ints.
std::vector<std::uint64_t> AllBits(const velkora::Fit& f) {
    std::vector<std::uint64_t> out = Bits(f.coefficients());
    for (std::uint64_t b : Bits(f.centred_coefficients())) out.push_back(b);
    for (int i = 0; i < f.covariance().rows(); ++i) {
        for (int j = 0; j < f.covariance().cols(); ++j) out.push_back(Bits(f.covariance()(i, j)));
    }
    for (double v : {f.centre(), f.scale(), f.residual_sum_of_squares(), f.r_squared(),
                     f.condition_number(), f.expected_digits()}) {
        out.push_back(Bits(v));
    }
    out.push_back(static_cast<std::uint64_t>(f.degrees_of_freedom()));
    out.push_back(static_cast<std::uint64_t>(f.refinements()));
    return out;
}

// 0.125 u^3 - 0.25 u^2 + 2 u + 3 with u = x - 2010, at the years 2000 ..
// 2020: every ordinate exact. In powers of x it is the exact expansion
// below, whose constant term is about 1e9 times the values it gives.
struct Years : ::testing::Test {
    static double P(double x) {
        const double u = x - 2010;
        return ((0.125 * u - 0.25) * u + 2) * u + 3;
    }
    Years() {
        for (int year = 2000; year <= 2020; ++year) {
            x.push_back(year);
            y.push_back(P(year));
            // A deterministic ripple of +-0.01, for fits that leave residuals.
            noisy.push_back(y.back() + 0.005 * ((year * 7) % 5 - 2));
        }
    }
    const std::vector<double> expanded = {0.125, -754, 1516044.5, -1016089167};
    std::vector<double> x, y, noisy;
};

TEST_F(Years, RecoversThePolynomialAndEvaluatesThroughT) {
    for (bool precise : {false, true}) {
        SCOPED_TRACE(precise ? "precise" : "centred");
        const std::optional<velkora::Fit> f = velkora::fit(x, y, 3, {}, precise);
        ASSERT_TRUE(f.has_value());
        ASSERT_EQ(f->degree(), 3);
        for (std::size_t k = 0; k < expanded.size(); ++k) {
            EXPECT_NEAR(f->coefficients()[k], expanded[k], 1e-12 * std::abs(expanded[k])) << k;
        }
        EXPECT_EQ(f->degrees_of_freedom(), 21 - 4);
        EXPECT_NEAR(f->r_squared(), 1.0, 1e-12);
        EXPECT_GE(f->expected_digits(), 12.0);
        // Through t the values keep their digits; between the years too.
        const std::vector<double> at = (*f)(x);
        ASSERT_EQ(at.size(), x.size());
        for (std::size_t k = 0; k < x.size(); ++k) {
            EXPECT_NEAR(at[k], y[k], 1e-12 * std::abs(y[k]) + 1e-12) << x[k];
            EXPECT_EQ(Bits(at[k]), Bits((*f)(x[k]))) << "the vector and the scalar differ";
        }
        EXPECT_NEAR((*f)(2010.5), P(2010.5), 1e-12);
        EXPECT_TRUE((*f)(std::vector<double>{}).empty());
    }
}

// The layer's values are velkora_fit's, each in its place, in both modes,
// weighted or not.
TEST_F(Years, ResultsAreTheBitsOfTheModule) {
    std::vector<double> w(x.size());
    for (std::size_t k = 0; k < w.size(); ++k) w[k] = 1.0 + 0.25 * static_cast<double>(k % 3);
    const std::vector<double>* const weightings[] = {nullptr, &w};
    for (int mode : {VELKORA_FIT_CENTRED, VELKORA_FIT_PRECISE}) {
        for (const std::vector<double>* weights : weightings) {
            SCOPED_TRACE("mode " + std::to_string(mode) + (weights ? ", weighted" : ""));
            const int n = static_cast<int>(x.size());
            std::vector<double> c(4), t(4), cov(16);
            velkora_fit_summary s;
            ASSERT_EQ(velkora_fit(n, x.data(), noisy.data(), weights ? weights->data() : nullptr, 3,
                                  mode, c.data(), t.data(), cov.data(), &s),
                      VELKORA_OK);
            const std::optional<velkora::Fit> f =
                velkora::fit(x, noisy, 3, weights ? *weights : std::vector<double>{},
                             mode == VELKORA_FIT_PRECISE);
            ASSERT_TRUE(f.has_value());
            std::vector<double> expected_values(x.size());
            ASSERT_EQ(velkora_fit_evaluate(3, t.data(), s.centre, s.scale, n, x.data(),
                                           expected_values.data()),
                      VELKORA_OK);
            std::vector<std::uint64_t> expected = Bits(c);
            for (std::uint64_t b : Bits(t)) expected.push_back(b);
            for (std::uint64_t b : Bits(cov)) expected.push_back(b);
            for (double v : {s.centre, s.scale, s.residual_sum_of_squares, s.r_squared,
                             s.condition_number, s.expected_digits}) {
                expected.push_back(Bits(v));
            }
            expected.push_back(static_cast<std::uint64_t>(s.degrees_of_freedom));
            expected.push_back(static_cast<std::uint64_t>(s.refinements));
            EXPECT_EQ(AllBits(*f), expected);
            EXPECT_EQ(Bits((*f)(x)), Bits(expected_values));
            // Abscissas that are not finite are carried through, not refused.
            const std::vector<double> odd = {std::numeric_limits<double>::infinity(),
                                             -std::numeric_limits<double>::infinity(),
                                             std::numeric_limits<double>::quiet_NaN()};
            std::vector<double> odd_values(odd.size());
            ASSERT_EQ(velkora_fit_evaluate(3, t.data(), s.centre, s.scale, 3, odd.data(),
                                           odd_values.data()),
                      VELKORA_OK);
            EXPECT_EQ(Bits((*f)(odd)), Bits(odd_values));
            for (double v : odd_values) EXPECT_FALSE(std::isfinite(v)) << v;
        }
    }
}

TEST_F(Years, WeightsActAsTheModulePromises) {
    std::vector<double> w(x.size());
    for (std::size_t k = 0; k < w.size(); ++k) w[k] = 0.5 + 0.125 * static_cast<double>(k % 5);
    const auto scaled = [&](double factor) {
        std::vector<double> out = w;
        for (double& v : out) v *= factor;
        return out;
    };
    const velkora::Fit plain = velkora::fit(x, noisy, 3).value();
    const velkora::Fit weighted = velkora::fit(x, noisy, 3, w).value();
    EXPECT_EQ(AllBits(velkora::fit(x, noisy, 3, std::vector<double>(x.size(), 1.0)).value()),
              AllBits(plain))
        << "weights of 1 are no weights";
    EXPECT_NE(Bits(weighted.coefficients()), Bits(plain.coefficients())) << "the weights were ignored";
    for (double factor : {8.0, 0.25, -1.0}) {
        SCOPED_TRACE("weights times " + std::to_string(factor));
        const velkora::Fit f = velkora::fit(x, noisy, 3, scaled(factor)).value();
        EXPECT_EQ(Bits(f.coefficients()), Bits(weighted.coefficients()));
        EXPECT_EQ(Bits(f.centred_coefficients()), Bits(weighted.centred_coefficients()));
        EXPECT_EQ(Bits(f(x)), Bits(weighted(x)));
        EXPECT_EQ(Bits(f.r_squared()), Bits(weighted.r_squared()));
        EXPECT_EQ(f.degrees_of_freedom(), weighted.degrees_of_freedom());
        // The residual sum of squares is in the weights given, the
        // standard errors in none.
        EXPECT_EQ(f.residual_sum_of_squares(), factor * factor * weighted.residual_sum_of_squares());
        EXPECT_EQ(Bits(f.standard_errors()), Bits(weighted.standard_errors()));
    }

    // A weight of 0 leaves its point out: the fit of the others, with one
    // degree of freedom fewer.
    std::vector<double> without_x = x, without_y = noisy, zero_last(x.size(), 1.0);
    without_x.pop_back();
    without_y.pop_back();
    zero_last.back() = 0.0;
    const velkora::Fit dropped = velkora::fit(without_x, without_y, 3).value();
    const velkora::Fit zeroed = velkora::fit(x, noisy, 3, zero_last).value();
    EXPECT_EQ(zeroed.degrees_of_freedom(), plain.degrees_of_freedom() - 1);
    EXPECT_EQ(zeroed.degrees_of_freedom(), dropped.degrees_of_freedom());
    for (std::size_t k = 0; k < 4; ++k) {
        const double c = dropped.coefficients()[k];
        EXPECT_NEAR(zeroed.coefficients()[k], c, 1e-12 * std::abs(c)) << k;
    }
}

// Small fits whose statistics the textbook formulas give: the mean of 1..5,
// and the line through (0, 1), (1, 3), (2, 2), (3, 5), (4, 4), which is
// 1.4 + 0.8 x with residual sum of squares 3.6 of the 10 about the mean.
TEST(FitStatistics, AreTheTextbookOnes) {
    const velkora::Fit mean = velkora::fit({0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}, 0).value();
    EXPECT_NEAR(mean.coefficients()[0], 3.0, 1e-15);
    EXPECT_NEAR(mean.covariance()(0, 0), 0.2, 1e-16);
    EXPECT_NEAR(mean.standard_errors()[0], std::sqrt(2.5 / 5), 1e-15) << "s / sqrt(n)";

    const velkora::Fit line = velkora::fit({0, 1, 2, 3, 4}, {1, 3, 2, 5, 4}, 1).value();
    const double expected_covariance[2][2] = {{0.1, -0.2}, {-0.2, 0.6}};  // (V^T V)^-1
    ASSERT_EQ(line.covariance().rows(), 2);
    ASSERT_EQ(line.covariance().cols(), 2);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            EXPECT_NEAR(line.covariance()(i, j), expected_covariance[i][j], 1e-15) << i << ", " << j;
        }
    }
    EXPECT_NEAR(line.coefficients()[0], 0.8, 1e-15);
    EXPECT_NEAR(line.coefficients()[1], 1.4, 1e-15);
    EXPECT_NEAR(line.residual_sum_of_squares(), 3.6, 1e-14);
    EXPECT_NEAR(line.r_squared(), 0.64, 1e-15);
    EXPECT_EQ(line.degrees_of_freedom(), 3);
    // s^2 = 3.6 / 3; the slope's error s / sqrt(Sxx), the intercept's
    // s sqrt(1 / n + xbar^2 / Sxx).
    const std::vector<double> errors = line.standard_errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NEAR(errors[0], std::sqrt(1.2 / 10), 1e-15);
    EXPECT_NEAR(errors[1], std::sqrt(1.2 * (0.2 + 0.4)), 1e-15);

    // As many points as coefficients: an exact fit with no degree of
    // freedom, so no standard error; flat ordinates have no r_squared.
    const velkora::Fit exact = velkora::fit({1, 2, 4}, {3, 3, 3}, 2).value();
    EXPECT_EQ(exact.degrees_of_freedom(), 0);
    for (double e : exact.standard_errors()) EXPECT_TRUE(std::isnan(e)) << e;
    EXPECT_TRUE(std::isnan(exact.r_squared()));
    EXPECT_EQ(exact(3.0), 3.0);
}

TEST(FitSingular, IsNoValue) {
    EXPECT_FALSE(velkora::fit({1, 1, 1}, {1, 2, 3}, 1).has_value()) << "one abscissa";
    EXPECT_FALSE(velkora::fit({1, 2, 1, 2}, {1, 2, 3, 4}, 2).has_value()) << "two abscissas";
    EXPECT_FALSE(velkora::fit({0, 1, 2, 3}, {1, 2, 3, 4}, 2, {1, 0, 0, 1}).has_value())
        << "two abscissas of non-zero weight";
    EXPECT_FALSE(velkora::fit({0, 1, 2}, {1, 2, 3}, 0, {0, 0, 0}, true).has_value())
        << "no weight at all";
}

// Each misuse, refused with std::invalid_argument whose text says what.
TEST(FitRefusals, NameWhatIsWrong) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> x = {0, 1, 2}, y = {1, 3, 5};
    struct Case { const char* name; std::function<void()> run; const char* says; };
    const Case cases[] = {
        {"negative degree", [&] { (void)velkora::fit(x, y, -1); }, "degree -1"},
        {"degree above 100", [] {
             const std::vector<double> many(200, 1.0);
             (void)velkora::fit(many, many, 101);
         }, "degree 101"},
        {"x and y of different lengths", [&] { (void)velkora::fit(x, {1, 2}, 1); }, "3 abscissas, 2 ordinates"},
        {"too few weights", [&] { (void)velkora::fit(x, y, 1, {1, 1}); }, "2 weights for 3 points"},
        {"fewer points than degree + 1", [&] { (void)velkora::fit(x, y, 3); }, "3 points"},
        {"a NaN abscissa", [&] { (void)velkora::fit({0, 1, nan}, y, 1); }, "x[2] = nan"},
        {"an infinite ordinate", [&] { (void)velkora::fit(x, {1, -inf, 5}, 1); }, "y[1] = -inf"},
        {"an infinite weight", [&] { (void)velkora::fit(x, y, 1, {inf, 1, 1}, true); }, "w[0] = inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.run();
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            const std::string text = e.what();
            EXPECT_EQ(text.rfind("velkora::fit: ", 0), 0u) << text;
            EXPECT_NE(text.find(c.says), std::string::npos) << text;
        }
    }
}

}  // namespace
