// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the Velkora developers
//
// Velkora for new C++ code: matrices with value semantics over the same module.
//
//     #include <velkora/matrix.hpp>
//
//     velkora::Matrix a{{1, 2}, {3, 4}};      // rows first: a(1, 0) is 3
//     velkora::Matrix m = a * a * a + a;      // every intermediate is released
//     m -= velkora::Matrix::identity(2);
//     m /= 4.0;                               // a power of two: exact
//     double d = velkora::det(m);
//     auto x = velkora::solve(a, {5, 6});     // std::nullopt when singular
//     std::cout << -a;                        // "-1 -2\n-3 -4\n"
//
// Header only: everything here is inline and calls nothing but the module's
// twenty entry points, so it works with every build of the module, and gives
// exactly the bits of the corresponding CMatrix calls. The one exception is
// velkora::fit, the accurate fit, which calls velkora_fit and
// velkora_fit_evaluate of the C interface module velkora_c (velkora_c.h) and
// gives their bits: it is declared where velkora_c.h is found, and a program
// that calls it links velkora_c beside Velkora_d (see velkora::fit below).
//
// Ownership
//   A Matrix always owns its storage: copying makes an independent copy,
//   moving takes the storage (the source is left empty, 0 x 0), and the
//   destructor releases it. Operators and functions take their operands as
//   const references, leave them alone and return new values, so chains such
//   as a * b * c + d release every intermediate.
//
// Errors
//   - The module's allocation failure arrives as velkora::allocation_failure,
//     derived from std::bad_alloc; what() is the module's own text. Every
//     intermediate is owned when it can arise, so nothing is left allocated.
//   - Misuse that the module leaves to its callers is reported here:
//     std::invalid_argument for negative or mismatched dimensions, a
//     non-square det or solve, ragged rows, a negative degree, too few points,
//     a divisor that is not a power of two; std::out_of_range for an index
//     outside the matrix in at().
//   - Non-finite values, one rule: det, rank, solve, polyfit and fit refuse
//     an infinity or a NaN anywhere in their input with
//     std::invalid_argument, found before any work, whose text names the
//     first one by its place and value ("velkora::det: a(1, 0) = nan is not
//     finite", "velkora::polyfit: ordinate y[2] = inf is not finite"): the
//     module's pivot rule would read them as singular or as usable pivots
//     and give results of no meaning. The arithmetic that has a meaning for
//     them carries them through as IEEE arithmetic (and numpy) does: the
//     product a * b and a * v, +, -, scaling, transpose(), ==, and the
//     values of a Polynomial or a Fit (a NaN or an infinity at x, or among
//     a Polynomial's coefficients, gives what Horner's scheme gives).
//   - Matrix{2, 3} and a floating-point size (Matrix(2.7, 3)) do not compile:
//     braces hold rows, sizes are whole numbers in parentheses.
//   - A numerically singular case is a value, as in the module: det gives
//     0.0, solve, polyfit and fit give std::nullopt, by the pivot rule and
//     the zero threshold that Velkora.h states.
//
// Threads: distinct Matrix objects never share storage and may be used from
// different threads at once.
#ifndef VELKORA_MATRIX_HPP
#define VELKORA_MATRIX_HPP

// Say so at once rather than in a page of errors about std::optional; the
// CMake target Velkora::Velkora asks for C++17 by itself, pkg-config cannot.
#if (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) < 201703L
#error "velkora/matrix.hpp needs C++17 (-std=c++17, /std:c++17); Velkora.h alone does not"
#else

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>
#if !defined(__cpp_lib_to_chars)
#include <iomanip>
#include <locale>
#include <sstream>
#endif

#include "Velkora.h"
// The C interface module's declarations, for velkora::fit. They are installed
// with that module's development files (Velkora::velkora_c, velkora_c.pc),
// which not every installation has: without them velkora::fit is not
// declared, and the rest of this header is as it is.
#if __has_include("velkora_c.h")
#include "velkora_c.h"
#endif

namespace velkora {

// The module's allocation failure, catchable as std::bad_alloc.
class allocation_failure : public std::bad_alloc {
public:
    explicit allocation_failure(const char* text) noexcept : text_(text) {}
    // The module's text, "There is no memory !!!" (static storage).
    const char* what() const noexcept override { return text_; }

private:
    const char* text_;
};

namespace detail {

// Runs one call into the module and turns its allocation failure (a thrown
// char* to the module's static text) into allocation_failure.
template <class Call>
decltype(auto) guarded(Call&& call) {
    try {
        return call();
    } catch (const char* text) {
        throw allocation_failure(text);
    }
}

// The module's members take their matrix as modifiable even when they only
// read it. This serves the ones that only read: the operators, Transp, Det,
// Rang. Never Gauss, which works in place.
inline CMatrix& reading(const CMatrix& m) { return const_cast<CMatrix&>(m); }

inline std::string shape(int rows, int cols) {
    return std::to_string(rows) + "x" + std::to_string(cols);
}

// A length the module can take as an int, or invalid_argument.
inline int length(std::size_t n, const char* what) {
    if (n > static_cast<std::size_t>(INT_MAX)) {
        throw std::invalid_argument(std::string("velkora: ") + what + " too long");
    }
    return static_cast<int>(n);
}

// The checks below read a double's bits rather than compute with it, so the
// caller's floating-point state (traps on a signalling NaN, denormals taken
// as zero) plays no part in them.
inline std::uint64_t bits(double x) {
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

inline bool finite(double x) { return (bits(x) >> 52 & 0x7ff) != 0x7ff; }


// 1 / s when s is +-2^k with -1023 <= k <= 1023, so that 1 / s = +-2^-k is a
// double too (2^-1023 a subnormal one); nothing for any other s.
inline std::optional<double> power_of_two_reciprocal(double s) {
    const std::uint64_t u = bits(s);
    const std::uint64_t sign = u & (std::uint64_t{1} << 63);
    const std::uint64_t exponent = u >> 52 & 0x7ff;
    const std::uint64_t fraction = u & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t half_fraction = std::uint64_t{1} << 51;  // 2^-1023 as a subnormal
    std::uint64_t r;
    if (exponent == 0 && fraction == half_fraction) {
        r = sign | std::uint64_t{2046} << 52;  // 1 / 2^-1023 = 2^1023
    } else if (exponent == 0 || exponent == 0x7ff || fraction != 0) {
        return std::nullopt;  // zero, subnormal, infinite, NaN, or not a power of two
    } else if (exponent == 2046) {
        r = sign | half_fraction;  // 1 / 2^1023 = 2^-1023
    } else {
        r = sign | (2046 - exponent) << 52;  // 1 / 2^(e - 1023) = 2^(1023 - e)
    }
    double out;
    std::memcpy(&out, &r, sizeof out);
    return out;
}

// x as text: the shortest digits that read back to x (std::to_chars), or 17
// significant digits with a standard library that has no to_chars for
// doubles; "inf", "-inf", "nan" or "-nan" for the others. Never the stream's
// locale: the decimal point is always '.'.
inline std::string digits(double x) {
#if defined(__cpp_lib_to_chars)
    char text[32];  // the longest form, "-2.2250738585072014e-308", takes 24
    return std::string(text, std::to_chars(text, text + sizeof text, x).ptr);
#else
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::setprecision(std::numeric_limits<double>::max_digits10) << x;
    return out.str();
#endif
}

// The place of the first of the n values that is not finite; n when all are.
inline std::size_t first_not_finite(const double* values, std::size_t n) {
    return static_cast<std::size_t>(
        std::find_if(values, values + n, [](double x) { return !finite(x); }) - values);
}

// The refusal of a value that is not finite: "<place> = <value> is not finite".
[[noreturn]] inline void not_finite(const std::string& place, double value) {
    throw std::invalid_argument(place + " = " + digits(value) + " is not finite");
}

// Every one of the n values finite, or invalid_argument naming the first
// that is not: "<opening><index><closing> = <value> is not finite".
inline void require_finite(const double* values, std::size_t n, const std::string& opening,
                           const char* closing) {
    const std::size_t bad = first_not_finite(values, n);
    if (bad != n) not_finite(opening + std::to_string(bad) + closing, values[bad]);
}

// Every element of m finite, or invalid_argument naming the first that is
// not, row by row: "<who>: a(<row>, <column>) = <value> is not finite". The
// text is built only for the refusal, so a finite matrix costs its
// comparisons alone.
inline void require_finite(const CMatrix& m, const char* who) {
    const std::size_t cols = static_cast<std::size_t>(m.m_nCols);
    for (int i = 0; i < m.m_nRows; ++i) {
        const std::size_t bad = first_not_finite(m.m_pData[i], cols);
        if (bad != cols) {
            not_finite(std::string(who) + ": a(" + std::to_string(i) + ", " + std::to_string(bad) +
                           ")",
                       m.m_pData[i][bad]);
        }
    }
}

// The points of a fit of the degree (not negative), as the function who
// takes them: as many ordinates as abscissas, at least degree + 1 of them,
// a count an int holds, every value finite; else invalid_argument. The
// number of points.
inline int checked_points(const char* who, const std::vector<double>& x,
                          const std::vector<double>& y, int degree) {
    const std::string name = who;
    if (x.size() != y.size()) {
        throw std::invalid_argument(name + ": " + std::to_string(x.size()) + " abscissas, " +
                                    std::to_string(y.size()) + " ordinates");
    }
    if (x.size() < static_cast<std::size_t>(degree) + 1) {
        throw std::invalid_argument(name + ": " + std::to_string(x.size()) +
                                    " points cannot determine a polynomial of degree " +
                                    std::to_string(degree));
    }
    const int n = length(x.size(), "point list");
    require_finite(x.data(), x.size(), name + ": abscissa x[", "]");
    require_finite(y.data(), y.size(), name + ": ordinate y[", "]");
    return n;
}

}  // namespace detail

class Matrix {
public:
    // 0 x 0, holding no storage.
    Matrix() noexcept {}

    // rows x cols zeros. Negative dimensions: std::invalid_argument. Explicit,
    // so that no pair of numbers turns into a Matrix unasked (f({2, 3}) for a
    // Matrix parameter); Matrix{2, 3} is refused below.
    explicit Matrix(int rows, int cols) {
        if (rows < 0 || cols < 0) {
            throw std::invalid_argument("velkora::Matrix: negative dimension " +
                                        detail::shape(rows, cols));
        }
        allocate(rows, cols);
        for (int i = 0; i < rows; ++i) std::fill(m_.m_pData[i], m_.m_pData[i] + cols, 0.0);
    }

    // A floating-point size would be truncated without a word (Matrix(2.7, 3)
    // as 2 x 3): it does not compile.
    template <class Rows, class Cols,
              std::enable_if_t<std::is_floating_point_v<Rows> || std::is_floating_point_v<Cols>,
                               int> = 0>
    Matrix(Rows rows, Cols cols) = delete;

    // The given rows, all of one length: Matrix{{1, 2, 3}, {4, 5, 6}} is 2 x 3.
    // Rows of different lengths: std::invalid_argument.
    Matrix(std::initializer_list<std::initializer_list<double>> rows) { assign_rows(rows); }

    // Braces hold rows, so Matrix{2, 3} (or Matrix{1.5, 2}) would be taken for
    // a 2 x 3 matrix of zeros where a row of values was meant: it does not
    // compile. A row is Matrix{{2, 3}}; sizes take parentheses, Matrix(2, 3).
    template <class Value, std::enable_if_t<std::is_arithmetic_v<Value>, int> = 0>
    Matrix(std::initializer_list<Value> values) = delete;

    // The same from rows known at run time, such as numbers read from a file.
    // Rows of different lengths: std::invalid_argument.
    explicit Matrix(const std::vector<std::vector<double>>& rows) { assign_rows(rows); }

    // The n x n identity: ones on the diagonal, zeros elsewhere. n < 0:
    // std::invalid_argument; a floating-point n does not compile.
    [[nodiscard]] static Matrix identity(int n) {
        Matrix m(n, n);
        for (int i = 0; i < n; ++i) m(i, i) = 1.0;
        return m;
    }
    template <class Order, std::enable_if_t<std::is_floating_point_v<Order>, int> = 0>
    static Matrix identity(Order n) = delete;

    // An independent copy of other's elements, bit for bit.
    Matrix(const Matrix& other) {
        if (other.m_.m_pData != nullptr) {
            // Assigning from an owning matrix copies its elements into new,
            // owned storage; on failure m_ still holds nothing.
            detail::guarded([&] { m_ = other.m_; });
        }
    }

    // Takes other's storage without copying; other is left 0 x 0.
    Matrix(Matrix&& other) noexcept { take(other); }

    Matrix& operator=(const Matrix& other) {
        if (this != &other) {
            Matrix copy(other);  // all that can fail happens before this changes
            take(copy);
        }
        return *this;
    }

    Matrix& operator=(Matrix&& other) noexcept {
        Matrix taken(std::move(other));
        take(taken);
        return *this;
    }

    ~Matrix() = default;  // m_ owns its storage and releases it

    int rows() const noexcept { return m_.m_nRows; }
    int cols() const noexcept { return m_.m_nCols; }

    // The element in row `row` and column `col`, counted from 0; unchecked.
    double& operator()(int row, int col) { return m_.m_pData[row][col]; }
    double operator()(int row, int col) const { return m_.m_pData[row][col]; }

    // As operator(), checked: an index outside the matrix gives std::out_of_range.
    double at(int row, int col) const {
        if (row < 0 || row >= rows() || col < 0 || col >= cols()) {
            throw std::out_of_range("velkora::Matrix::at(" + std::to_string(row) + ", " +
                                    std::to_string(col) + ") outside " +
                                    detail::shape(rows(), cols()));
        }
        return (*this)(row, col);
    }

    // Element-wise sum and difference of matrices of one shape.
    friend Matrix operator+(const Matrix& a, const Matrix& b) {
        same_shape(a, b, "a + b");
        return adopt([&] { return detail::reading(a.m_) + b.m_; });
    }
    friend Matrix operator-(const Matrix& a, const Matrix& b) {
        same_shape(a, b, "a - b");
        return adopt([&] { return detail::reading(a.m_) - b.m_; });
    }

    // -a: every element times -1.0, the module's scalar product, which is
    // exact (a NaN stays a NaN).
    Matrix operator-() const { return *this * -1.0; }

    // Matrix product: a.cols() == b.rows(); each element sums its terms in
    // ascending order from 0.0. Infinities and NaNs are carried through, as
    // numpy.matmul carries them (inf * 0 is a NaN), not refused.
    friend Matrix operator*(const Matrix& a, const Matrix& b) {
        if (a.cols() != b.rows()) {
            throw std::invalid_argument("velkora: a * b of " + detail::shape(a.rows(), a.cols()) +
                                        " and " + detail::shape(b.rows(), b.cols()));
        }
        return adopt([&] { return detail::reading(a.m_) * b.m_; });
    }

    // scalar * element, on either side.
    friend Matrix operator*(const Matrix& a, double s) {
        return adopt([&] { return detail::reading(a.m_) * s; });
    }
    friend Matrix operator*(double s, const Matrix& a) { return a * s; }

    // a / s for s = +-2^k, -1023 <= k <= 1023: every element x becomes x / s,
    // exactly. The module has no division; it multiplies by 1 / s, which for
    // these s is a double, so that each product is the exact quotient rounded
    // once, as x / s would be. Any other s (3.0, 0.0, a power of two whose
    // reciprocal is no double, an infinity, a NaN) is std::invalid_argument:
    // write a * (1.0 / s) to multiply by the rounded reciprocal.
    friend Matrix operator/(const Matrix& a, double s) {
        const std::optional<double> reciprocal = detail::power_of_two_reciprocal(s);
        if (!reciprocal) {
            throw std::invalid_argument("velkora: a / " + detail::digits(s) +
                                        " divides by a power of two only (+-2^k, -1023 <= k <= "
                                        "1023); a * (1.0 / s) multiplies by the reciprocal");
        }
        return a * *reciprocal;
    }

    // a += b is a = a + b, and so for -=, *= and /=: the same bits and the same
    // exceptions. The result is complete before a changes, so on an exception
    // a is as it was; a += a is fine.
    Matrix& operator+=(const Matrix& b) { return *this = *this + b; }
    Matrix& operator-=(const Matrix& b) { return *this = *this - b; }
    Matrix& operator*=(const Matrix& b) { return *this = *this * b; }
    Matrix& operator*=(double s) { return *this = *this * s; }
    Matrix& operator/=(double s) { return *this = *this / s; }

    // Matrix times vector (v.size() == a.cols()): a one-column matrix.
    friend Matrix operator*(const Matrix& a, const std::vector<double>& v) {
        if (v.size() != static_cast<std::size_t>(a.cols())) {
            throw std::invalid_argument("velkora: a * v of " + detail::shape(a.rows(), a.cols()) +
                                        " and " + std::to_string(v.size()) + " values");
        }
        return adopt([&] { return detail::reading(a.m_) * v.data(); });
    }

    // Same shape and every element equal as doubles (0.0 equals -0.0, a NaN
    // equals nothing). Matrices of different shapes are never equal.
    friend bool operator==(const Matrix& a, const Matrix& b) {
        return a.rows() == b.rows() && a.cols() == b.cols() && detail::reading(a.m_) == b.m_;
    }
    friend bool operator!=(const Matrix& a, const Matrix& b) { return !(a == b); }

    // The transpose, every element copied bit for bit.
    [[nodiscard]] Matrix transpose() const {
        return adopt([&] { return detail::reading(m_).Transp(); });
    }

    // The module's matrix, for code that uses CMatrix directly. It owns its
    // storage (it holds none when this is 0 x 0 from the default constructor
    // or a move) and lives as long as this Matrix is neither changed nor
    // moved from. It may be the right operand of CMatrix's operators. The
    // module's members need a modifiable matrix: copy it first,
    //     CMatrix c = m.core();   // copying an owner copies the elements:
    //                             // c owns them and releases them
    // and keep the hand-over rule for what they return: results do not own
    // their storage, so assign each to an empty CMatrix (CMatrix p; p = c * c;).
    const CMatrix& core() const noexcept { return m_; }

private:
    // Storage for rows, a list of lists or a vector of vectors, and their
    // values. Ragged rows are refused before anything is obtained.
    template <class RowList>
    void assign_rows(const RowList& rows) {
        const std::size_t width = rows.size() == 0 ? 0 : rows.begin()->size();
        for (const auto& row : rows) {
            if (row.size() != width) {
                throw std::invalid_argument("velkora::Matrix: rows of " + std::to_string(width) +
                                            " and " + std::to_string(row.size()) + " values");
            }
        }
        allocate(detail::length(rows.size(), "row list"), detail::length(width, "row"));
        int i = 0;
        for (const auto& row : rows) std::copy(row.begin(), row.end(), m_.m_pData[i++]);
    }

    // New storage for rows x cols, elements not set.
    void allocate(int rows, int cols) {
        // Create on an empty matrix; a failure leaves it holding nothing.
        detail::guarded([&] { m_.Create(cols, rows, true); });
    }

    // A Matrix owning the module's result. The result does not own its
    // storage; assigning it to the empty m_ makes m_ the owner, and nothing
    // can fail between the result's arrival and that assignment.
    template <class Call>
    static Matrix adopt(Call&& call) {
        Matrix out;
        detail::guarded([&] { out.m_ = call(); });
        return out;
    }

    // This matrix gets other's storage and other gets this one's.
    void take(Matrix& other) noexcept {
        std::swap(m_.m_pData, other.m_.m_pData);
        std::swap(m_.m_nCols, other.m_.m_nCols);
        std::swap(m_.m_nRows, other.m_.m_nRows);
        std::swap(m_.m_bOwner, other.m_.m_bOwner);
    }

    static void same_shape(const Matrix& a, const Matrix& b, const char* what) {
        if (a.rows() != b.rows() || a.cols() != b.cols()) {
            throw std::invalid_argument(std::string("velkora: ") + what + " of " +
                                        detail::shape(a.rows(), a.cols()) + " and " +
                                        detail::shape(b.rows(), b.cols()));
        }
    }

    CMatrix m_;  // owns its storage, or holds none (m_pData null, 0 x 0)
};

// The rows of m, one line each, ending in '\n'; the elements of a row
// separated by a space, each column right-aligned to its widest element;
// every element in the shortest digits that read back to the same double
// (std::strtod, std::from_chars, >> on a stream of the classic locale), a NaN
// as nan or -nan. Nothing for a matrix of no rows, an empty line for each row
// of a matrix of no columns. The stream's precision, locale and width are not
// used (the width is reset, as by any output).
inline std::ostream& operator<<(std::ostream& os, const Matrix& m) {
    const std::size_t cols = static_cast<std::size_t>(m.cols());
    std::vector<std::string> cells;
    cells.reserve(static_cast<std::size_t>(m.rows()) * cols);
    std::vector<std::size_t> width(cols, 0);
    for (int i = 0; i < m.rows(); ++i) {
        for (std::size_t j = 0; j < cols; ++j) {
            cells.push_back(detail::digits(m(i, static_cast<int>(j))));
            width[j] = std::max(width[j], cells.back().size());
        }
    }
    std::string text;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const std::size_t j = k % cols;
        if (j != 0) text += ' ';
        text.append(width[j] - cells[k].size(), ' ');
        text += cells[k];
        if (j + 1 == cols) text += '\n';
    }
    if (cols == 0) text.assign(static_cast<std::size_t>(m.rows()), '\n');
    os.width(0);
    return os.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The determinant of a square matrix, as CMatrix::Det (0.0 at the first
// unusable pivot, the last one untested; 1.0 for 0 x 0). Every element
// finite: an infinity or a NaN is std::invalid_argument naming it, found
// before any work (the module would read a NaN pivot as a zero one and give
// 0.0, or carry an infinity into a product of no meaning).
[[nodiscard]] inline double det(const Matrix& a) {
    if (a.rows() != a.cols()) {
        throw std::invalid_argument("velkora::det of a " + detail::shape(a.rows(), a.cols()) +
                                    " matrix");
    }
    detail::require_finite(a.core(), "velkora::det");
    return detail::guarded([&] { return detail::reading(a.core()).Det(); });
}

// The rank, as CMatrix::Rang: the usable pivots under complete pivoting.
// Every element finite, as for det: the module's search for the largest
// pivot passes over a NaN, so a NaN would lower the rank without a word.
[[nodiscard]] inline int rank(const Matrix& a) {
    detail::require_finite(a.core(), "velkora::rank");
    return detail::guarded([&] { return detail::reading(a.core()).Rang(); });
}

// The solution x of a x = b, as CMatrix::Gauss: std::nullopt at an unusable
// pivot, the last one included. a must be
// square and b hold a.rows() values, all finite: an infinity or a NaN in a or
// b is std::invalid_argument, found before any work. (The module calls a NaN
// pivot unusable, which would read as singular, takes an infinite one as
// usable, and returns NaNs or infinities for a right-hand side that is not
// finite.) A finite system can still have a solution that overflows.
[[nodiscard]] inline std::optional<std::vector<double>> solve(const Matrix& a,
                                                              const std::vector<double>& b) {
    if (a.rows() != a.cols()) {
        throw std::invalid_argument("velkora::solve with a " + detail::shape(a.rows(), a.cols()) +
                                    " matrix");
    }
    if (b.size() != static_cast<std::size_t>(a.rows())) {
        throw std::invalid_argument("velkora::solve: " + std::to_string(b.size()) +
                                    " right-hand values for " + std::to_string(a.rows()) + " rows");
    }
    const int n = a.rows();
    detail::require_finite(a.core(), "velkora::solve");
    detail::require_finite(b.data(), b.size(), "velkora::solve: b[", "]");
    std::vector<double> x(b.size());
    double none = 0.0;  // Gauss returns the array it is given: never null here
    double* out = n == 0 ? &none : x.data();
    const bool solved = detail::guarded([&] {
        // Gauss eliminates in place, so it works on copies owned here; both
        // are released on every way out.
        CMatrix system;
        system = a.core();  // from an owner (or from nothing): owned
        CMatrix rhs(1, n, true);
        for (int i = 0; i < n; ++i) rhs.m_pData[i][0] = b[static_cast<std::size_t>(i)];
        return system.Gauss(rhs, out) != nullptr;
    });
    if (!solved) return std::nullopt;
    return x;
}

// A polynomial, coefficients highest power first (the layout of Mnkm and
// Gorner): {2, 0, -1} is 2x^2 - 1.
class Polynomial {
public:
    explicit Polynomial(std::vector<double> coefficients) : c_(std::move(coefficients)) {
        detail::length(c_.size(), "coefficient list");
    }

    const std::vector<double>& coefficients() const noexcept { return c_; }

    // The value at x by the module's Horner scheme (as Gorner): from 0.0,
    // s = s * x + c for each coefficient in turn. No coefficients: 0.0. An
    // infinity or a NaN, at x or among the coefficients, is carried through
    // (numpy.polyval's results), not refused.
    double operator()(double x) const {
        return Gorner(const_cast<double*>(c_.data()), x, static_cast<int>(c_.size()) - 1);
    }

private:
    std::vector<double> c_;
};

// The least-squares polynomial of the given degree through the points
// (x[k], y[k]), as Mnkm: std::nullopt when the normal equations are singular
// (fewer than degree + 1 distinct abscissas, or an unusable pivot).
// x and y of one length, at least degree + 1, every value finite (an infinity
// or a NaN is std::invalid_argument, found before any work); degree >= 0.
[[nodiscard]] inline std::optional<Polynomial> polyfit(const std::vector<double>& x,
                                                       const std::vector<double>& y, int degree) {
    if (degree < 0) {
        throw std::invalid_argument("velkora::polyfit: negative degree " + std::to_string(degree));
    }
    const int n = detail::checked_points("velkora::polyfit", x, y, degree);
    const std::size_t terms = static_cast<std::size_t>(degree) + 1;
    std::vector<double> c(terms);
    // Mnkm only reads the points: ordinates first, then abscissas.
    double* points[2] = {const_cast<double*>(y.data()), const_cast<double*>(x.data())};
    const bool fitted =
        detail::guarded([&] { return Mnkm(n, degree, points, c.data()) != nullptr; });
    if (!fitted) return std::nullopt;
    return Polynomial(std::move(c));
}

#if defined(VELKORA_C_H)
class Fit;

// The accurate least-squares polynomial of the given degree through the
// points (x[k], y[k]) with the weights w[k] = weights[k] (none: all 1), by
// velkora_fit of the C interface module velkora_c, whose bits it gives: the
// coefficients that minimise the sum of (|w_k| (y_k - p(x_k)))^2, as
// numpy.polyfit with w. The fit is made in the centred and scaled variable
// t = (x - centre) / scale and refined on its own residuals, so abscissas
// far from zero (years, Unix times) cost it no digits, where polyfit's normal
// equations in x lose many or turn singular; polyfit stays as it is, the
// bits of Mnkm.
//   - precise: refined on in double-double, to the least-squares solution of
//     the points as given, at a few times the cost (velkora_fit's precise
//     mode, whose bits may still change slightly between versions).
//   - w and 2^k w give the same polynomial, bit for bit; a weight of 0 leaves
//     its point out (it counts in no degree of freedom).
//   - std::nullopt when the fit is singular: fewer than degree + 1 distinct
//     abscissas of non-zero weight, or a pivot of the normal equations in t
//     not above the zero threshold.
//   - std::invalid_argument, found before any work: a degree outside
//     0 .. 100, x and y of different lengths, weights neither empty nor of
//     their length, fewer than degree + 1 points, an infinity or a NaN in x,
//     y or weights (named by its index).
//   - Memory: std::bad_alloc; as velkora::allocation_failure, with the
//     module's text, when velkora_c cannot have its working block or Velkora_d
//     the covariance's storage.
// Linking: velkora_c is a module of its own, so a program that calls
// velkora::fit links it beside Velkora_d: with CMake,
//     find_package(Velkora CONFIG REQUIRED)
//     target_link_libraries(app PRIVATE Velkora::Velkora Velkora::velkora_c)
// with pkg-config `pkg-config --cflags --libs velkora velkora_c`, and on
// Windows velkora_c.lib beside Velkora_d's import library (velkora_c.dll
// beside the program). A program that never calls it does not need
// velkora_c. It is declared only where velkora_c.h is found, which then
// defines VELKORA_C_H.
[[nodiscard]] inline std::optional<Fit> fit(const std::vector<double>& x,
                                            const std::vector<double>& y, int degree,
                                            const std::vector<double>& weights = {},
                                            bool precise = false);

// A polynomial fitted by velkora::fit, with what judges it: every value as
// velkora_fit gives it (velkora_c.h tells each one's definition), and the
// standard errors derived from them. Only velkora::fit makes one; copies are
// independent.
class Fit {
public:
    // The degree of the polynomial: coefficients().size() - 1.
    int degree() const noexcept { return static_cast<int>(coefficients_.size()) - 1; }

    // degree() + 1 coefficients in powers of x, highest first, as Polynomial
    // holds them; a coefficient beyond the range of doubles is infinite.
    // Evaluated far from zero they lose digits (about 9 at Unix times):
    // evaluate the fit itself, operator() below, rather than a Polynomial of
    // these.
    const std::vector<double>& coefficients() const noexcept { return coefficients_; }

    // The same polynomial in powers of t = (x - centre()) / scale(), highest
    // first: the fit as it was made, which operator() evaluates.
    const std::vector<double>& centred_coefficients() const noexcept { return centred_; }
    double centre() const noexcept { return centre_; }
    double scale() const noexcept { return scale_; }  // a power of two

    // The unscaled covariance (V^T W^2 V)^-1 of the coefficients in powers of
    // x, (degree() + 1) x (degree() + 1), rows and columns in the order of
    // coefficients(): numpy.polyfit's cov="unscaled"; times
    // residual_sum_of_squares() / degrees_of_freedom() it is numpy's cov=True.
    const Matrix& covariance() const noexcept { return covariance_; }

    // The weighted residual sum of squares, the sum of (w_k (y_k - p(x_k)))^2.
    double residual_sum_of_squares() const noexcept { return rss_; }
    // 1 - rss / the sum of w_k^2 (y_k - ybar)^2, ybar the mean weighted by
    // w^2; NaN when that sum is 0 (ordinates of no spread).
    double r_squared() const noexcept { return r_squared_; }
    // Of the normal equations in t, scaled to a unit diagonal (1-norm).
    double condition_number() const noexcept { return condition_; }
    // Whole significant digits of coefficients() that an error bound leaves, 0 to 15.
    double expected_digits() const noexcept { return digits_; }
    // Points of non-zero weight - (degree() + 1).
    int degrees_of_freedom() const noexcept { return dof_; }
    // Steps of refinement kept.
    int refinements() const noexcept { return refinements_; }

    // The standard error of each coefficient in powers of x, in the order of
    // coefficients(): sqrt(covariance()(k, k) * (residual_sum_of_squares() /
    // degrees_of_freedom())), the square roots of the diagonal of numpy's
    // cov=True; all NaN when degrees_of_freedom() is 0. Computed here, in the
    // caller's code and floating-point state: a quotient, a product and a
    // square root, nothing a compiler could fuse.
    std::vector<double> standard_errors() const {
        std::vector<double> errors(coefficients_.size(), std::numeric_limits<double>::quiet_NaN());
        if (dof_ > 0) {
            const double variance = rss_ / dof_;
            for (int k = 0; k < static_cast<int>(errors.size()); ++k) {
                errors[static_cast<std::size_t>(k)] = std::sqrt(covariance_(k, k) * variance);
            }
        }
        return errors;
    }

    // The polynomial at x, evaluated in t by velkora_fit_evaluate (Horner's
    // scheme on centred_coefficients()), never through coefficients().
    double operator()(double x) const {
        double value = 0.0;
        evaluate(1, &x, &value);
        return value;
    }

    // The polynomial at each of x, as operator()(double) gives it.
    std::vector<double> operator()(const std::vector<double>& x) const {
        std::vector<double> values(x.size());
        evaluate(detail::length(x.size(), "abscissa list"), x.data(), values.data());
        return values;
    }

private:
    friend std::optional<Fit> fit(const std::vector<double>&, const std::vector<double>&, int,
                                  const std::vector<double>&, bool);

    Fit() = default;

    void evaluate(int n, const double* x, double* values) const {
        const int status = velkora_fit_evaluate(degree(), centred_.data(), centre_, scale_, n, x,
                                                values);
        if (status != VELKORA_OK) throw std::invalid_argument(velkora_message(status));
    }

    std::vector<double> coefficients_, centred_;
    Matrix covariance_;
    double centre_ = 0.0, scale_ = 1.0;
    double rss_ = 0.0, r_squared_ = 0.0, condition_ = 0.0, digits_ = 0.0;
    int dof_ = 0, refinements_ = 0;
};

inline std::optional<Fit> fit(const std::vector<double>& x, const std::vector<double>& y,
                              int degree, const std::vector<double>& weights, bool precise) {
    constexpr int most_degree = 100;  // velkora_fit's highest
    if (degree < 0 || degree > most_degree) {
        throw std::invalid_argument("velkora::fit: degree " + std::to_string(degree) +
                                    " outside 0 .. " + std::to_string(most_degree));
    }
    const int n = detail::checked_points("velkora::fit", x, y, degree);
    if (!weights.empty() && weights.size() != x.size()) {
        throw std::invalid_argument("velkora::fit: " + std::to_string(weights.size()) +
                                    " weights for " + std::to_string(x.size()) + " points");
    }
    const std::size_t terms = static_cast<std::size_t>(degree) + 1;
    detail::require_finite(weights.data(), weights.size(), "velkora::fit: weight w[", "]");

    Fit out;
    out.coefficients_.resize(terms);
    out.centred_.resize(terms);
    std::vector<double> covariance(terms * terms);
    velkora_fit_summary summary{};
    const int status =
        velkora_fit(n, x.data(), y.data(), weights.empty() ? nullptr : weights.data(), degree,
                    precise ? VELKORA_FIT_PRECISE : VELKORA_FIT_CENTRED, out.coefficients_.data(),
                    out.centred_.data(), covariance.data(), &summary);
    if (status == VELKORA_SINGULAR) return std::nullopt;
    if (status == VELKORA_NO_MEMORY) throw allocation_failure(velkora_message(status));
    if (status != VELKORA_OK) throw std::invalid_argument(velkora_message(status));

    const int order = degree + 1;
    out.covariance_ = Matrix(order, order);
    for (int i = 0; i < order; ++i) {
        std::copy(covariance.begin() + static_cast<std::ptrdiff_t>(i) * order,
                  covariance.begin() + static_cast<std::ptrdiff_t>(i + 1) * order,
                  &out.covariance_(i, 0));
    }
    out.centre_ = summary.centre;
    out.scale_ = summary.scale;
    out.rss_ = summary.residual_sum_of_squares;
    out.r_squared_ = summary.r_squared;
    out.condition_ = summary.condition_number;
    out.digits_ = summary.expected_digits;
    out.dof_ = summary.degrees_of_freedom;
    out.refinements_ = summary.refinements;
    return out;
}
#endif  // VELKORA_C_H

// The nearest int, halves toward zero (2.5 -> 2, -2.5 -> -2), as Round:
// saturating beyond the int range, 0 for NaN.
[[nodiscard]] inline int round_half_toward_zero(double x) { return Round(x); }

}  // namespace velkora

#endif  // C++17
#endif  // VELKORA_MATRIX_HPP
