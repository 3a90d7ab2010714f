// Small helpers for building and reading matrices in tests.
#ifndef VELKORA_TESTS_SUPPORT_MATRICES_H
#define VELKORA_TESTS_SUPPORT_MATRICES_H

#include <cstdint>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "Velkora.h"

namespace testmat {

using Rows = std::vector<std::vector<double>>;

// An owning matrix of cols columns holding the first cols values of every
// row (so also a matrix of columns and no rows).
inline CMatrix Owned(const Rows& rows, int cols) {
    const int r = static_cast<int>(rows.size());
    CMatrix m(cols, r, true);
    for (int i = 0; i < r; ++i) {
        for (int j = 0; j < cols; ++j) {
            m.Init(j, i, rows[i][j]);
        }
    }
    return m;
}

// An owning matrix holding rows (all of equal length).
inline CMatrix Owned(const Rows& rows) {
    return Owned(rows, rows.empty() ? 0 : static_cast<int>(rows[0].size()));
}

inline Rows Read(CMatrix& m) {
    Rows rows(m.m_nRows, std::vector<double>(m.m_nCols));
    for (int i = 0; i < m.m_nRows; ++i) {
        for (int j = 0; j < m.m_nCols; ++j) {
            rows[i][j] = m.Get(j, i);
        }
    }
    return rows;
}

inline std::uint64_t Bits(double x) {
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

inline std::vector<std::uint64_t> Bits(const std::vector<double>& v) {
    std::vector<std::uint64_t> out;
    for (double x : v) out.push_back(Bits(x));
    return out;
}

inline std::vector<std::uint64_t> Bits(const Rows& rows) {
    std::vector<std::uint64_t> out;
    for (const auto& row : rows) {
        for (double x : row) out.push_back(Bits(x));
    }
    return out;
}

// rows x cols values spread over many magnitudes and both signs, so that
// any change in the order of a sum shows in the last bits.
inline Rows Random(int rows, int cols, unsigned seed) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-8, 8);
    Rows out(rows, std::vector<double>(cols));
    for (auto& row : out) {
        for (double& x : row) x = std::ldexp(mantissa(gen), exponent(gen));
    }
    return out;
}

inline std::string Shape(int rows, int cols) {
    return std::to_string(rows) + "x" + std::to_string(cols);
}

}  // namespace testmat

#endif  // VELKORA_TESTS_SUPPORT_MATRICES_H
