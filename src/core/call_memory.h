// What each entry point that another one calls (the C interface, the fit)
// holds of the heap at once, each block with the heap's own bookkeeping: the
// total it passes to RequireRoom before it obtains anything, and the term of
// its caller's total. Defined beside the entry point whose arrays they
// count; one that no other calls (Mnkm) counts its own beside its check. A
// shape that cannot be had counts SIZE_MAX.
#ifndef VELKORA_SRC_CORE_CALL_MEMORY_H
#define VELKORA_SRC_CORE_CALL_MEMORY_H

#include <cstddef>

namespace velkora {

// Calls whose arrays each hold at most this many elements (a square matrix
// of order 96, the largest the elimination takes step by step) hold some
// hundreds of KiB at most, far below the size the memory limit checks:
// their totals are not counted, so that the small orders pay one comparison
// for the check, not the calls that count (a few per cent of Det at order 4,
// where the call's fixed cost is most of its time: det_in_place in bench/).
constexpr long long kUncountedElements = 96 * 96;

// elements: those of the call's largest array.
inline bool Counted(long long elements) { return elements > kUncountedElements; }

// Det of order n: its working copy and the elimination's bookkeeping.
std::size_t DeterminantHeapBytes(int n);

// Rang of rows x cols: its working copy.
std::size_t RankHeapBytes(int rows, int cols);

// SolveInPlace (Gauss) of order n: the slots and the elimination's
// bookkeeping.
std::size_t SolveHeapBytes(int n);

// SolveManyInPlace of order n with k right-hand sides: the slots, with the
// elimination's bookkeeping and then with the back substitution's arrays.
std::size_t SolveManyHeapBytes(int n, int k);

// The packing area of a rows x inner by inner x cols product.
std::size_t ProductPackingHeapBytes(int rows, int inner, int cols);

}  // namespace velkora

#endif  // VELKORA_SRC_CORE_CALL_MEMORY_H
