#include "variable.h"

#include <algorithm>
#include <cmath>

#include "interval.h"

namespace {

// Below this fraction of the half-range the centre is rounded off: its
// digits finer than that would only make x - c inexact.
constexpr int kCentreGrain = 10;  // 2^-10 of the half-range

}  // namespace

double CentredVariable::Scale() const { return std::ldexp(1.0, exponent); }

double CentredVariable::At(double x) const { return std::ldexp(x - centre, -exponent); }

CentredVariable CentreAndScale(const std::vector<double>& x) {
    const auto [low, high] = std::minmax_element(x.begin(), x.end());
    const double middle = Middle(*low, *high);
    const double half = HalfWidth(*low, *high);
    CentredVariable v;
    if (half > 0) {
        int halfExponent = 0;
        std::frexp(half, &halfExponent);
        const int grain = halfExponent - kCentreGrain;
        v.centre = std::ldexp(std::nearbyint(std::ldexp(middle, -grain)), grain);
    } else {
        v.centre = middle;
    }
    // The largest power of two at most max |x - c| (1 when all are c), so
    // that the largest |t| is from 1 to 2: the powers of t of a high degree
    // then keep the normal equations' pivots clear of the solver's absolute
    // threshold, where |t| <= 1 would shrink them with t^(2 degree).
    double largest = 0;
    for (double value : {*low, *high}) {
        largest = std::max(largest, std::fabs(value / 2 - v.centre / 2));
    }
    if (largest > 0) {
        int e = 0;
        std::frexp(largest, &e);  // 2^(e-1) <= largest < 2^e, and max |x - c| = 2 largest
        v.exponent = e;
    }
    return v;
}

Map PowersOfXMap(const CentredVariable& variable, int degree) {
    const int size = degree + 1;
    // Binomials by Pascal's rule, exact in double-double far beyond
    // binomial(100, 50); the powers of -c/h, exact as the quotient is.
    std::vector<std::vector<DoubleDouble>> binomial(size, std::vector<DoubleDouble>(size));
    for (int p = 0; p < size; ++p) {
        binomial[p][0] = 1.0;
        for (int q = 1; q <= p; ++q) {
            binomial[p][q] =
                q == p ? DoubleDouble(1.0) : binomial[p - 1][q - 1] + binomial[p - 1][q];
        }
    }
    const double shift = -std::ldexp(variable.centre, -variable.exponent);
    std::vector<DoubleDouble> power(size);
    power[0] = 1.0;
    for (int i = 1; i < size; ++i) power[i] = power[i - 1] * shift;

    // (x - c)^p / h^p = sum over q of binomial(p, q) (-c/h)^(p-q) x^q / h^q.
    Map map;
    map.degree = degree;
    map.exponent = variable.exponent;
    map.rows.assign(size, std::vector<DoubleDouble>(size));
    for (int k = 0; k < size; ++k) {
        const int q = degree - k;
        for (int j = 0; j <= k; ++j) {
            const int p = degree - j;
            map.rows[k][j] = binomial[p][q] * power[p - q];
        }
    }
    return map;
}

double Map::Magnitude(int k, int j) const {
    return std::ldexp(std::fabs(rows[k][j].hi), -(degree - k) * exponent);
}

std::vector<double> Apply(const Map& map, const std::vector<double>& centred) {
    std::vector<double> result(map.rows.size());
    for (size_t k = 0; k < map.rows.size(); ++k) {
        DoubleDouble sum;
        for (size_t j = 0; j < centred.size(); ++j) sum = sum + map.rows[k][j] * centred[j];
        result[k] = std::ldexp(sum.Value(), -(map.degree - static_cast<int>(k)) * map.exponent);
    }
    return result;
}

double Deviation(const Map& map, const std::vector<std::vector<double>>& covariance, int k) {
    const std::vector<DoubleDouble>& row = map.rows[k];
    DoubleDouble total;
    for (size_t j = 0; j < row.size(); ++j) {
        DoubleDouble inner;
        for (size_t l = 0; l < row.size(); ++l) inner = inner + row[l] * covariance[j][l];
        total = total + row[j] * inner;
    }
    const double variance = total.Value();
    if (variance < 0) return -1;
    return std::ldexp(std::sqrt(variance), -(map.degree - k) * map.exponent);
}
