// The scratch arena and its layouts: a layout counts exactly what it then
// carves, a count no arena can hold is refused rather than wrapped, and in
// builds with assertions a take past what was counted stops the program.
#include <cstdint>

#include <gtest/gtest.h>

#include "core/scratch.h"

namespace {

using velkora::Layout;
using velkora::Scratch;

// Three arrays of three element sizes, in the order a call takes them.
struct Arrays {
    int* ints;
    double** pointers;
    double* doubles;
};
template <typename Arena>
Arrays Lay(Layout<Arena>& l) {
    return {l.template Take<int>(3), l.template Take<double*>(5), l.template Take<double>(2)};
}

template <typename Arena>
void CountsWhatItCarves(const char* label) {
    SCOPED_TRACE(label);
    Layout<Arena> count;
    const Arrays none = Lay(count);
    EXPECT_EQ(none.ints, nullptr);
    const unsigned long long total = Arena::template Doubles<int>(3) + Arena::template Doubles<double*>(5) + 2;
    ASSERT_EQ(count.Total(), total);

    Arena arena(count.Total());
    Layout<Arena> carve(arena);
    const Arrays a = Lay(carve);
    const auto at = [&](const void* p) {
        return (reinterpret_cast<std::uintptr_t>(p) - reinterpret_cast<std::uintptr_t>(arena.get())) / sizeof(double);
    };
    EXPECT_EQ(at(a.ints), 0u);
    EXPECT_EQ(at(a.pointers), Arena::template Doubles<int>(3));
    EXPECT_EQ(at(a.doubles), total - 2);
    EXPECT_EQ(carve.Total(), total);
}

TEST(ScratchLayout, CountsExactlyWhatItCarvesOnTheStackAndInABlock) {
    CountsWhatItCarves<Scratch<64>>("on the stack");
    CountsWhatItCarves<Scratch<1, 64>>("one block on a cache line");
}

TEST(ScratchLayout, ACountNoArenaHoldsIsRefusedNotWrapped) {
    using Arena = Scratch<1>;
    Layout<Arena> count;
    count.Take<double>(1);
    count.Take<double*>(~0ull / 4);  // more bytes than 64 bits count
    count.Take<int>(~0ull);
    EXPECT_EQ(Arena::Request(count.Total()), SIZE_MAX);
}

#if VELKORA_SCRATCH_CHECKS
TEST(ScratchLayoutDeathTest, ATakePastWhatWasCountedStops) {
    EXPECT_DEATH(
        {
            Scratch<16> arena(4);
            arena.Take<double>(4);
            arena.Take<int>(1);
        },
        "");
    EXPECT_DEATH(
        {
            Scratch<1> arena(8);
            arena.Take<double*>(3);
            arena.Take<double>(6);
        },
        "");
    // Exactly what was counted is no overrun.
    Scratch<1> arena(8);
    arena.Take<double*>(3);
    arena.Take<double>(8 - Scratch<1>::Doubles<double*>(3));
}
#endif

}  // namespace
