// Storage, ownership and the allocation failure.
#include <climits>
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "Velkora.h"
#include "core/allocator.h"
#include "counting_heap.h"
#include "heap_fixture.h"
#include "matrices.h"

namespace {

using testmat::Owned;
using testmat::Read;

using Storage = HeapChecked;

// Runs body and hands back the caught pointer itself, so callers can compare its address as well
// as its text. Null means that body returned normally. The handler matches a thrown char* but not
// a const char*, so a change of the thrown type would escape it.
const char* CaughtText(void (*body)()) {
    try {
        body();
    } catch (char* text) {
        return text;
    }
    return nullptr;
}

TEST_F(Storage, DefaultConstructedMatrixHoldsNothingAndReleasesNothing) {
    {
        CMatrix m;
        EXPECT_EQ(m.m_pData, nullptr);
    }
    EXPECT_EQ(testheap::Current().requests, 0u);
}

TEST_F(Storage, AMatrixOfRRowsCostsRPlusOneBlocksReleasedOnceByItsOwner) {
    // Rows of no columns need no block: a matrix of no columns is its table.
    struct Case { int cols, rows; size_t blocks; };
    // Columns come first here and in the constructor. {2, 3, 4} is one row table plus three rows
    // of two elements, while {3, 0, 1} shows that the table is obtained even for no rows.
    for (Case c : {Case{3, 0, 1}, Case{0, 4, 1}, Case{2, 3, 4}, Case{1, 1, 2}}) {
        SCOPED_TRACE(testmat::Shape(c.rows, c.cols));
        testheap::Reset();
        {
            CMatrix owning(c.cols, c.rows, true);
            EXPECT_NE(owning.m_pData, nullptr);
            EXPECT_EQ(owning.m_nCols, c.cols);
            EXPECT_EQ(owning.m_nRows, c.rows);
            EXPECT_TRUE(owning.m_bOwner);
            EXPECT_EQ(testheap::Current().obtained, c.blocks);
        }
        EXPECT_EQ(testheap::Current().released, c.blocks);

        testheap::Reset();
        { CMatrix borrowed(c.cols, c.rows, false); }
        EXPECT_EQ(testheap::Current().released, 0u) << "a non-owner released storage";
        // The non-owner left its blocks behind, so they are reclaimed here and their number shows
        // that none was released earlier.
        EXPECT_EQ(testheap::ReclaimAll(), c.blocks);
    }
}

TEST_F(Storage, InitSetsTheElementInTheGivenColumnAndRow) {
    CMatrix m(2, 3, true);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 2; ++j) m.Init(j, i, 0.0);
    }
    // With 2 columns and 3 rows, swapped arguments would mean column 2, which does not exist, so
    // the order of the indices matters.
    m.Init(1, 2, 7.5);
    EXPECT_EQ(m.m_pData[2][1], 7.5);
    EXPECT_EQ(Read(m), (testmat::Rows{{0, 0}, {0, 0}, {0, 7.5}}));
}

TEST_F(Storage, AssignedResultIsOwnedByTheTargetAlone) {
    CMatrix a = Owned({{1, 2}, {3, 4}});
    testheap::Reset();
    {
        CMatrix sum;
        // The operator's result does not own its storage. The assignment to sum makes sum the
        // owner, which releases the table and two rows, 3 blocks, once when the scope ends.
        CMatrix result = a + a;
        CMatrix& returned = (sum = result);
        EXPECT_EQ(&returned, &sum);
        EXPECT_TRUE(sum.m_bOwner);
        EXPECT_FALSE(result.m_bOwner) << "assignment changed its source";
        EXPECT_EQ(sum.m_pData, result.m_pData);
        EXPECT_EQ(sum.m_nCols, 2);
        EXPECT_EQ(sum.m_nRows, 2);
        EXPECT_EQ(testheap::Current().obtained, 3u);
    }
    EXPECT_EQ(testheap::Current().released, 3u);
}

TEST_F(Storage, AssignmentFromAnOwnerCopiesTheElements) {
    CMatrix source = Owned({{1, -0.0, 3}, {4, 5, 6}});
    // The blocks of source predate this reset, so the live count checked after the scope covers
    // target and copied alone.
    testheap::Reset();
    {
        CMatrix target;
        target = source;
        EXPECT_TRUE(target.m_bOwner);
        EXPECT_TRUE(source.m_bOwner);
        EXPECT_NE(target.m_pData, source.m_pData) << "two owners of one storage";
        // Comparing bits tells -0.0 from 0.0, which == treats as equal.
        EXPECT_EQ(testmat::Bits(Read(target)), testmat::Bits(Read(source)));
        // Different tables could still point to the same rows, so a write through target must
        // leave source unchanged.
        target.Init(0, 0, 99.0);
        EXPECT_EQ(source.Get(0, 0), 1.0);

        CMatrix copied(source);
        EXPECT_TRUE(copied.m_bOwner);
        EXPECT_NE(copied.m_pData, source.m_pData);
        EXPECT_EQ(Read(copied), Read(source));
    }
    EXPECT_EQ(testheap::Current().live, 0u);

    double** before = source.m_pData;
    // Self-assignment must keep the table in place, with its owner flag still set.
    source = source;
    EXPECT_EQ(source.m_pData, before);
    EXPECT_TRUE(source.m_bOwner);
}

TEST_F(Storage, CopyOfAResultSharesItsStorageWithoutOwningIt) {
    CMatrix a = Owned({{1, 2}});
    CMatrix result = a * 2.0;
    CMatrix copy(result);
    EXPECT_EQ(copy.m_pData, result.m_pData);
    EXPECT_FALSE(copy.m_bOwner);
    // Neither result nor copy releases the shared storage, so keeper takes it over through copy.
    CMatrix keeper;
    keeper = copy;
    EXPECT_EQ(Read(keeper), (testmat::Rows{{2, 4}}));
}

TEST_F(Storage, AllocationFailureIsOneStaticTextThrownAsCharPointer) {
    auto fail = [] {
        // Armed inside the body so that each call to fail meets its own failure. The lambda
        // captures nothing, which lets it convert to the function pointer CaughtText takes.
        testheap::FailRequest(1);
        CMatrix m(2, 2, true);
    };
    const char* first = CaughtText(fail);
    const char* second = CaughtText(fail);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "There is no memory !!!");
    // EXPECT_EQ compares the addresses here, whereas EXPECT_STREQ above compares the characters.
    EXPECT_EQ(first, second) << "every failure must deliver the same pointer";

    testheap::FailRequest(1);
    // A const char* handler also catches a thrown char*, so callers may use either form.
    try {
        CMatrix m(1, 1, true);
        ADD_FAILURE() << "no failure thrown";
    } catch (const char* text) {
        EXPECT_EQ(text, first);
    }
}

TEST_F(Storage, FailedConstructionOrCreateGivesBackWhatItObtained) {
    for (int rows : {0, 1, 4}) {
        SCOPED_TRACE("rows " + std::to_string(rows));
        size_t total = ExpectCleanFailures([rows] { CMatrix m(3, rows, true); });
        EXPECT_EQ(total, static_cast<size_t>(rows) + 1);

        ExpectCleanFailures([rows] {
            // Unlike an object whose constructor throws, target still has its destructor run after
            // a failed Create, so a leftover table pointer could be released a second time.
            CMatrix target;
            try {
                target.Create(3, rows, true);
            } catch (char*) {
                EXPECT_EQ(target.m_pData, nullptr) << "failed Create left a table";
                // Rethrown so that the failure still reaches ExpectCleanFailures.
                throw;
            }
        });
    }
}

TEST_F(Storage, CreateSetsAllFourFieldsOnAnEmptyMatrix) {
    CMatrix m;
    m.Create(4, 2, true);
    EXPECT_EQ(m.m_nCols, 4);
    EXPECT_EQ(m.m_nRows, 2);
    EXPECT_TRUE(m.m_bOwner);
    EXPECT_EQ(testheap::Current().obtained, 3u);
}

TEST_F(Storage, SizesThatDoNotFitAreExhaustionWithoutAWrappedRequest) {
    // With a 64-bit size_t and 8-byte doubles this is 2^61 * 8 = 2^64, which would wrap to 0
    // bytes. Obtain reports it by returning null, not by throwing.
    EXPECT_EQ(velkora::Obtain(SIZE_MAX / sizeof(double) + 1, sizeof(double)), nullptr);
    EXPECT_EQ(velkora::Obtain(SIZE_MAX, 2), nullptr);
    EXPECT_EQ(testheap::Current().requests, 0u);

    // A negative dimension makes a total that does not fit: refused before
    // any request.
    struct Case { int cols, rows; size_t requests; };
    // In {-1, 2} the row count is valid, so zero requests means the columns are checked before
    // even the row table is requested.
    for (Case c : {Case{3, -1, 0}, Case{-1, 2, 0}, Case{INT_MIN, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.cols) + " columns, " + std::to_string(c.rows) + " rows");
        testheap::Reset();
        EXPECT_THROW(CMatrix(c.cols, c.rows, true), char*);
        EXPECT_EQ(testheap::Current().requests, c.requests);
        EXPECT_EQ(testheap::Current().live, 0u);
    }
}

}  // namespace
