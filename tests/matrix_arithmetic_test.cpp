// Sums, differences, products, transpose and comparison.
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "Velkora.h"
#include "counting_heap.h"
#include "heap_fixture.h"
#include "matrices.h"
#include "reference.h"

namespace {

using testmat::Bits;
using testmat::Owned;
using testmat::Random;
using testmat::Read;
using testmat::Rows;

using Arithmetic = HeapChecked;

TEST_F(Arithmetic, ElementwiseOperationsOverTheLeftOperandsShape) {
    CMatrix a = Owned({{1, 2, 3}, {4, 5, 6}});
    CMatrix b = Owned({{0.5, -2, 10, 77}, {-4, 0.25, 1e300, 77}, {77, 77, 77, 77}});
    CMatrix sum, difference, scaled;
    sum = a + b;
    difference = a - b;
    scaled = a * -3.0;
    EXPECT_EQ(Read(sum), (Rows{{1.5, 0, 13}, {0, 5.25, 1e300}}));
    EXPECT_EQ(Read(difference), (Rows{{0.5, 4, -7}, {8, 4.75, -1e300}}));
    EXPECT_EQ(Read(scaled), (Rows{{-3, -6, -9}, {-12, -15, -18}}));
    EXPECT_EQ(Read(a), (Rows{{1, 2, 3}, {4, 5, 6}})) << "an operand changed";

    CMatrix twice;
    twice = a + a;
    EXPECT_NE(twice.m_pData, a.m_pData);
    EXPECT_EQ(Read(twice), (Rows{{2, 4, 6}, {8, 10, 12}}));
}

struct Case { int rows, inner, cols; };

// The product of a (rows x inner) and b (inner x cols), expected bit for bit
// to be the plain ascending sum.
void ExpectThePlainSum(const Case& c, const Rows& a, const Rows& b) {
    CMatrix ma = Owned(a), mb = Owned(b), product;
    product = ma * mb;
    ASSERT_EQ(product.m_nRows, c.rows);
    ASSERT_EQ(product.m_nCols, c.cols);
    EXPECT_EQ(Bits(Read(product)), Bits(reference::Product(a, b, c.inner, c.cols)));
}

std::string Shapes(const Case& c) {
    return testmat::Shape(c.rows, c.inner) + " times " + testmat::Shape(c.inner, c.cols);
}

TEST_F(Arithmetic, ProductsAreBitForBitThePlainAscendingSum) {
    unsigned seed = 1;
    for (Case c : {Case{1, 1, 1}, Case{3, 5, 7}, Case{13, 33, 5}, Case{17, 1, 9},
                   Case{4, 4, 4}, Case{2, 257, 3}, Case{33, 13, 31}}) {
        SCOPED_TRACE(Shapes(c));
        Rows a = Random(c.rows, c.inner, seed++);
        Rows b = Random(c.inner, c.cols, seed++);
        ExpectThePlainSum(c, a, b);

        CMatrix ma = Owned(a);
        std::vector<double> v(c.inner);
        for (int k = 0; k < c.inner; ++k) v[k] = b[k][0];
        CMatrix column;
        column = ma * static_cast<const double*>(v.data());
        ASSERT_EQ(column.m_nCols, 1);
        ASSERT_EQ(column.m_nRows, c.rows);
        Rows expected = reference::Product(a, b, c.inner, 1);
        EXPECT_EQ(Bits(Read(column)), Bits(expected));
    }
}

TEST_F(Arithmetic, ProductsLargeEnoughToBePackedAreThePlainAscendingSum) {
    // Shapes that take the packed path: more terms than columns and the
    // reverse, more terms than one pass takes (256), more rows than a packed
    // block (96), more columns than one (512), and odd edges everywhere.
    unsigned seed = 100;
    for (Case c : {Case{13, 64, 64}, Case{101, 300, 21}, Case{12, 21, 300}, Case{37, 19, 523},
                   Case{98, 517, 13}}) {
        SCOPED_TRACE(Shapes(c));
        ExpectThePlainSum(c, Random(c.rows, c.inner, seed), Random(c.inner, c.cols, seed + 1));
        seed += 2;
    }
}

TEST_F(Arithmetic, ProductWithNoInnerDimensionIsZeros) {
    CMatrix a(0, 3, true);
    CMatrix b(2, 0, true);
    CMatrix product;
    product = a * b;
    EXPECT_EQ(Read(product), (Rows{{0, 0}, {0, 0}, {0, 0}}));
}

TEST_F(Arithmetic, MatrixWithNoRowsGivesResultsWithNoRows) {
    CMatrix a(3, 0, true);
    CMatrix b = Owned({{1, 2}, {3, 4}, {5, 6}});
    double v[3] = {1, 2, 3};
    CMatrix sum, difference, scaled, column, product, transposed;
    sum = a + b;
    difference = a - b;
    scaled = a * 2.0;
    column = a * static_cast<const double*>(v);
    product = a * b;
    for (CMatrix* m : {&sum, &difference, &scaled, &column, &product}) {
        EXPECT_EQ(m->m_nRows, 0);
        EXPECT_NE(m->m_pData, nullptr);
    }
    transposed = a.Transp();
    EXPECT_EQ(transposed.m_nRows, 3);
    EXPECT_EQ(transposed.m_nCols, 0);
    EXPECT_TRUE(a == b);
}

TEST_F(Arithmetic, TransposeCopiesEveryBitPattern) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    double payload;
    const std::uint64_t payloadBits = 0x7ff4000000000abcULL;  // a signalling NaN
    std::memcpy(&payload, &payloadBits, sizeof payload);
    CMatrix a = Owned({{-0.0, 1, payload}, {nan, -nan, 5e-324}});
    CMatrix t, back;
    t = a.Transp();
    ASSERT_EQ(t.m_nRows, 3);
    ASSERT_EQ(t.m_nCols, 2);
    Rows read = Read(t);
    EXPECT_EQ(Bits(read[0][0]), Bits(-0.0));
    EXPECT_EQ(Bits(read[2][0]), payloadBits);
    EXPECT_EQ(Bits(read[0][1]), Bits(nan));
    EXPECT_EQ(Bits(read[1][1]), Bits(-nan));
    back = t.Transp();
    EXPECT_EQ(Bits(Read(back)), Bits(Read(a)));

    CMatrix row = Owned({{1, 2, 3, 4}});
    CMatrix column, again;
    column = row.Transp();
    EXPECT_EQ(Read(column), (Rows{{1}, {2}, {3}, {4}}));
    again = column.Transp();
    EXPECT_TRUE(again == row);
}

TEST_F(Arithmetic, ComparisonCoversTheLeftShapeAndTreatsNaNAsADifference) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { const char* label; Rows a, b; bool equal; };
    const Case cases[] = {
        {"equal leading block of a larger matrix", {{1, 2}, {3, 4}}, {{1, 2, 9}, {3, 4, 9}, {9, 9, 9}}, true},
        {"0.0 against -0.0", {{0.0, 1}}, {{-0.0, 1}}, true},
        {"last element differs", {{1, 2}, {3, 4}}, {{1, 2}, {3, 5}}, false},
        {"NaN against NaN", {{nan}}, {{nan}}, false},
        {"number against NaN", {{1, 2}}, {{1, nan}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CMatrix a = Owned(c.a), b = Owned(c.b);
        EXPECT_EQ(a == b, c.equal);
    }
    CMatrix noColumns(0, 2, true), other = Owned({{5}, {6}});
    EXPECT_TRUE(noColumns == other);
}

TEST_F(Arithmetic, FailureInAProducingOperationLeavesNothingAndTheTargetAsItWas) {
    CMatrix a = Owned(Random(3, 4, 7));
    CMatrix b = Owned(Random(4, 3, 8));
    double v[4] = {1, 2, 3, 4};
    CMatrix keeper = Owned({{42}});
    struct Op { const char* label; std::function<CMatrix()> run; size_t blocks; };
    const Op ops[] = {
        {"sum", [&] { return a + a; }, 4},
        {"difference", [&] { return a - a; }, 4},
        {"scalar product", [&] { return a * 2.0; }, 4},
        {"vector product", [&] { return a * static_cast<const double*>(v); }, 4},
        {"matrix product", [&] { return a * b; }, 4},
        {"transpose", [&] { return a.Transp(); }, 5},
        {"copy of an owner", [&] { CMatrix copy; copy = keeper; return CMatrix(); }, 2},
    };
    for (const Op& op : ops) {
        SCOPED_TRACE(op.label);
        size_t total = ExpectCleanFailures(
            [&] {
                CMatrix target;
                target = op.run();
            },
            [&] { EXPECT_EQ(Read(keeper), (Rows{{42}})); });
        EXPECT_EQ(total, op.blocks);
    }
}

}  // namespace
