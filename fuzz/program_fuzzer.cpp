// Differential fuzz target: the input is a small program of library calls on
// matrices of 0 to 12 rows and columns (products and systems now and then up
// to 80), with values drawn from the hard cases (signed zeros, the 1e-10
// threshold and its neighbours, subnormals, huge values, infinities, NaN) or
// taken as raw bits. Every result is checked
// against the plain reference (bit for bit, a NaN matching any NaN), every
// call must leave no storage behind, and an injected allocation failure must
// reach the caller as the one static text with the caller's data unchanged.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "Velkora.h"
#include "counting_heap.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "matrices.h"
#include "reference.h"

namespace {

using reference::Rows;

bool Same(double a, double b) {
    if (std::isnan(a) && std::isnan(b)) return true;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool Same(const Rows& a, const Rows& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size()) return false;
        for (size_t j = 0; j < a[i].size(); ++j)
            if (!Same(a[i][j], b[i][j])) return false;
    }
    return true;
}

bool Same(const std::vector<double>& a, const std::vector<double>& b) {
    return Same(Rows{a}, Rows{b});
}

class Input : public FuzzInput {
public:
    using FuzzInput::FuzzInput;
    // A matrix of such dimensions: read value by value when small; when
    // large, drawn from a seed in the input (small integers and halves, which
    // tie often), with values read from the input now and then.
    Rows Filled(int rows, int cols) {
        if (rows <= 12 && cols <= 12) return Matrix(rows, cols);
        Seeded seeded(*this);
        Rows m(rows, std::vector<double>(cols));
        for (auto& row : m)
            for (double& v : row) v = seeded.Next();
        return m;
    }
    Rows Matrix(int rows, int cols) {
        Rows m(rows, std::vector<double>(cols));
        for (auto& row : m)
            for (double& v : row) v = Value();
        return m;
    }
    std::vector<double> Vector(int n) {
        std::vector<double> v(n);
        for (double& x : v) x = Value();
        return v;
    }

};

using testmat::Owned;
using testmat::Read;

// The blocks of a matrix's storage: the row table and one per row, except
// that rows of no columns take none.
size_t Blocks(int rows, int cols) { return cols == 0 ? 1 : static_cast<size_t>(rows) + 1; }

// A kept result: owned by the target, of the expected shape, new storage of
// rows + 1 blocks (the row table alone without columns), and at most
// `scratch` blocks more that the operation took for its work (and gave back:
// the program checks that nothing is left).
Rows Keep(CMatrix result, size_t blocksBefore, int cols, int rows, size_t scratch = 0) {
    Check(!result.m_bOwner, "a result owns its storage");
    Check(result.m_nCols == cols && result.m_nRows == rows, "result shape");
    const size_t obtained = testheap::Current().obtained - blocksBefore;
    Check(obtained >= Blocks(rows, cols) && obtained <= Blocks(rows, cols) + scratch,
          "a result is not rows + 1 blocks");
    CMatrix kept;
    kept = result;
    Check(kept.m_bOwner && !result.m_bOwner, "hand-over");
    return Read(kept);
}

// One step of the program per operation: each reads its operands from the
// input, runs the operation and checks it.

void SumOrDifference(Input& in, int sign) {  // the right operand may be larger
    int r = in.Dimension(), c = in.Dimension();
    int extra = in.Byte() % 2;
    Rows a = in.Matrix(r, c), b = in.Matrix(r + extra, c + extra);
    CMatrix ma = Owned(a, c), mb = Owned(b, c + extra);
    const size_t start = testheap::Current().obtained;
    Rows got = Keep(sign > 0 ? ma + mb : ma - mb, start, c, r);
    Check(Same(got, reference::Sum(a, b, sign)), "sum or difference");
    Check(Same(Read(ma), a) && Same(Read(mb), b), "an operand changed");
}

void Sum(Input& in) { SumOrDifference(in, 1); }

void Difference(Input& in) { SumOrDifference(in, -1); }

void ScalarProduct(Input& in) {
    int r = in.Dimension(), c = in.Dimension();
    Rows a = in.Matrix(r, c);
    double x = in.Value();
    CMatrix ma = Owned(a, c);
    const size_t start = testheap::Current().obtained;
    Check(Same(Keep(ma * x, start, c, r), reference::Scaled(a, x)), "scalar product");
}

Rows Column(const std::vector<double>& v) {
    Rows column;
    for (double x : v) column.push_back({x});
    return column;
}

void VectorProduct(Input& in) {
    int r = in.Dimension(), c = in.Dimension();
    Rows a = in.Matrix(r, c);
    std::vector<double> v = in.Vector(c);
    CMatrix ma = Owned(a, c);
    const size_t start = testheap::Current().obtained;
    Check(Same(Keep(ma * static_cast<const double*>(v.data()), start, 1, r),
               reference::Product(a, Column(v), c, 1)),
          "vector product");
}

// Now and then large enough (12 rows and 64 x 64 terms and columns on) that
// the product packs its factors.
void Product(Input& in) {
    int r = in.Order(), k = in.Order(), c = in.Order();
    Rows a = in.Filled(r, k), b = in.Filled(k, c);
    CMatrix ma = Owned(a, k), mb = Owned(b, c);
    const size_t start = testheap::Current().obtained;
    // A packed product takes one block for its packing area.
    Check(Same(Keep(ma * mb, start, c, r, 1), reference::Product(a, b, k, c)), "product");
}

void Transpose(Input& in) {
    int r = in.Dimension(), c = in.Dimension();
    Rows a = in.Matrix(r, c);
    CMatrix ma = Owned(a, c);
    const size_t start = testheap::Current().obtained;
    Rows t = Keep(ma.Transp(), start, r, c);
    Rows expected = reference::Transposed(a, c);
    for (size_t i = 0; i < t.size(); ++i)  // bits exactly, NaN payloads included
        for (size_t j = 0; j < t[i].size(); ++j)
            Check(std::memcmp(&t[i][j], &expected[i][j], sizeof(double)) == 0, "transpose bits");
}

void Comparison(Input& in) {
    const size_t before = testheap::Current().obtained;
    int r = in.Dimension(), c = in.Dimension();
    Rows a = in.Matrix(r, c), b = a;
    if (r > 0 && c > 0 && in.Byte() % 2) b[in.Byte() % r][in.Byte() % c] = in.Value();
    CMatrix ma = Owned(a, c), mb = Owned(b, c);
    Check((ma == mb) == reference::Equal(a, b), "comparison");
    Check(testheap::Current().obtained == before + 2 * Blocks(r, c), "comparison obtained storage");
}

void Determinant(Input& in) {
    int n = in.Order();
    Rows a = in.Filled(n, n);
    CMatrix ma = Owned(a, n);
    Check(Same(ma.Det(), reference::Det(a)), "determinant");
    Check(Same(Read(ma), a), "Det changed its matrix");
}

void Rank(Input& in) {
    int r = in.Dimension(), c = in.Dimension();
    Rows a = in.Matrix(r, c);
    CMatrix ma = Owned(a, c);
    Check(ma.Rang() == reference::Rank(a, c), "rank");
    Check(Same(Read(ma), a), "Rang changed its matrix");
}

void Solve(Input& in) {
    int n = in.Order();
    Rows a = in.Filled(n, n);
    std::vector<double> b = in.Vector(n);
    CMatrix ma = Owned(a, n);
    CMatrix mb = Owned(Column(b), 1);
    // One spare element, so that even an empty solution has an address.
    std::vector<double> x(n + 1, 777.0), untouched = x;
    double* result = ma.Gauss(mb, x.data());
    Rows system = a;
    std::vector<double> column0 = b;
    std::optional<std::vector<double>> expected = reference::SolveInPlace(system, column0);
    // The system is eliminated in place, and left as the steps made it
    // also when there is no solution.
    Check(Same(Read(ma), system), "eliminated system");
    std::vector<double> rhsAfter;
    for (int i = 0; i < n; ++i) rhsAfter.push_back(mb.Get(0, i));
    Check(Same(rhsAfter, column0), "eliminated right-hand side");
    Check((result != nullptr) == expected.has_value(), "solver verdict");
    Check(result == nullptr || result == x.data(), "solver result pointer");
    if (expected) expected->push_back(777.0);
    Check(Same(x, expected ? *expected : untouched), "solution");
}

void Powers(Input& in) {
    int r = in.Dimension(), c = in.Dimension();
    std::vector<double> v = in.Vector(r);
    CMatrix m(c, r, true);
    m.Form(v.data());
    Check(Same(Read(m), reference::Powers(v, c)), "table of powers");
}

void Fit(Input& in) {
    int n = 1 + in.Dimension() % 12, degree = in.Byte() % n;
    std::vector<double> x = in.Vector(n), y = in.Vector(n);
    std::vector<double> c(degree + 1, 777.0), untouched = c;  // never empty
    double* points[2] = {y.data(), x.data()};
    double* result = Mnkm(n, degree, points, c.data());
    std::optional<std::vector<double>> expected = reference::Fit(x, y, degree);
    Check((result != nullptr) == expected.has_value(), "fit verdict");
    Check(Same(c, expected ? *expected : untouched), "fit coefficients");
}

void Horner(Input& in) {
    int degree = static_cast<int>(in.Byte() % 14) - 1;
    std::vector<double> c = in.Vector(degree + 1);
    double x = in.Value();
    Check(Same(Gorner(degree < 0 ? nullptr : c.data(), x, degree), reference::Horner(c, x, degree)),
          "Horner");
}

void Rounding(Input& in) {
    double x = in.Value();
    Check(Round(x) == reference::Round(x), "rounding");
}

// Runs one operation of the program and checks it.
void RunOne(Input& in, uint8_t op) {
    using Step = void (*)(Input&);
    static const Step kSteps[] = {Sum,         Difference, ScalarProduct, VectorProduct, Product,
                                  Transpose,   Comparison, Determinant,   Rank,          Solve,
                                  Powers,      Fit,        Horner,        Rounding};
    kSteps[op % (sizeof kSteps / sizeof kSteps[0])](in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    for (int step = 0; step < 16 && !in.Empty(); ++step) {
        uint8_t op = in.Byte();
        testheap::Reset();
        // The top bit injects an allocation failure into the operation.
        if (op & 0x80) testheap::FailRequest(1 + in.Byte() % 16);
        try {
            RunOne(in, op & 0x7f);
        } catch (char* text) {
            Check(std::strcmp(text, "There is no memory !!!") == 0, "failure text");
            static const char* first = text;
            Check(text == first, "failure pointer");
        }
        Check(testheap::Current().live == 0, "storage left allocated");
        testheap::ReclaimAll(true);
    }
    return 0;
}
