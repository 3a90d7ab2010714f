// Degenerate and long shapes: no rows or no columns through every operation,
// a single long row or column, and sizes whose byte count does not fit.
#include <climits>
#include <cstdint>

#include <gtest/gtest.h>

#include "Velkora.h"
#include "counting_heap.h"
#include "heap_fixture.h"
#include "matrices.h"

namespace {

using testmat::Owned;
using testmat::Read;
using testmat::Rows;

using Shapes = HeapChecked;

TEST_F(Shapes, NoRowsOrNoColumnsThroughEveryOperation) {
    struct Case { int rows, cols; };
    for (Case c : {Case{0, 0}, Case{0, 4}, Case{4, 0}}) {
        SCOPED_TRACE(testmat::Shape(c.rows, c.cols));
        CMatrix a(c.cols, c.rows, true), b(c.rows, c.cols, true);
        double v[1] = {1.0};
        CMatrix sum, difference, scaled, column, product, transposed;
        sum = a + a;
        difference = a - a;
        scaled = a * 2.0;
        column = a * static_cast<const double*>(v);
        product = a * b;
        transposed = a.Transp();
        EXPECT_EQ(sum.m_nRows, c.rows);
        EXPECT_EQ(sum.m_nCols, c.cols);
        EXPECT_EQ(column.m_nRows, c.rows);
        EXPECT_EQ(product.m_nRows, c.rows);
        EXPECT_EQ(product.m_nCols, c.rows);
        EXPECT_EQ(Read(product), Rows(c.rows, std::vector<double>(c.rows, 0.0)));
        EXPECT_EQ(transposed.m_nRows, c.cols);
        EXPECT_EQ(transposed.m_nCols, c.rows);
        EXPECT_TRUE(a == a);
        EXPECT_EQ(a.Rang(), 0);
        a.Form(v);
    }
    CMatrix empty(0, 0, true), rhs(1, 0, true);
    EXPECT_EQ(empty.Det(), 1.0);
    double x[1] = {5.0};
    EXPECT_EQ(empty.Gauss(rhs, x), x);
    EXPECT_EQ(x[0], 5.0);
}

TEST_F(Shapes, ALongRowAndALongColumn) {
    const int n = 100000;
    Rows row(1, std::vector<double>(n));
    for (int k = 0; k < n; ++k) row[0][k] = (k % 7) - 3.0;
    CMatrix r = Owned(row);
    CMatrix c;
    c = r.Transp();
    ASSERT_EQ(c.m_nRows, n);
    ASSERT_EQ(c.m_nCols, 1);
    EXPECT_EQ(c.Get(0, n - 1), row[0][n - 1]);

    CMatrix inner, scaled, sum, back;
    inner = r * c;  // 1 x 1: the sum of squares, in ascending order
    double expected = 0.0;
    for (int k = 0; k < n; ++k) expected = expected + row[0][k] * row[0][k];
    EXPECT_EQ(inner.Get(0, 0), expected);
    scaled = c * inner;  // n x 1 times 1 x 1
    EXPECT_EQ(scaled.Get(0, n - 2), row[0][n - 2] * expected);
    sum = c + c;
    EXPECT_EQ(sum.Get(0, 3), 2 * row[0][3]);
    back = c.Transp();
    EXPECT_TRUE(back == r);
    EXPECT_EQ(r.Rang(), 1);
    EXPECT_EQ(c.Rang(), 1);
}

TEST_F(Shapes, ByteCountsThatDoNotFitAreTheAllocationFailure) {
    struct Case { const char* label; int cols, rows; };
    std::vector<Case> cases = {{"negative columns", -1, 2}, {"negative rows", 2, -1}};
    if (sizeof(std::size_t) == 4) {
        cases.push_back({"4 GiB row", 1 << 29, 1});
        cases.push_back({"4 GiB row table", 1, 1 << 30});
        cases.push_back({"INT_MAX columns", INT_MAX, 1});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testheap::Reset();
        EXPECT_THROW(CMatrix(c.cols, c.rows, true), char*);
        EXPECT_LE(testheap::Current().requests, 1u) << "a wrapped size reached the heap";
        EXPECT_EQ(testheap::Current().live, 0u);
    }
}

TEST_F(Shapes, AFitWhoseWorkingBlockWrapsRoundIsRefusedWithoutARequest) {
    // Degree 1518500247: the normal matrix alone is some 2^61 doubles, whose
    // byte count (with the block's alignment) wraps round a 64-bit size_t
    // to a small block. On a machine that could hold everything else the
    // fit holds, it must still be the allocation failure before any request
    // (a request that got through is made to fail rather than be written
    // past).
    double y = 1.0, x = 2.0, coef[2] = {0, 0};
    double* points[2] = {&y, &x};
    testheap::SetLimit(SIZE_MAX / 2);
    testheap::FailRequest(1);
    EXPECT_THROW(Mnkm(1, 1518500247, points, coef), char*);
    EXPECT_EQ(testheap::Current().requests, 0u) << "a wrapped size reached the heap";
    EXPECT_EQ(testheap::Current().live, 0u);
}

}  // namespace
