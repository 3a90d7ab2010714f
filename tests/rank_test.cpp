// The rank.
#include <gtest/gtest.h>

#include "Velkora.h"
#include "elimination/working_copy.h"
#include "counting_heap.h"
#include "heap_fixture.h"
#include "matrices.h"

namespace {

using testmat::Owned;
using testmat::Random;
using testmat::Read;
using testmat::Rows;

using Rank = HeapChecked;

TEST_F(Rank, CountsPivotsAboveTheThresholdUnderCompletePivoting) {
    struct Case { const char* label; Rows m; int rank; };
    const Case cases[] = {
        {"1 x 5 zero", {{0, 0, 0, 0, 0}}, 0},
        {"1 x 5 nonzero", {{0, 0, 3, 0, 0}}, 1},
        {"3 x 1 zero", {{0}, {0}, {0}}, 0},
        {"3 x 1 nonzero", {{0}, {-1}, {0}}, 1},
        {"2 x 2 zero", {{0, 0}, {0, 0}}, 0},
        {"2 x 3 zero", {{0, 0, 0}, {0, 0, 0}}, 0},
        {"identity of order 3", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 3},
        {"1..9", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 2},
        {"2 x 3, singular leading block", {{1, 2, 3}, {2, 4, 7}}, 2},
        {"3 x 2, singular leading block", {{1, 2}, {2, 4}, {3, 7}}, 2},
        {"no regular contiguous 2 x 2 block", {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}}, 2},
        {"diag(1, 1e-10)", {{1, 0}, {0, 1e-10}}, 1},
        {"diag(1, 2e-10)", {{1, 0}, {0, 2e-10}}, 2},
        {"diag(1e-6, 1e-6)", {{1e-6, 0}, {0, 1e-6}}, 2},
        {"diag(1e-11, 1e11)", {{1e-11, 0}, {0, 1e11}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CMatrix m = Owned(c.m);
        EXPECT_EQ(m.Rang(), c.rank);
        EXPECT_EQ(Read(m), c.m) << "Rang changed its matrix";
    }
}

TEST_F(Rank, NoRowsOrNoColumnsIsZero) {
    CMatrix noRows(4, 0, true), noColumns(0, 3, true);
    EXPECT_EQ(noRows.Rang(), 0);
    EXPECT_EQ(noColumns.Rang(), 0);
}

TEST_F(Rank, ProductsOfKnownRank) {
    // L (rows x k) times R (k x cols) has rank k for random factors.
    struct Case { int rows, cols, k; };
    for (Case c : {Case{6, 6, 3}, Case{8, 5, 5}, Case{5, 9, 2}, Case{12, 12, 11}, Case{7, 4, 1}}) {
        SCOPED_TRACE(testmat::Shape(c.rows, c.cols) + " of rank " + std::to_string(c.k));
        CMatrix l = Owned(Random(c.rows, c.k, 500 + c.k)), r = Owned(Random(c.k, c.cols, 600 + c.k));
        CMatrix m;
        m = l * r;
        EXPECT_EQ(m.Rang(), c.k);
    }
}

TEST_F(Rank, AllocationFailureLeaksNothingAndLeavesTheMatrix) {
    // The working copy is on the stack while it fits the local arena, one
    // block beyond it, whatever the shape (rows padded to cache lines above
    // the arena's order: narrow or short shapes beyond it still fit the
    // stack).
    const int arena = velkora::WorkingCopy::kArenaOrder;
    struct Case { int rows, cols; size_t requests; };
    for (Case c : {Case{3, 5, 0}, Case{63, 63, 0}, Case{64, 64, 1}, Case{arena, arena, 1},
                   Case{3, arena + 1, 0}, Case{arena + 1, 2, 0}, Case{arena + 1, arena + 1, 1}}) {
        SCOPED_TRACE(testmat::Shape(c.rows, c.cols));
        Rows values = Random(c.rows, c.cols, 9);
        CMatrix m = Owned(values);
        size_t total = ExpectCleanFailures([&] { m.Rang(); }, [&] { EXPECT_EQ(Read(m), values); });
        EXPECT_EQ(total, c.requests);
    }
}

}  // namespace
