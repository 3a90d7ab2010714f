// The pivot step shared by the determinant and the solver.
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velkora.h"
#include "heap_fixture.h"
#include "matrices.h"
#include "elimination/elimination.h"
#include "elimination/pivot.h"
#include "elimination/gauss.h"

namespace {

using velkora::UnknownSlot;

// The step CMatrix::Pivot makes on the table of m, n = m.m_nRows.
int Pivot(CMatrix& m, int s, CMatrix* rhs, UnknownSlot* slots) {
    // The row count of m is the only order handed on, so m has to be square. A null rhs or null
    // slots means there is nothing of that kind to carry along.
    return velkora::PivotStep(m.m_pData, m.m_nRows, s, rhs != nullptr ? rhs->m_pData : nullptr,
                              slots, velkora::Leaves::kSystem, nullptr);
}

using testmat::Owned;
using testmat::Read;
using testmat::Rows;

// One call of the step and what it must leave behind. The table is compared in every case, the
// unusable ones included; expectedRhs and expectedSlots count only where the case supplies a
// right-hand side or slots.
struct PivotCase {
    const char* label;
    Rows table;
    int step;
    std::vector<double> rhs;  // empty: no right-hand side
    bool withSlots;
    Rows expectedTable;
    std::vector<double> expectedRhs;
    std::vector<int> expectedSlots;
    // -1 for an unusable pivot, otherwise the column plus the row the pivot was taken from.
    int expectedResult;
};

// Worked through for {{1, 3}, {2, 9}} at step 0: the largest of row 0 is the 3 in column 1, so the
// columns rotate to {{3, 1}, {9, 2}} and the slots to {1, 0}. Column 0 now holds 9 > 3 in row 1,
// so the rows rotate to {{9, 2}, {3, 1}} and the rhs to {20, 10}. The result is 1 + 1 = 2.
const PivotCase kCases[] = {
    {"the 8 below the row maximum is never a candidate",
     {{1, 2, 4}, {3, 1, 1}, {0, 8, 1}}, 0, {}, true,
     {{4, 1, 2}, {1, 3, 1}, {1, 0, 8}}, {}, {2, 0, 1}, 2},
    {"zero row: the largest of the column moves up",
     {{0, 0, 0}, {0, 5, 1}, {-6, 2, 3}}, 0, {}, false,
     {{-6, 2, 3}, {0, 0, 0}, {0, 5, 1}}, {}, {}, 2},
    {"zero row and zero column: nothing moves, unusable",
     {{0, 0}, {0, 5}}, 0, {1, 2}, true,
     {{0, 0}, {0, 5}}, {1, 2}, {0, 1}, -1},
    {"column move then row move carry the rhs and the slots",
     {{1, 3}, {2, 9}}, 0, {10, 20}, true,
     {{9, 2}, {3, 1}}, {20, 10}, {1, 0}, 2},
    {"ties keep the leftmost column and row s",
     {{2, -2}, {2, 1}}, 0, {}, true,
     {{2, -2}, {2, 1}}, {}, {0, 1}, 0},
    {"the column search looks at the moved column",
     {{1, 3}, {7, 2}}, 0, {}, false,
     {{3, 1}, {2, 7}}, {}, {}, 1},
    {"a step that moves nothing returns 2s",
     {{2, 0, 0}, {0, 3, 0}, {0, 0, 4}}, 1, {}, false,
     {{2, 0, 0}, {0, 3, 0}, {0, 0, 4}}, {}, {}, 2},
    {"last step: nothing moves",
     {{2, 0, 0}, {0, 3, 0}, {0, 0, 4}}, 2, {}, false,
     {{2, 0, 0}, {0, 3, 0}, {0, 0, 4}}, {}, {}, 4},
    {"last step with a zero pivot",
     {{2, 0, 0}, {0, 3, 0}, {0, 0, 0}}, 2, {}, false,
     {{2, 0, 0}, {0, 3, 0}, {0, 0, 0}}, {}, {}, -1},
    {"the row move leaves columns before s in place",
     {{10, 11, 12}, {13, 0, 1}, {14, 5, 2}}, 1, {7, 8, 9}, true,
     {{10, 12, 11}, {13, 2, 5}, {14, 1, 0}}, {7, 9, 8}, {0, 2, 1}, 4},
    {"a pivot of exactly 1e-10 is unusable",
     {{1e-10}}, 0, {}, false, {{1e-10}}, {}, {}, -1},
    {"the next double above 1e-10 is usable",
     {{std::nextafter(1e-10, 1.0)}}, 0, {}, false,
     {{std::nextafter(1e-10, 1.0)}}, {}, {}, 0},
    {"a NaN pivot is unusable",
     {{std::numeric_limits<double>::quiet_NaN(), 0}, {0, 0}}, 0, {}, false,
     {{std::numeric_limits<double>::quiet_NaN(), 0}, {0, 0}}, {}, {}, -1},
};

using PivotStep = HeapChecked;

TEST_F(PivotStep, MovesAndResultsOfTheWorkedCases) {
    for (const PivotCase& c : kCases) {
        SCOPED_TRACE(c.label);
        CMatrix t = Owned(c.table);
        // Kept to show afterwards that a row move shifts the values between rows and leaves the
        // row table itself alone.
        std::vector<double*> rowPointers(t.m_pData, t.m_pData + t.m_nRows);

        std::optional<CMatrix> rhs;
        if (!c.rhs.empty()) {
            Rows column;
            for (double x : c.rhs) column.push_back({x});
            rhs.emplace(Owned(column));
        }
        std::vector<UnknownSlot> slots;
        // Slot p starts with index p, so the indices read back later tell which original column
        // ended up in each place.
        for (int p = 0; p < t.m_nRows; ++p) slots.push_back({p, 0.0});

        int result = Pivot(t, c.step, rhs ? &*rhs : nullptr,
                           c.withSlots ? slots.data() : nullptr);
        EXPECT_EQ(result, c.expectedResult);
        // Bit patterns are compared because a NaN never equals itself, which would fail the NaN
        // case even with the table untouched.
        EXPECT_EQ(testmat::Bits(Read(t)), testmat::Bits(c.expectedTable));
        EXPECT_EQ(std::vector<double*>(t.m_pData, t.m_pData + t.m_nRows), rowPointers)
            << "row pointers were exchanged";
        if (rhs) {
            std::vector<double> moved;
            for (int r = 0; r < rhs->m_nRows; ++r) moved.push_back(rhs->Get(0, r));
            EXPECT_EQ(moved, c.expectedRhs);
        }
        if (c.withSlots) {
            std::vector<int> indices;
            for (const UnknownSlot& slot : slots) indices.push_back(slot.index);
            EXPECT_EQ(indices, c.expectedSlots);
        }
    }
}

// A row with no value above zero from s on (all NaN, or NaN and zeros) gives
// s, however wide: the wide rows' search (16 columns on) has no leftmost
// largest value to look for. The row lies in a longer array whose next
// element is a zero, so that a search that ran past the row's end would stop
// there, at n, rather than at s.
TEST_F(PivotStep, ARowWithNothingAboveZeroGivesItsFirstColumn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { int s, n; bool zeros; };
    const Case cases[] = {{0, 16, false}, {0, 17, false}, {3, 20, false}, {0, 40, false},
                          {5, 21, false}, {0, 17, true},  {2, 64, true}};
    for (Case c : cases) {
        for (bool table : {false, true}) {
            SCOPED_TRACE("columns " + std::to_string(c.s) + " to " + std::to_string(c.n - 1) +
                         (c.zeros ? ", NaN and zeros" : ", all NaN") + (table ? ", through a table" : ""));
            std::vector<double> row(c.n + 1, nan);
            if (c.zeros) {
                for (int j = c.s; j < c.n; j += 3) row[j] = -0.0;
            }
            row[c.n] = 0.0;
            // The table places the columns in reverse from s on; its entry
            // past the end points at the zero.
            std::vector<int> at(c.n + 1);
            for (int j = 0; j <= c.n; ++j) at[j] = j < c.s || j == c.n ? j : c.n - 1 - (j - c.s);
            double largest = -1.0;
            EXPECT_EQ(velkora::RowSearchInPlace(row.data(), table ? at.data() : nullptr, c.s, c.n, largest), c.s);
            EXPECT_EQ(largest, 0.0);
            EXPECT_EQ(velkora::RowSearch(row.data(), table ? at.data() : nullptr, c.s, c.n, largest), c.s);
        }
    }
    // A whole elimination meets such a row at its first step: order 20, all
    // NaN in row 0, no usable pivot.
    CMatrix m = Owned(Rows(20, std::vector<double>(20, nan)));
    for (int i = 1; i < 20; ++i)
        for (int j = 0; j < 20; ++j) m.Init(j, i, i == j ? 2.0 : 0.0);
    EXPECT_EQ(m.Det(), 0.0);
}

TEST_F(PivotStep, ObtainsNoStorage) {
    // Chosen so that both moves happen: the 5 comes to the front of row 0, then the 8 of the last
    // row exceeds it and moves up, with rhs and slots carried along.
    CMatrix t = Owned({{1, 3, 5}, {2, 9, 1}, {8, 8, 8}});
    CMatrix rhs = Owned({{1}, {2}, {3}});
    UnknownSlot slots[3] = {{0, 0}, {1, 0}, {2, 0}};
    // Called after the matrices are built, so that their own blocks stay out of the count.
    testheap::Reset();
    Pivot(t, 0, &rhs, slots);
    EXPECT_EQ(testheap::Current().requests, 0u);
}

}  // namespace
