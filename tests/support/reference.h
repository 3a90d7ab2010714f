// Plain reference implementations for the tests and the fuzz target: each operation
// written out on std::vector in the most direct form, with the library's
// order of double operations and its pivot rules, so that results can be
// compared bit for bit.
#ifndef VELKORA_TESTS_SUPPORT_REFERENCE_H
#define VELKORA_TESTS_SUPPORT_REFERENCE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

namespace reference {

using Rows = std::vector<std::vector<double>>;
constexpr double kThreshold = 1e-10;

inline Rows Sum(const Rows& a, const Rows& b, double sign) {
    Rows c = a;
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < a[i].size(); ++j) c[i][j] = sign > 0 ? a[i][j] + b[i][j] : a[i][j] - b[i][j];
    return c;
}

inline Rows Scaled(const Rows& a, double x) {
    Rows c = a;
    for (auto& row : c)
        for (double& v : row) v = x * v;
    return c;
}

inline Rows Product(const Rows& a, const Rows& b, size_t inner, size_t cols) {
    Rows c(a.size(), std::vector<double>(cols));
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < cols; ++j) {
            double sum = 0.0;
            for (size_t k = 0; k < inner; ++k) sum = sum + a[i][k] * b[k][j];
            c[i][j] = sum;
        }
    return c;
}

inline Rows Transposed(const Rows& a, size_t cols) {
    Rows t(cols, std::vector<double>(a.size()));
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < cols; ++j) t[j][i] = a[i][j];
    return t;
}

inline bool Equal(const Rows& a, const Rows& b) {
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < a[i].size(); ++j)
            if (!(a[i][j] == b[i][j])) return false;
    return true;
}

// The pivot step: the largest |t[s][c]| (leftmost) rotated to column s in
// every row, slots along; then a strictly larger |t[r][s]| (uppermost)
// rotated to row s in columns s.. only, rhs along.
inline int Pivot(Rows& t, int s, std::vector<double>* rhs, std::vector<int>* slots) {
    const int n = static_cast<int>(t.size());
    double m = 0.0;
    int a = s;
    for (int c = s; c < n; ++c)
        if (std::fabs(t[s][c]) > m) { m = std::fabs(t[s][c]); a = c; }
    for (auto& row : t) std::rotate(row.begin() + s, row.begin() + a, row.begin() + a + 1);
    if (slots) std::rotate(slots->begin() + s, slots->begin() + a, slots->begin() + a + 1);
    int idx = s;
    for (int r = s; r < n; ++r)
        if (std::fabs(t[r][s]) > m) { m = std::fabs(t[r][s]); idx = r; }
    if (idx != s) {  // row idx to s, rows s..idx-1 one down, from column s on
        const std::vector<double> moved(t[idx].begin() + s, t[idx].end());
        for (int r = idx; r > s; --r) std::copy(t[r - 1].begin() + s, t[r - 1].end(), t[r].begin() + s);
        std::copy(moved.begin(), moved.end(), t[s].begin() + s);
    }
    if (rhs) std::rotate(rhs->begin() + s, rhs->begin() + idx, rhs->begin() + idx + 1);
    return std::fabs(t[s][s]) > kThreshold ? a + idx : -1;
}

// The step-by-step elimination in place: steps s = 0 .. n-2, each the pivot
// step and then every row below losing its factor times row s from column s
// on, rhs along. False at the first unusable pivot, with the moves of that
// step made; results receives the sum of the pivot results.
inline bool Eliminate(Rows& a, std::vector<double>* rhs, std::vector<int>* slots,
                      long long* results = nullptr) {
    const int n = static_cast<int>(a.size());
    long long sum = 0;
    for (int j = 0; j + 1 < n; ++j) {
        const int r = Pivot(a, j, rhs, slots);
        if (r < 0) return false;
        sum += r;
        for (int k = j + 1; k < n; ++k) {
            double f = a[k][j] / a[j][j];
            for (int l = j; l < n; ++l) a[k][l] = a[k][l] - f * a[j][l];
            if (rhs) (*rhs)[k] = (*rhs)[k] - f * (*rhs)[j];
        }
    }
    if (results) *results = sum;
    return true;
}

// The determinant from an eliminated table and the sum of its pivot results.
inline double DiagonalProduct(const Rows& w, long long results) {
    double product = 1.0;
    for (size_t i = 0; i < w.size(); ++i) product = product * w[i][i];
    return results % 2 != 0 ? product * -1.0 : product;
}

inline double Det(Rows w) {
    long long results = 0;
    if (!Eliminate(w, nullptr, nullptr, &results)) return 0.0;
    return DiagonalProduct(w, results);
}

// Back substitution on an eliminated system, the values put at their
// unknowns' places; none when the last pivot is unusable.
inline std::optional<std::vector<double>> BackSubstitute(const Rows& a, const std::vector<double>& b,
                                                         const std::vector<int>& slots) {
    const int n = static_cast<int>(a.size());
    if (n > 0 && !(std::fabs(a[n - 1][n - 1]) > kThreshold)) return std::nullopt;
    std::vector<double> value(n);
    for (int i = n - 1; i >= 0; --i) {
        double s = 0.0;
        for (int c = n - 1; c > i; --c) s = s + value[c] * a[i][c];
        value[i] = (b[i] - s) / a[i][i];
    }
    std::vector<double> x(n);
    for (int j = 0; j < n; ++j)
        for (int p = 0; p < n; ++p)
            if (slots[p] == j) { x[j] = value[p]; break; }
    return x;
}

// Solves in place: a and b end as the library leaves the caller's system.
inline std::optional<std::vector<double>> SolveInPlace(Rows& a, std::vector<double>& b) {
    const int n = static_cast<int>(a.size());
    std::vector<int> slots(n);
    for (int p = 0; p < n; ++p) slots[p] = p;
    if (!Eliminate(a, &b, &slots)) return std::nullopt;
    return BackSubstitute(a, b, slots);
}

inline std::optional<std::vector<double>> Solve(Rows a, std::vector<double> b) {
    return SolveInPlace(a, b);
}

inline int Rank(Rows w, int cols) {
    const int rows = static_cast<int>(w.size());
    int rank = 0;
    for (int s = 0; s < std::min(rows, cols); ++s) {
        double m = 0.0;
        int pr = s, pc = s;
        for (int i = s; i < rows; ++i)
            for (int j = s; j < cols; ++j)
                if (std::fabs(w[i][j]) > m) { m = std::fabs(w[i][j]); pr = i; pc = j; }
        if (!(m > kThreshold)) break;
        std::swap(w[s], w[pr]);
        for (auto& row : w) std::swap(row[s], row[pc]);
        ++rank;
        for (int k = s + 1; k < rows; ++k) {
            double f = w[k][s] / w[s][s];
            for (int j = s; j < cols; ++j) w[k][j] = w[k][j] - f * w[s][j];
        }
    }
    return rank;
}

inline Rows Powers(const std::vector<double>& x, int cols) {
    Rows p(x.size(), std::vector<double>(cols, 0.0));
    for (size_t i = 0; i < x.size(); ++i) {
        if (cols > 0) p[i][cols - 1] = 1.0;
        for (int k = cols - 1; k >= 1; --k) p[i][k - 1] = x[i] * p[i][k];
    }
    return p;
}

inline std::optional<std::vector<double>> Fit(const std::vector<double>& x,
                                              const std::vector<double>& y, int m) {
    Rows p = Powers(x, m + 1);
    Rows normal(m + 1, std::vector<double>(m + 1));
    std::vector<double> rhs(m + 1);
    for (int i = 0; i <= m; ++i) {
        for (int j = 0; j <= m; ++j) {
            double s = 0.0;
            for (size_t k = 0; k < x.size(); ++k) s = s + p[k][i] * p[k][j];
            normal[i][j] = s;
        }
        double s = 0.0;
        for (size_t k = 0; k < x.size(); ++k) s = s + p[k][i] * y[k];
        rhs[i] = s;
    }
    return Solve(normal, rhs);
}

inline double Horner(const std::vector<double>& c, double x, int n) {
    double s = 0.0;
    for (int k = 0; k <= n; ++k) s = s * x + c[k];
    return s;
}

inline int Round(double x) {
    if (std::isnan(x)) return 0;
    double a = std::fabs(x);
    double f = a - std::floor(a);
    double r = (f > 0.5) == (x > 0.0) ? std::ceil(x) : std::floor(x);
    if (r >= 2147483647.0) return INT_MAX;
    if (r <= -2147483648.0) return INT_MIN;
    return static_cast<int>(r);
}

}  // namespace reference

#endif  // VELKORA_TESTS_SUPPORT_REFERENCE_H
