// The determinant.
#include <cmath>

#include <gtest/gtest.h>

#include "Velkora.h"
#include "elimination/elimination.h"
#include "elimination/working_copy.h"
#include "counting_heap.h"
#include "heap_fixture.h"
#include "matrices.h"

namespace {

using testmat::Bits;
using testmat::Owned;
using testmat::Random;
using testmat::Read;
using testmat::Rows;

using Determinant = HeapChecked;

TEST_F(Determinant, ExactValuesAndSignsOfSmallMatrices) {
    struct Case { const char* label; Rows m; double det; };
    const Case cases[] = {
        {"order 1", {{-7.25}}, -7.25},
        {"order 1, zero: no threshold", {{0.0}}, 0.0},
        {"order 1, tiny: no threshold", {{1e-20}}, 1e-20},
        {"one column move", {{0, 1}, {1, 0}}, -1.0},
        {"anti-diagonal 2, 3", {{0, 2}, {3, 0}}, -6.0},
        {"a column move and a row move", {{1, 2}, {3, 4}}, -2.0},
        {"step results 2 and 3", {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}, -1.0},
        {"diagonal: nothing moves", {{2, 0, 0}, {0, 3, 0}, {0, 0, 4}}, 24.0},
        {"first pivot 1e-11 is unusable", {{1e-11, 0}, {0, 1e-11}}, 0.0},
        {"last diagonal element is never tested", {{1, 0}, {0, 1e-11}}, 1e-11},
        {"zero first row and column", {{0, 0}, {0, 5}}, 0.0},
        {"3 x 3 with fractions", {{2, 1, 1}, {4, -6, 0}, {-2, 7, 2}}, -16.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CMatrix m = Owned(c.m);
        EXPECT_EQ(m.Det(), c.det);
        EXPECT_EQ(Read(m), c.m) << "Det changed its matrix";
    }
}

TEST_F(Determinant, OrderZeroIsTheEmptyProduct) {
    CMatrix m(0, 0, true);
    EXPECT_EQ(m.Det(), 1.0);
}

TEST_F(Determinant, SingularAfterARowMoveIsNegativeZero) {
    CMatrix m = Owned({{2, 1}, {4, 2}});
    EXPECT_EQ(Bits(m.Det()), Bits(-0.0));
}

TEST_F(Determinant, IsMultiplicativeOnRandomMatrices) {
    for (int n : {2, 3, 5, 8, 13}) {
        SCOPED_TRACE("order " + std::to_string(n));
        CMatrix a = Owned(Random(n, n, 100 + n)), b = Owned(Random(n, n, 200 + n)), ab;
        ab = a * b;
        const double expected = a.Det() * b.Det();
        EXPECT_NEAR(ab.Det(), expected, 1e-9 * std::fabs(expected));
    }
}

TEST_F(Determinant, AllocationFailureLeaksNothingAndLeavesTheMatrix) {
    // The working copy is on the stack while it fits the local arena (order
    // 63 with its row table), one block beyond (its rows padded to cache
    // lines above the arena's order); above the stepwise order the blocked
    // elimination's bookkeeping is one block more.
    const int arena = velkora::WorkingCopy::kArenaOrder;
    const int stepwise = velkora::kStepwiseCopyOrder;
    static_assert(velkora::WorkingCopy::kArenaOrder == velkora::kStepwiseCopyOrder,
                  "the counts below");
    static_assert(63 * 63 + 63 <= velkora::WorkingCopy::kLocalDoubles &&
                      64 * 64 + 64 / 2 > velkora::WorkingCopy::kLocalDoubles,
                  "orders 63 and 64 on each side of the local arena");
    struct Case { int n; size_t requests; };
    for (Case c : {Case{4, 0}, Case{63, 0}, Case{64, 1}, Case{arena, 1},
                   Case{stepwise + 1, 2}}) {
        SCOPED_TRACE("order " + std::to_string(c.n));
        Rows values = Random(c.n, c.n, 5);
        CMatrix m = Owned(values);
        size_t total = ExpectCleanFailures([&] { m.Det(); }, [&] { EXPECT_EQ(Read(m), values); });
        EXPECT_EQ(total, c.requests);
    }
}

}  // namespace
