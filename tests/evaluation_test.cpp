// Horner evaluation and rounding.
#include <climits>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Velkora.h"

namespace {

TEST(Horner, EvaluatesHighestPowerFirst) {
    struct Case { std::vector<double> c; double x; int degree; double value; };
    const Case cases[] = {
        {{2, 1}, 3, 1, 7},
        {{3, -2, 1}, 2, 2, 9},
        {{5}, 7, 0, 5},
        {{2, 1}, 1.5, 1, 4},
    };
    for (const Case& c : cases) {
        std::vector<double> coefficients = c.c;
        EXPECT_EQ(Gorner(coefficients.data(), c.x, c.degree), c.value)
            << "degree " << c.degree << " at " << c.x;
    }
}

TEST(Horner, NegativeDegreeReadsNothing) { EXPECT_EQ(Gorner(nullptr, 2.0, -1), 0.0); }

TEST(Horner, FirstStepMultipliesTooSoInfiniteOrNaNArgumentsGiveNaN) {
    double c[1] = {5};
    EXPECT_TRUE(std::isnan(Gorner(c, std::numeric_limits<double>::infinity(), 0)));
    EXPECT_TRUE(std::isnan(Gorner(c, std::numeric_limits<double>::quiet_NaN(), 0)));
}

TEST(Rounding, HalvesGoTowardZero) {
    struct Case { double x; int rounded; };
    const Case cases[] = {
        {2.4, 2}, {2.5, 2}, {std::nextafter(2.5, 3.0), 3}, {2.6, 3},
        {std::nextafter(0.5, 0.0), 0}, {0.5, 0}, {0.7, 1}, {3.0, 3},
        {0.0, 0}, {-0.0, 0}, {-0.5, 0}, {-0.7, -1}, {-1.5, -1},
        {-2.4, -2}, {-2.5, -2}, {-2.6, -3}, {-3.0, -3},
        {-2147483648.0, INT_MIN}, {2147483647.0, INT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Round(c.x), c.rounded) << "Round(" << c.x << ")";
    }
}

TEST(Rounding, SaturatesOutsideTheIntRangeAndGivesZeroForNaN) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { double x; int rounded; };
    const Case cases[] = {
        {2147483647.4, INT_MAX}, {2147483648.0, INT_MAX}, {1e300, INT_MAX}, {inf, INT_MAX},
        {-2147483648.0, INT_MIN}, {-2147483648.5, INT_MIN}, {-2147483648.6, INT_MIN},
        {-2147483649.0, INT_MIN}, {-1e300, INT_MIN}, {-inf, INT_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Round(c.x), c.rounded) << "Round(" << c.x << ")";
    }
}

}  // namespace
