// Both forms of the elimination behind Det and Gauss against the plain
// step-by-step elimination, at every bound: orders around the stepwise
// form's bound, around the panel (one panel exactly, one step more or
// fewer), around the register tiles, the order where an earlier version
// changed paths (1024), and above all of them; with pivots that stay in
// place, that move, that tie, and systems that fail part way.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>

#include <gtest/gtest.h>

#include "Velkora.h"
#include "elimination/elimination.h"
#include "heap_fixture.h"
#include "matrices.h"
#include "reference.h"

namespace {

using testmat::Bits;
using testmat::Owned;
using testmat::Read;
using testmat::Rows;

using BlockedElimination = HeapChecked;

enum class Pattern { kInPlace, kMoving, kTies, kDeficient };

const char* Name(Pattern p) {
    switch (p) {
        case Pattern::kInPlace: return "pivots in place";
        case Pattern::kMoving: return "pivots moving";
        case Pattern::kTies: return "small integers, many ties";
        case Pattern::kDeficient: return "rank deficient";
    }
    return "";
}

// An n x n system of the pattern: in place is diagonally dominant with the
// diagonal the largest of its row and column, so no step moves anything;
// moving is random, so nearly every step moves a column and many a row;
// ties draws from -3..3, so equal largest entries abound; deficient makes its
// last rows sums of earlier ones, so that a step part way finds no pivot.
Rows System(int n, Pattern pattern, unsigned seed) {
    Rows a = testmat::Random(n, n, seed);
    std::mt19937 gen(seed);
    if (pattern == Pattern::kInPlace) {
        for (int i = 0; i < n; ++i) {
            for (double& x : a[i]) x = std::ldexp(x, -12);
            a[i][i] = 2.0 + i % 3;
        }
    } else if (pattern == Pattern::kTies || pattern == Pattern::kDeficient) {
        std::uniform_int_distribution<int> small(-3, 3);
        for (auto& row : a)
            for (double& x : row) x = small(gen);
        if (pattern == Pattern::kDeficient) {
            const int keep = n - n / 5 - 1;
            for (int i = keep; i < n; ++i)
                for (int j = 0; j < n; ++j) a[i][j] = a[i - keep][j] + a[(i * 7) % keep][j];
        }
    }
    return a;
}

std::vector<double> RightHandSide(int n, unsigned seed) {
    Rows column = testmat::Random(1, n, seed);
    return column[0];
}

Rows Column(const std::vector<double>& values) {
    Rows column;
    for (double x : values) column.push_back({x});
    return column;
}

std::vector<double> FirstColumn(const Rows& rows) {
    std::vector<double> column;
    for (const auto& row : rows) column.push_back(row[0]);
    return column;
}

// Det and Gauss on one system against the step-by-step elimination: the
// determinant's bits; Gauss's solution (or null), and the matrix and
// right-hand side it leaves behind, below the diagonal included.
void ExpectStepByStep(const Rows& a, const std::vector<double>& b) {
    const int n = static_cast<int>(a.size());
    // One step-by-step elimination gives both expectations.
    Rows expectedA = a;
    std::vector<double> expectedB = b;
    std::vector<int> slots(n);
    for (int p = 0; p < n; ++p) slots[p] = p;
    long long results = 0;
    std::optional<std::vector<double>> expected;
    double expectedDet = 0.0;
    if (reference::Eliminate(expectedA, &expectedB, &slots, &results)) {
        expectedDet = reference::DiagonalProduct(expectedA, results);
        expected = reference::BackSubstitute(expectedA, expectedB, slots);
    }
    CMatrix m = Owned(a);
    EXPECT_EQ(Bits(m.Det()), Bits(expectedDet));

    CMatrix rhs = Owned(Column(b));
    std::vector<double> x(n, -7.0);
    const double* got = m.Gauss(rhs, x.data());
    ASSERT_EQ(got != nullptr, expected.has_value());
    if (expected) {
        EXPECT_EQ(Bits(x), Bits(*expected));
    }
    EXPECT_EQ(Bits(Read(m)), Bits(expectedA)) << "the matrix left behind";
    EXPECT_EQ(Bits(FirstColumn(Read(rhs))), Bits(expectedB)) << "the right-hand side left behind";
}

TEST_F(BlockedElimination, MatchesTheStepByStepEliminationAtEveryBound) {
    const int panel = velkora::kPanelSteps;
    const int system = velkora::kStepwiseSystemOrder;
    const int copy = velkora::kStepwiseCopyOrder;
    // A system of order n takes n - 1 steps: n = k panel + 1 is k panels
    // exactly, and full is the first such order above both stepwise orders.
    // 6 and 8 are the register tile's rows and AVX2 columns; up to the
    // stepwise orders (a system's for Gauss, a working copy's for Det) the
    // steps are made one by one, in scalar code while at most 6 columns lie
    // beyond the pivot, and the row search is made in vectors from 16
    // columns on.
    // Up to the short panels' bound the panels are shorter; long is the
    // first order of whole long panels above it.
    const int full = (velkora::kStepwiseOrder / panel + 1) * panel + 1;
    const int shortBound = velkora::kShortPanelOrder;
    const int longFull = (shortBound / panel + 1) * panel + 1;
    const int orders[] = {2,          3,          4,        5,        6,           7,
                          8,          9,          13,       16,       17,          40,
                          system - 1, system,     system + 1, system + 2, copy - 1, copy,
                          copy + 1,   copy + 2,   full - 1, full,     full + 1,    full + panel,
                          full + panel + 1, 100, shortBound, shortBound + 1, longFull};
    unsigned seed = 500;
    for (Pattern pattern : {Pattern::kInPlace, Pattern::kMoving, Pattern::kTies, Pattern::kDeficient}) {
        for (int n : orders) {
            SCOPED_TRACE(std::string(Name(pattern)) + ", order " + std::to_string(n));
            ExpectStepByStep(System(n, pattern, seed), RightHandSide(n, seed + 1));
            seed += 2;
        }
    }
}

TEST_F(BlockedElimination, MatchesTheStepByStepEliminationAroundTheOldBoundAndAbove) {
    struct Case { int n; Pattern pattern; };
#if defined(VELKORA_TESTS_SANITIZED)
    // The sanitizers look at memory, which the orders next to the bound use
    // alike: one order above it with moving pivots, and a failure part way
    // through a dozen panels, show what they must see; the bits of every
    // order are checked in the other builds.
    const Case cases[] = {{1025, Pattern::kMoving}, {400, Pattern::kDeficient}};
#else
    const Case cases[] = {{1023, Pattern::kMoving}, {1024, Pattern::kMoving},
                          {1025, Pattern::kMoving}, {1025, Pattern::kInPlace},
                          {1090, Pattern::kDeficient}};
#endif
    for (Case c : cases) {
        SCOPED_TRACE(std::string(Name(c.pattern)) + ", order " + std::to_string(c.n));
        ExpectStepByStep(System(c.n, c.pattern, 900 + c.n), RightHandSide(c.n, 901 + c.n));
    }
}

// An n x n product of random n x k and k x n factors with entries in
// (-1, 1): rank k, so that step k finds what rounding left of the trailing
// rows, far below the threshold, and gives up; every earlier step moves
// columns and rows, real entries rarely tie.
Rows RankDeficient(int n, int k, unsigned seed) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> entry(-1.0, 1.0);
    Rows left(n, std::vector<double>(k)), right(k, std::vector<double>(n));
    for (auto& row : left)
        for (double& x : row) x = entry(gen);
    for (auto& row : right)
        for (double& x : row) x = entry(gen);
    return reference::Product(left, right, k, n);
}

TEST_F(BlockedElimination, GivesUpWithTheColumnsInTheirLogicalOrder) {
    // Every step moves a column (the row's largest entry is its last), then
    // step 3 finds nothing: rows 3 and 4 repeat rows 1 and 2 up to a factor
    // that leaves them exactly zero after the earlier steps.
    const Rows a = {{1, 2, 3, 4, 8},
                    {2, 1, 4, 3, 9},
                    {3, 4, 1, 2, 7},
                    {2, 1, 4, 3, 9},
                    {3, 4, 1, 2, 7}};
    ExpectStepByStep(a, {1, 2, 3, 4, 5});
    Rows expected = a;
    std::vector<double> b = {1, 2, 3, 4, 5};
    ASSERT_FALSE(reference::SolveInPlace(expected, b).has_value());

    // Failures part way with real entries, the columns beyond the failing
    // step out of place: in the stepwise form (orders up to 80), where the
    // columns from s + 1 on are put in order; and in panels, failing in the
    // third panel or later (step 64 on), whose earlier panels' rows must take
    // the exchanges of the later ones, and whose last column must be put in
    // order too.
    struct Case { int n, rank; };
    const Case cases[] = {{20, 13}, {40, 31}, {80, 57}, {100, 70}, {130, 97}, {200, 150}};
    for (Case c : cases) {
        SCOPED_TRACE("order " + std::to_string(c.n) + ", failing at step " + std::to_string(c.rank));
        const Rows system = RankDeficient(c.n, c.rank, 700 + c.n);
        Rows eliminated = system;
        std::vector<int> columns(c.n);
        for (int p = 0; p < c.n; ++p) columns[p] = p;
        ASSERT_FALSE(reference::Eliminate(eliminated, nullptr, &columns)) << "the system did not fail";
        EXPECT_NE(eliminated[c.rank][c.rank], 0.0) << "failing on a pivot of exactly zero";
        int movedBeyond = 0;
        for (int p = c.rank + 1; p < c.n; ++p) movedBeyond += columns[p] != p ? 1 : 0;
        EXPECT_GT(movedBeyond, (c.n - c.rank) / 2) << "the columns beyond the failing step in place";
        EXPECT_NE(columns[c.rank + 1], c.rank + 1) << "the column after the failing step in place";
        ExpectStepByStep(system, RightHandSide(c.n, 800 + c.n));
    }
}

TEST_F(BlockedElimination, TakesTheLeftmostOfEqualLargestEntries) {
    // Rows (3, 3), (1, 2): the leftmost 3 leaves the second row (0, 1); the
    // other 3 would have rotated the columns and left (0, -1).
    CMatrix m = Owned({{3, 3}, {1, 2}});
    CMatrix rhs = Owned({{6}, {3}});
    double x[2];
    ASSERT_EQ(m.Gauss(rhs, x), x);
    EXPECT_EQ(Read(m), (Rows{{3, 3}, {0, 1}}));
    // Ties in every row and both signs, against the step-by-step elimination.
    ExpectStepByStep({{1, -5, 2, 5}, {3, 1, -3, 1}, {2, 8, 1, -8}, {1, 2, 8, 1}}, {1, -1, 2, 3});
}

TEST_F(BlockedElimination, PermutationsInBothFormsGiveTheirSign) {
    // The determinant of a permutation matrix is the permutation's sign, and
    // its elimination is exact: a check that needs no reference. Nearly every
    // step moves a column, in the stepwise form's range and above every
    // bound.
    for (int n : {16, velkora::kStepwiseSystemOrder, velkora::kStepwiseCopyOrder, 1025, 1100}) {
        for (unsigned seed : {1u, 2u}) {
            SCOPED_TRACE("order " + std::to_string(n) + ", seed " + std::to_string(seed));
            std::vector<int> perm(n);
            for (int i = 0; i < n; ++i) perm[i] = i;
            std::shuffle(perm.begin(), perm.end(), std::mt19937(seed));
            int parity = 0;
            std::vector<bool> seen(n, false);
            for (int i = 0; i < n; ++i) {
                if (seen[i]) continue;
                int length = 0;
                for (int j = i; !seen[j]; j = perm[j], ++length) seen[j] = true;
                parity ^= (length - 1) & 1;
            }
            CMatrix m(n, n, true);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) m.Init(j, i, perm[i] == j ? 1.0 : 0.0);
            EXPECT_EQ(m.Det(), parity != 0 ? -1.0 : 1.0);
        }
    }
}

TEST_F(BlockedElimination, OneByOneInfiniteCoefficientGivesZero) {
    CMatrix a = Owned({{std::numeric_limits<double>::infinity()}});
    CMatrix b = Owned({{1.0}});
    double x[1] = {-7.0};
    ASSERT_EQ(a.Gauss(b, x), x);
    EXPECT_EQ(Bits(x[0]), Bits(0.0));
}

}  // namespace
