// Solution of a square system A x = b in place, A this matrix, b column 0 of
// rhs, by the pivot step at every column and back substitution.
//
// Slot p starts naming unknown p and moves with column p. Each step j
// eliminates rows k > j: f = a(k, j) / a(j, j), a(k, l) -= f a(j, l) for
// l >= j, b(k) -= f b(j). Back substitution runs i = n-1 down to 0 and sums
// the known terms from 0.0, highest column first; the slots then put every
// value at its unknown's place in the caller's array. The last diagonal
// element passes the same threshold as every pivot before anything is
// divided by it, so a singular system is reported, never answered with
// infinities.
#include <cstddef>

#include "Velkora.h"
#include "core/call_memory.h"
#include "core/failure.h"
#include "core/fp_guard.h"
#include "core/memory_limit.h"
#include "core/scratch.h"
#include "elimination/elimination.h"
#include "elimination/gauss.h"
#include "elimination/pivot.h"
#include "kernels/kernels.h"

using velkora::UnknownSlot;

namespace {

// Rows of the back substitution of several right-hand sides taken one
// after the other before the rows above take them in one update.
constexpr int kBackBlock = 16;

// The slots a system's arena holds on the stack: those of the orders the
// elimination takes step by step.
using SlotArena =
    velkora::Scratch<velkora::Scratch<1>::Doubles<UnknownSlot>(velkora::kStepwiseSystemOrder)>;

// The n slots, each naming its own unknown, then the elimination of a with
// its right-hand side (one column or several): false when a pivot, the last
// diagonal element included, is not usable.
template <class RightHand>
bool Eliminated(double** a, int n, const RightHand& rhs, UnknownSlot* slots) {
    for (int p = 0; p < n; ++p) {
        slots[p].index = p;
        slots[p].value = 0.0;
    }
    int odd;
    if (!velkora::EliminateSystem(a, n, rhs, slots, odd)) return false;
    return n == 0 || velkora::Usable(a[n - 1][n - 1]);
}

// The back substitution's arena of SolveManyInPlace.
using BackArena = velkora::Scratch<512>;

int BackBlock(int n) { return n < kBackBlock ? n : kBackBlock; }

// The back substitution's arrays for n rows and k right-hand sides, taken
// from a layout that counts or carves them: the values by position and each
// row's sums (n x k each); each row's coefficients of a block's columns,
// negated, from the block's last column down (n x block); the sums' rows,
// the value rows from the last up, the coefficient rows of a block's
// update; the packing area of the blocks' updates.
struct BackArrays {
    double* values;
    double* sums;
    double* negated;
    double** sumRows;
    const double** later;
    const double** factorRows;
    double* packed;
};

BackArrays LayBack(velkora::Layout<BackArena>& l, const velkora::kernels::Set& kernels, int n, int k) {
    const auto count = static_cast<unsigned long long>(n);
    const int block = BackBlock(n);
    const unsigned long long cells = count * static_cast<unsigned long long>(k);
    BackArrays b;
    b.values = l.Take<double>(cells);
    b.sums = l.Take<double>(cells);
    b.negated = l.Take<double>(count * static_cast<unsigned long long>(block));
    b.sumRows = l.Take<double*>(count);
    b.later = l.Take<const double*>(count);
    b.factorRows = l.Take<const double*>(count);
    b.packed = l.Take<double>(kernels.workDoubles(n, block, k));
    return b;
}

unsigned long long BackDoubles(const velkora::kernels::Set& kernels, int n, int k) {
    velkora::Layout<BackArena> count;
    LayBack(count, kernels, n, k);
    return count.Total();
}

std::size_t SlotBytes(int n) {
    return SlotArena::HeapBytes(SlotArena::Doubles<UnknownSlot>(static_cast<std::size_t>(n)));
}

}  // namespace

namespace velkora {

std::size_t SolveHeapBytes(int n) {
    if (n < 0) return SIZE_MAX;
    return AddBytes(SlotBytes(n), EliminationHeapBytes(n, Leaves::kSystem));
}

std::size_t SolveManyHeapBytes(int n, int k) {
    if (n < 0 || k < 0) return SIZE_MAX;
    // The elimination gives its bookkeeping back before the back
    // substitution's arena is obtained.
    const std::size_t elimination = EliminationHeapBytes(n, Leaves::kSystem, true);
    const std::size_t back = BackArena::HeapBytes(BackDoubles(kernels::Best(), n, k));
    return AddBytes(SlotBytes(n), elimination > back ? elimination : back);
}

double* SolveInPlace(double** a, int n, double* const* b, double* solution) {
    // A negative order obtains nothing and fails, as a request for that many
    // slots would.
    if (n < 0) ThrowNoMemory();
    if (Counted(static_cast<long long>(n) * n)) RequireRoom(SolveHeapBytes(n));
    const std::size_t count = static_cast<std::size_t>(n);
    SlotArena arena(SlotArena::Doubles<UnknownSlot>(count));
    UnknownSlot* slots = arena.Take<UnknownSlot>(count);
    if (!Eliminated(a, n, b, slots)) return nullptr;

    // Four rows at a time, their sums side by side over the columns known to
    // all four, so that four chains of additions overlap; then each row's
    // last terms as the rows below it are solved. Every sum still takes its
    // terms highest column first.
    int i = n - 1;
    for (; i >= 3; i -= 4) {
        const double *r0 = a[i], *r1 = a[i - 1], *r2 = a[i - 2], *r3 = a[i - 3];
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
        for (int c = n - 1; c > i; --c) {
            const double v = slots[c].value;
            s0 = s0 + v * r0[c];
            s1 = s1 + v * r1[c];
            s2 = s2 + v * r2[c];
            s3 = s3 + v * r3[c];
        }
        const double v0 = (b[i][0] - s0) / r0[i];
        slots[i].value = v0;
        s1 = s1 + v0 * r1[i];
        s2 = s2 + v0 * r2[i];
        s3 = s3 + v0 * r3[i];
        const double v1 = (b[i - 1][0] - s1) / r1[i - 1];
        slots[i - 1].value = v1;
        s2 = s2 + v1 * r2[i - 1];
        s3 = s3 + v1 * r3[i - 1];
        const double v2 = (b[i - 2][0] - s2) / r2[i - 2];
        slots[i - 2].value = v2;
        s3 = s3 + v2 * r3[i - 2];
        slots[i - 3].value = (b[i - 3][0] - s3) / r3[i - 3];
    }
    for (; i >= 0; --i) {
        double sum = 0.0;
        for (int c = n - 1; c > i; --c) {
            sum = sum + slots[c].value * a[i][c];
        }
        slots[i].value = (b[i][0] - sum) / a[i][i];
    }
    // Every unknown stands in exactly one slot.
    for (int p = 0; p < n; ++p) {
        solution[slots[p].index] = slots[p].value;
    }
    return solution;
}

double* SolveManyInPlace(double** a, int n, const RightHandColumns& rhs, double* solution) {
    if (n < 0 || rhs.count < 0) ThrowNoMemory();
    const long long system = static_cast<long long>(n) * n, sides = static_cast<long long>(n) * rhs.count;
    if (Counted(system > sides ? system : sides)) RequireRoom(SolveManyHeapBytes(n, rhs.count));
    const std::size_t count = static_cast<std::size_t>(n);
    const std::size_t width = static_cast<std::size_t>(rhs.count);
    SlotArena slotArena(SlotArena::Doubles<UnknownSlot>(count));
    UnknownSlot* slots = slotArena.Take<UnknownSlot>(count);
    if (!Eliminated(a, n, rhs, slots)) return nullptr;

    // The back substitution's arrays (LayBack), once the elimination has
    // given its own back.
    const kernels::Set& kernels = kernels::Best();
    const int block = BackBlock(n);
    BackArena arena(BackDoubles(kernels, n, rhs.count));
    Layout<BackArena> carve(arena);
    const auto [values, sums, negated, sumRows, later, factorRows, packed] =
        LayBack(carve, kernels, n, rhs.count);

    // Back substitution, every column at once. Row i's sums start at 0.0
    // and continue with value(c) * a(i, c) for c = n-1 down to i+1, as
    // SolveInPlace sums them; the kernels give sum - f * value(c) with
    // f = -a(i, c), the same bits: the negation is exact, rounding is
    // symmetric, and a(i, c) is finite once every pivot is usable (a NaN or
    // an infinity beyond the diagonal leaves a later pivot NaN). Rows are
    // taken in blocks from the last up: within a block one row after the
    // other, then the rows above take the block's columns in one product-
    // shaped update, each element its terms in the same order.
    const std::size_t stride = static_cast<std::size_t>(block);
    for (int i = 0; i < n; ++i) {
        sumRows[i] = sums + static_cast<std::size_t>(i) * width;
        for (std::size_t j = 0; j < width; ++j) sumRows[i][j] = 0.0;
        later[i] = values + static_cast<std::size_t>(n - 1 - i) * width;
    }
    for (int high = n; high > 0; high -= block) {
        const int low = high > block ? high - block : 0;
        const int done = n - high;  // the columns already in every sum
        for (int i = 0; i < high; ++i) {
            const double* row = a[i];
            double* f = negated + static_cast<std::size_t>(i) * stride;
            const int last = i >= low ? high - 1 - i : high - low;
            for (int q = 0; q < last; ++q) f[q] = -row[high - 1 - q];
        }
        for (int i = high - 1; i >= low; --i) {
            const int inBlock = high - 1 - i;
            if (inBlock > 0 && width > 0) {
                kernels.subtractStepsFromRow(sumRows[i], negated + static_cast<std::size_t>(i) * stride,
                                             later + done, inBlock, 0, rhs.count);
            }
            double* value = values + static_cast<std::size_t>(i) * width;
            for (std::size_t j = 0; j < width; ++j) value[j] = (rhs.columns[j][i] - sumRows[i][j]) / a[i][i];
        }
        if (low == 0 || width == 0) continue;
        // The rows above take columns high-1 .. low.
        const int inner = high - low;
        for (int i = 0; i < low; ++i) factorRows[i] = negated + static_cast<std::size_t>(i) * stride;
        const bool packs = kernels.workDoubles(low, inner, rhs.count) != 0;
        kernels.subtractSteps(factorRows, later + done, sumRows, low, inner, 0, rhs.count,
                              packs ? packed : nullptr);
    }
    for (int p = 0; p < n; ++p) {
        double* to = solution + static_cast<std::size_t>(slots[p].index) * width;
        const double* from = values + static_cast<std::size_t>(p) * width;
        for (std::size_t j = 0; j < width; ++j) to[j] = from[j];
    }
    return solution;
}

}  // namespace velkora

double* CMatrix::Gauss(CMatrix& rhs, double* solution) {
    return velkora::InStandardState([&]() -> double* {
        return velkora::SolveInPlace(m_pData, m_nRows, rhs.m_pData, solution);
    });
}
