// Tests of the shipped library itself (the shared library, or the Windows
// module), as a caller links it: results that must be the same bits on every
// build, checked against a committed golden file, and the allocation failure
// reaching the caller across the module boundary.
//
//   module_test GOLDEN           checks the results against GOLDEN
//   module_test --write GOLDEN   writes them (after a deliberate change)
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velkora.h"
#include "velkora/matrix.hpp"

namespace {

std::string g_golden;

// A generator whose doubles are exact on every platform: integer arithmetic,
// then an exact scaling by a power of two.
class Sequence {
public:
    explicit Sequence(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        const auto mantissa = static_cast<std::int64_t>(state_ >> 11) - (std::int64_t{1} << 52);
        const int exponent = static_cast<int>(state_ & 7) - 4;  // 2^-4 .. 2^3
        return std::ldexp(static_cast<double>(mantissa), exponent - 52);
    }

private:
    std::uint64_t state_;
};

CMatrix Filled(int cols, int rows, Sequence& seq) {
    CMatrix m(cols, rows, true);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) m.Init(j, i, seq.Next());
    }
    return m;
}

struct Results {
    std::vector<std::string> lines;
    void Add(const std::string& name, double value) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        char hex[32];
        std::snprintf(hex, sizeof hex, "%016" PRIx64, bits);
        lines.push_back(name + " " + hex);
    }
    void Add(const std::string& name, CMatrix& m) {
        for (int i = 0; i < m.m_nRows; ++i) {
            for (int j = 0; j < m.m_nCols; ++j) {
                Add(name + "[" + std::to_string(i) + "," + std::to_string(j) + "]", m.Get(j, i));
            }
        }
    }
    void Add(const std::string& name, const velkora::Matrix& m) {
        for (int i = 0; i < m.rows(); ++i) {
            for (int j = 0; j < m.cols(); ++j) {
                Add(name + "[" + std::to_string(i) + "," + std::to_string(j) + "]", m(i, j));
            }
        }
    }
};

Results Compute() {
    Results out;
    Sequence seq(2026);
    {
        CMatrix a = Filled(5, 7, seq), b = Filled(9, 5, seq), p;
        p = a * b;
        out.Add("product 7x5*5x9", p);
    }
    {
        CMatrix a = Filled(16, 16, seq), p;
        p = a * a;
        out.Add("square 16", p);
    }
    {
        CMatrix a = Filled(13, 3, seq), sum, difference, scaled, column;
        std::vector<double> v(13);
        for (double& x : v) x = seq.Next();
        CMatrix b = Filled(13, 3, seq);
        sum = a + b;
        difference = a - b;
        scaled = a * seq.Next();
        column = a * static_cast<const double*>(v.data());
        out.Add("sum", sum);
        out.Add("difference", difference);
        out.Add("scaled", scaled);
        out.Add("vector product", column);
    }
    for (int n : {1, 2, 5, 12, 31}) {
        CMatrix a = Filled(n, n, seq);
        out.Add("det " + std::to_string(n), a.Det());
        out.Add("rank " + std::to_string(n), static_cast<double>(a.Rang()));
    }
    for (int n : {1, 3, 8, 20}) {
        CMatrix a = Filled(n, n, seq), b = Filled(1, n, seq);
        std::vector<double> x(n);
        if (a.Gauss(b, x.data()) == nullptr) {
            out.Add("solve " + std::to_string(n) + " singular", 0.0);
            continue;
        }
        for (int i = 0; i < n; ++i) out.Add("solve " + std::to_string(n) + "[" + std::to_string(i) + "]", x[i]);
    }
    for (int degree : {0, 1, 3, 6}) {
        const int n = 40;
        std::vector<double> x(n), y(n), c(degree + 1);
        for (int k = 0; k < n; ++k) {
            x[k] = seq.Next();
            y[k] = seq.Next();
        }
        double* points[2] = {y.data(), x.data()};
        const std::string name = "fit degree " + std::to_string(degree);
        if (Mnkm(n, degree, points, c.data()) == nullptr) {
            out.Add(name + " singular", 0.0);
            continue;
        }
        for (int j = 0; j <= degree; ++j) out.Add(name + "[" + std::to_string(j) + "]", c[j]);
        for (int k = 0; k < 3; ++k) out.Add(name + " at x" + std::to_string(k), Gorner(c.data(), x[k], degree));
    }
    for (int k = 0; k < 8; ++k) {
        const double v = seq.Next() * 1e6;
        out.Add("round " + std::to_string(k), static_cast<double>(Round(v)));
    }
    return out;
}

velkora::Matrix FilledRows(int rows, int cols, Sequence& seq) {
    velkora::Matrix m(rows, cols);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) m(i, j) = seq.Next();
    }
    return m;
}

std::vector<double> Values(int n, Sequence& seq) {
    std::vector<double> v(n);
    for (double& x : v) x = seq.Next();
    return v;
}

// The computations of Compute on the same inputs, written with velkora::Matrix.
Results ComputeWithLayer() {
    using velkora::Matrix;
    Results out;
    Sequence seq(2026);
    {
        const Matrix a = FilledRows(7, 5, seq), b = FilledRows(5, 9, seq);
        out.Add("product 7x5*5x9", a * b);
    }
    {
        const Matrix a = FilledRows(16, 16, seq);
        out.Add("square 16", a * a);
    }
    {
        const Matrix a = FilledRows(3, 13, seq);
        const std::vector<double> v = Values(13, seq);
        const Matrix b = FilledRows(3, 13, seq);
        const double s = seq.Next();
        out.Add("sum", a + b);
        out.Add("difference", a - b);
        out.Add("scaled", s * a);
        out.Add("vector product", a * v);
    }
    for (int n : {1, 2, 5, 12, 31}) {
        const Matrix a = FilledRows(n, n, seq);
        out.Add("det " + std::to_string(n), velkora::det(a));
        out.Add("rank " + std::to_string(n), static_cast<double>(velkora::rank(a)));
    }
    for (int n : {1, 3, 8, 20}) {
        const Matrix a = FilledRows(n, n, seq);
        const std::optional<std::vector<double>> x = velkora::solve(a, Values(n, seq));
        if (!x) {
            out.Add("solve " + std::to_string(n) + " singular", 0.0);
            continue;
        }
        for (int i = 0; i < n; ++i) out.Add("solve " + std::to_string(n) + "[" + std::to_string(i) + "]", (*x)[i]);
    }
    for (int degree : {0, 1, 3, 6}) {
        const int n = 40;
        std::vector<double> x(n), y(n);
        for (int k = 0; k < n; ++k) {
            x[k] = seq.Next();
            y[k] = seq.Next();
        }
        const std::string name = "fit degree " + std::to_string(degree);
        const std::optional<velkora::Polynomial> p = velkora::polyfit(x, y, degree);
        if (!p) {
            out.Add(name + " singular", 0.0);
            continue;
        }
        for (int j = 0; j <= degree; ++j) out.Add(name + "[" + std::to_string(j) + "]", p->coefficients()[j]);
        for (int k = 0; k < 3; ++k) out.Add(name + " at x" + std::to_string(k), (*p)(x[k]));
    }
    for (int k = 0; k < 8; ++k) {
        const double v = seq.Next() * 1e6;
        out.Add("round " + std::to_string(k), static_cast<double>(velkora::round_half_toward_zero(v)));
    }
    return out;
}

void ExpectTheGoldenBits(const std::vector<std::string>& actual) {
    std::ifstream file(g_golden);
    ASSERT_TRUE(file) << "cannot read " << g_golden;
    std::vector<std::string> expected;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] != '#') expected.push_back(line);
    }
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i], expected[i]);
    }
}

TEST(Module, ResultsAreTheGoldenBits) { ExpectTheGoldenBits(Compute().lines); }

TEST(Module, TheMatrixLayerGivesTheGoldenBits) { ExpectTheGoldenBits(ComputeWithLayer().lines); }

const char* ThrownText(int cols, int rows) {
    try {
        CMatrix m(cols, rows, true);
    } catch (char* text) {
        return text;
    }
    return nullptr;
}

TEST(Module, AllocationFailureReachesTheCaller) {
    struct Case { const char* label; int cols, rows; };
    std::vector<Case> cases = {{"negative column count", -1, 1}, {"negative row count", 1, -1}};
    if (sizeof(void*) == 4) {
        // In a 32-bit process a 2 GiB row cannot be had, and 4 GiB does not
        // even fit in size_t.
        cases.push_back({"a 2 GiB row", 1 << 28, 1});
        cases.push_back({"a 4 GiB row", 1 << 29, 1});
        cases.push_back({"a 4 GiB row table", 1, 1 << 30});
    }
    const char* first = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const char* text = ThrownText(c.cols, c.rows);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, "There is no memory !!!");
        if (first == nullptr) first = text;
        EXPECT_EQ(text, first) << "every failure must deliver the same pointer";
    }
    try {
        CMatrix m(-1, 1, true);
        ADD_FAILURE() << "nothing thrown";
    } catch (const char* text) {
        EXPECT_EQ(text, first);
    }
}

TEST(Module, TheMatrixLayersAllocationFailureIsABadAlloc) {
    if (sizeof(void*) != 4) {
        GTEST_SKIP() << "only in a 32-bit process does a row table fail for certain";
    }
    try {
        velkora::Matrix m(1 << 30, 1);  // a 4 GiB row table
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::bad_alloc& failure) {
        EXPECT_NE(dynamic_cast<const velkora::allocation_failure*>(&failure), nullptr);
        EXPECT_STREQ(failure.what(), "There is no memory !!!");
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        std::ofstream out(argv[2]);
        out << "# Bit patterns of fixed computations; every build must reproduce them.\n";
        for (const std::string& line : Compute().lines) out << line << "\n";
        return out ? 0 : 1;
    }
    if (argc != 2) {
        std::cerr << "usage: module_test GOLDEN | module_test --write GOLDEN\n";
        return 2;
    }
    g_golden = argv[1];
    return RUN_ALL_TESTS();
}
