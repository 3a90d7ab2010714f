// A matrix whose whole storage cannot fit in what the process can get is the
// allocation failure before anything is requested, instead of storage that
// the heap promises and the kernel cannot give when the rows are touched.
// The counting heap stands in for the machine: SetLimit gives the most the
// process can still get.
#include <climits>
#include <cstdint>

#include <gtest/gtest.h>

#include "Velkora.h"
#include "counting_heap.h"
#include "heap_fixture.h"
#include "core/cgroup_memory.h"
#include "core/memory_limit.h"

#if defined(__linux__)
#include <sys/resource.h>
#endif

// Sanitizers reserve far more address space than any small limit: they could
// not allocate while one holds.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELKORA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELKORA_SANITIZED 1
#endif
#endif

namespace {

using velkora::kCheckedAbove;
using velkora::StorageBytes;

using MemoryLimit = HeapChecked;

// Builds a cols x rows matrix and gives it back; true when it was obtained,
// false when the allocation failure came without a single request.
bool Obtained(int cols, int rows) {
    testheap::Counts before = testheap::Current();
    try {
        CMatrix m(cols, rows, true);
        return true;
    } catch (char* text) {
        EXPECT_STREQ(text, "There is no memory !!!");
        EXPECT_EQ(testheap::Current().requests, before.requests) << "storage was requested";
        return false;
    }
}

TEST_F(MemoryLimit, RefusedOneByteBelowItsWholeStorageObtainedAtIt) {
    // Five rows of a quarter of the checked size each, and a long row table
    // of rows with no columns: the rows, their blocks' overhead and the
    // table each count.
    struct Case { int cols, rows; size_t blocks; };
    for (Case c : {Case{static_cast<int>(kCheckedAbove / 32), 5, 6}, Case{0, 1 << 24, 1}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows of " + std::to_string(c.cols));
        const std::size_t total = StorageBytes(static_cast<std::size_t>(c.rows),
                                               static_cast<std::size_t>(c.cols));
        ASSERT_GT(total, kCheckedAbove);
        // No less than what is asked of the heap, one header word per block.
        const std::size_t asked = static_cast<std::size_t>(c.rows) *
                                  (sizeof(double*) + static_cast<std::size_t>(c.cols) * sizeof(double));
        EXPECT_GE(total, asked + c.blocks * sizeof(std::size_t));

        testheap::Reset();
        testheap::SetLimit(total - 1);
        EXPECT_FALSE(Obtained(c.cols, c.rows));
        EXPECT_EQ(testheap::Current().requests, 0u);

        testheap::SetLimit(total);
        EXPECT_TRUE(Obtained(c.cols, c.rows));
        EXPECT_EQ(testheap::Current().obtained, c.blocks);
        EXPECT_EQ(testheap::Current().live, 0u);
    }
}

TEST_F(MemoryLimit, EachBlockCostsItsHeaderRoundedUpAndAtLeastFourWords) {
    // Figures worked out by hand for glibc's layout (a header word, rounded
    // up to two words, at least four), for a 64-bit and a 32-bit process: a
    // row table of one pointer and a row of one double are each raised to
    // the four-word minimum; longer blocks are not.
    struct Case { std::size_t rows, cols, bytes64, bytes32; };
    for (Case c : {Case{1, 0, 32, 16}, Case{1, 1, 64, 32}, Case{3, 1, 128, 64},
                   Case{2, 3, 96, 80}, Case{1, 100, 848, 824}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows of " + std::to_string(c.cols));
        EXPECT_EQ(StorageBytes(c.rows, c.cols), sizeof(std::size_t) == 8 ? c.bytes64 : c.bytes32);
    }
}

TEST_F(MemoryLimit, OnlyTotalsAboveTheCheckedSizeLookAtTheLimit) {
    // The widest single row whose matrix stays within the checked size is
    // obtained even when the process could get nothing; one more column is
    // refused.
    std::size_t cols = kCheckedAbove / sizeof(double);
    while (StorageBytes(1, cols) > kCheckedAbove) --cols;
    ASSERT_GT(StorageBytes(1, cols + 1), kCheckedAbove);
    testheap::SetLimit(1);
    EXPECT_TRUE(Obtained(static_cast<int>(cols), 1));
    EXPECT_FALSE(Obtained(static_cast<int>(cols + 1), 1));
}

TEST_F(MemoryLimit, TheTwoByIntMaxMatrixOfTheReportIsRefused) {
    // 2 x INT_MAX: a 16 GiB row table and INT_MAX small rows, more than a
    // 24 GiB machine holds; with overcommit the heap granted the table and
    // the process was killed while the rows were filled.
    testheap::SetLimit(std::size_t{24} << 30 > SIZE_MAX / 2 ? SIZE_MAX / 2 : std::size_t{24} << 30);
    EXPECT_FALSE(Obtained(2, INT_MAX));
    EXPECT_FALSE(Obtained(INT_MAX, 2));
}

TEST_F(MemoryLimit, TheProcessLimitOfThisMachineRefusesWhatItCannotHold) {
    const std::size_t total = StorageBytes(INT_MAX, 2);
    if (total != SIZE_MAX && total <= velkora::ProcessMemoryRoom()) {
        GTEST_SKIP() << "this machine could hold a 2 x INT_MAX matrix";
    }
    EXPECT_FALSE(Obtained(2, INT_MAX));
}

TEST_F(MemoryLimit, TheRoomIsTheLeastOfEveryBoundLessWhatIsUsedOfIt) {
    // This machine's physical memory and its process's use, with swap, a
    // cgroup and the resource limits set around them: each bound in turn is
    // the tightest. The machine's swap counts as memory (this machine may
    // have none: a figure of a few GiB stands in).
    const velkora::MemoryFigures here = velkora::ProcessMemoryFigures();
    const std::size_t ram = here.ram != SIZE_MAX ? here.ram : std::size_t{1} << 30;
    const std::size_t used = here.machineUsed < ram / 2 ? here.machineUsed : ram / 2;
    const std::size_t swap = sizeof(std::size_t) == 8 ? ram / 2 : std::size_t{1} << 28;
    struct Case {
        const char* label;
        velkora::MemoryFigures figures;
        std::size_t room;
    };
    auto machine = [&](std::size_t withSwap) {
        velkora::MemoryFigures f;
        f.ram = ram;
        f.swap = withSwap;
        f.machineUsed = used;
        return f;
    };
    velkora::MemoryFigures group = machine(swap), address = machine(swap), data = machine(swap),
                           full = machine(swap);
    group.cgroupRoom = ram / 4;
    address.addressLimit = ram;
    address.addressUsed = ram - ram / 8;
    data.dataLimit = ram / 3;
    data.dataUsed = ram / 3 - 4096;
    full.cgroupRoom = 0;
    const Case cases[] = {
        {"the machine with swap", machine(swap), ram + swap - used},
        {"the machine without swap", machine(0), ram - used},
        {"a cgroup", group, ram / 4},
        {"the address space", address, ram / 8},
        {"the data segment", data, 4096},
        {"a full cgroup", full, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(velkora::RoomFrom(c.figures), c.room);
    }
    // A use beyond its bound leaves no room rather than wrapping round.
    velkora::MemoryFigures over = machine(0);
    over.machineUsed = ram + 1;
    EXPECT_EQ(velkora::RoomFrom(over), 0u);

    // A call of more than the machine's memory but less than its memory and
    // swap fits.
    testheap::SetLimit(velkora::RoomFrom(machine(swap)));
    EXPECT_TRUE(velkora::Fits(ram - used + swap / 2));
    EXPECT_FALSE(velkora::Fits(ram - used + swap + 1));
}

TEST_F(MemoryLimit, ACgroupsRoomIsItsLimitLessItsUsageLessInactiveFilePages) {
    struct Case { std::size_t limit, usage, inactive, room; };
    const std::size_t mib = std::size_t{1} << 20;
    for (Case c : {Case{256 * mib, 100 * mib, 0, 156 * mib}, Case{256 * mib, 100 * mib, 30 * mib, 186 * mib},
                   Case{256 * mib, 300 * mib, 10 * mib, 0}, Case{256 * mib, 10 * mib, 20 * mib, 256 * mib}}) {
        SCOPED_TRACE(std::to_string(c.usage / mib) + " MiB used, " + std::to_string(c.inactive / mib) +
                     " MiB inactive");
        EXPECT_EQ(velkora::GroupRoom(c.limit, c.usage, c.inactive), c.room);
    }
}

#if defined(__linux__) && !defined(VELKORA_SANITIZED)
TEST_F(MemoryLimit, TheDataSegmentLimitIsPartOfTheProcessLimit) {
    // As under "ulimit -d": a matrix of more than the limit is refused
    // without a request, where the heap would only have failed the request
    // for its row table.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_DATA, &saved), 0);
    const rlim_t limit = rlim_t{1} << 30;
    if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < limit) GTEST_SKIP() << "hard limit below 1 GiB";
    struct rlimit lowered = saved;
    lowered.rlim_cur = limit;
    ASSERT_EQ(setrlimit(RLIMIT_DATA, &lowered), 0);
    struct rlimit now;
    getrlimit(RLIMIT_DATA, &now);
    const bool applied = now.rlim_cur == limit;  // an emulator may ignore it
    const std::size_t seen = velkora::ProcessMemoryRoom();
    bool obtained = true;
    if (applied) obtained = Obtained(1, 1 << 27);  // a 1 GiB row table, 4 GiB of rows
    setrlimit(RLIMIT_DATA, &saved);
    if (!applied) GTEST_SKIP() << "the data-segment limit was not applied";
    EXPECT_LE(seen, static_cast<std::size_t>(limit));
    EXPECT_FALSE(obtained);
}
#endif

TEST_F(MemoryLimit, RowsOfNoColumnsTakeNoBlocks) {
    // 10^7 x 0 once took a block per row (784 MB); now the row table alone,
    // released once by the owner, and a non-owner's reclaimed in one block.
    {
        CMatrix m(0, 10000000, true);
        EXPECT_EQ(testheap::Current().obtained, 1u);
        EXPECT_NE(m.m_pData[0], nullptr);
        EXPECT_EQ(m.m_pData[0], m.m_pData[9999999]);
        CMatrix copy;
        copy = m;  // an owning copy: its own table, no rows either
        EXPECT_EQ(testheap::Current().obtained, 2u);
        EXPECT_NE(copy.m_pData, m.m_pData);
    }
    EXPECT_EQ(testheap::Current().released, 2u);
    { CMatrix borrowed(0, 3, false); }
    EXPECT_EQ(testheap::ReclaimAll(), 1u);
}

}  // namespace
