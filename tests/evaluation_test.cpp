// Horner evaluation and rounding.
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "Velkora.h"
#include "polynomial/round.h"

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

// The rule by floor and ceiling, to hold the conversion the library takes
// below 2^31 - 1 to it.
int ByFloorAndCeiling(double x) {
    const double magnitude = std::fabs(x);
    const double fraction = magnitude - std::floor(magnitude);
    const double whole = fraction > 0.5 ? (x > 0.0 ? std::ceil(x) : std::floor(x))
                                        : (x > 0.0 ? std::floor(x) : std::ceil(x));
    if (std::isnan(whole)) return 0;
    if (whole >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (whole <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(whole);
}

TEST(Rounding, OneValueAndManyFollowTheFloorAndCeilingRuleEverywhere) {
    std::vector<double> values;
    // Around the end of the conversion's range, the halves of large and
    // small wholes, and the smallest magnitudes.
    for (double edge : {2147483647.0, 2147483646.5, 1073741824.5, 4503599627370495.5, 0.5, 1.5,
                        std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min()}) {
        double below = edge, above = edge;
        for (int step = 0; step < 4; ++step) {
            values.insert(values.end(), {below, above, -below, -above});
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, HUGE_VAL);
        }
    }
    // Every binade of doubles, random mantissas and signs.
    std::mt19937_64 random(20270103);
    for (int exponent = 0; exponent < 2047; ++exponent) {
        for (int k = 0; k < 8; ++k) {
            const std::uint64_t bits = (random() & 0x800FFFFFFFFFFFFFull) | (std::uint64_t(exponent) << 52);
            double x;
            std::memcpy(&x, &bits, sizeof x);
            values.push_back(x);
        }
    }
    std::vector<int> many(values.size());
    velkora::RoundMany(values.data(), static_cast<int>(values.size()), many.data());
    for (std::size_t k = 0; k < values.size(); ++k) {
        const int expected = ByFloorAndCeiling(values[k]);
        ASSERT_EQ(Round(values[k]), expected) << "Round(" << values[k] << ")";
        ASSERT_EQ(many[k], expected) << "RoundMany at " << values[k];
    }
}

}  // namespace
