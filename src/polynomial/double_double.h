// Numbers carried as the unevaluated sum of two doubles, hi + lo with
// |lo| <= half an ulp of hi: about 32 significant digits from double
// arithmetic alone. The accurate fit converts its coefficients and their
// covariance from the centred variable to powers of x in them, where double
// sums would cancel away the digits (abscissas near 1.77e9 at degree 3 give
// terms of 1e28 whose sum is 1e4), and its precise mode carries residuals
// and their sums in them.
//
// The error-free steps (Knuth's two-sum, Dekker's product by splitting)
// need every operation rounded on its own, as the project's flags compile
// them: no multiply and add fused into one rounding. Only +, - and x, so
// every build gives the same bits.
#ifndef VELKORA_SRC_POLYNOMIAL_DOUBLE_DOUBLE_H
#define VELKORA_SRC_POLYNOMIAL_DOUBLE_DOUBLE_H

namespace velkora {

struct DoubleDouble {
    double hi = 0;
    double lo = 0;

    DoubleDouble() = default;
    DoubleDouble(double value) : hi(value) {}  // exactly
    DoubleDouble(double high, double low) : hi(high), lo(low) {}

    double Value() const { return hi + lo; }
};

namespace double_double {

// a + b = s + e exactly.
inline DoubleDouble TwoSum(double a, double b) {
    const double s = a + b;
    const double v = s - a;
    return {s, (a - (s - v)) + (b - v)};
}

// s + e = a + b exactly, for |a| >= |b|.
inline DoubleDouble FastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// a * b = p + e exactly (barring overflow), with a and b split into halves
// of 26 bits whose products are exact.
inline DoubleDouble TwoProduct(double a, double b) {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1
    const double p = a * b;
    const double ca = kSplitter * a, cb = kSplitter * b;
    const double ah = ca - (ca - a), al = a - ah;
    const double bh = cb - (cb - b), bl = b - bh;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

}  // namespace double_double

inline DoubleDouble operator+(const DoubleDouble& a, const DoubleDouble& b) {
    const DoubleDouble s = double_double::TwoSum(a.hi, b.hi);
    const DoubleDouble t = double_double::TwoSum(a.lo, b.lo);
    DoubleDouble r = double_double::FastTwoSum(s.hi, s.lo + t.hi);
    return double_double::FastTwoSum(r.hi, r.lo + t.lo);
}

inline DoubleDouble operator*(const DoubleDouble& a, const DoubleDouble& b) {
    const DoubleDouble p = double_double::TwoProduct(a.hi, b.hi);
    return double_double::FastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

inline DoubleDouble operator-(const DoubleDouble& a) { return {-a.hi, -a.lo}; }

}  // namespace velkora

#endif  // VELKORA_SRC_POLYNOMIAL_DOUBLE_DOUBLE_H
