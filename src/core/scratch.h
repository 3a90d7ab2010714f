// The scratch arena of one call: on the stack when it needs few doubles,
// else one block from the library's allocator (the allocation failure when
// it is exhausted), given back on every way out. A call sizes it once for
// all its arrays (Doubles), then carves them from it in turn (Take), each
// aligned as a double is. The elimination's bookkeeping, the solver's
// slots, the working copies of Det and Rang and the product's packing area
// all come from one.
#ifndef VELKORA_SRC_CORE_SCRATCH_H
#define VELKORA_SRC_CORE_SCRATCH_H

#include <cstddef>
#include <cstdint>

#include "core/allocator.h"
#include "core/failure.h"
#include "core/memory_limit.h"

namespace velkora {

// kAlignment: where the arena starts, on the stack and in a block (a cache
// line, say); the arrays carved from it are aligned as doubles are.
template <std::size_t kLocalDoubles, std::size_t kAlignment = alignof(double)>
class Scratch {
public:
    // The doubles that count elements of type T take in an arena, whole
    // doubles so that the arrays carved after them stay aligned.
    template <typename T>
    static constexpr std::size_t Doubles(std::size_t count) {
        return (count * sizeof(T) + sizeof(double) - 1) / sizeof(double);
    }

    // The bytes an arena of this many doubles asks of the heap: none while
    // they fit on the stack, SIZE_MAX when the count, taken in 64 bits so
    // that one no size_t holds (on a 32-bit target) is seen, does not fit in
    // size_t with the padding that aligns the block: the allocation failure
    // rather than a smaller block.
    static std::size_t Request(unsigned long long doubles) {
        if (doubles <= kLocalDoubles) return 0;
        if (doubles > (SIZE_MAX - kPad) / sizeof(double)) return SIZE_MAX;
        return static_cast<std::size_t>(doubles) * sizeof(double) + kPad;
    }

    // What the arena holds of the heap, its block's bookkeeping included:
    // the term of a call's total (RequireRoom).
    static std::size_t HeapBytes(unsigned long long doubles) {
        const std::size_t request = Request(doubles);
        return request == 0 ? 0 : BlockBytes(request);
    }

    // A block larger than the process can still get is refused before it is
    // requested, as a matrix's storage is (StorageFits), rather than granted
    // by the heap and the process ended when it is touched.
    explicit Scratch(unsigned long long doubles) {
        const std::size_t request = Request(doubles);
        if (request != 0) {
            if (!Fits(BlockBytes(request))) ThrowNoMemory();
            block_ = static_cast<unsigned char*>(Obtain(request, 1));
            if (block_ == nullptr) ThrowNoMemory();
        }
        next_ = block_ != nullptr ? Aligned(block_) : local_;
    }
    ~Scratch() { Release(block_); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // The whole arena.
    double* get() { return reinterpret_cast<double*>(block_ != nullptr ? Aligned(block_) : local_); }

    // The next count elements of type T; the caller sized the arena for
    // every array it takes.
    template <typename T>
    T* Take(std::size_t count) {
        T* first = reinterpret_cast<T*>(next_);
        next_ += Doubles<T>(count) * sizeof(double);
        return first;
    }

private:
    static_assert(kLocalDoubles > 0, "an arena holds at least one double on the stack");
    static_assert(kAlignment % alignof(double) == 0, "an arena holds doubles");

    // What a block is given beyond its doubles, so that they can start on
    // kAlignment.
    static constexpr std::size_t kPad = kAlignment > alignof(double) ? kAlignment : 0;

    static unsigned char* Aligned(unsigned char* p) {
        const std::size_t past = reinterpret_cast<std::uintptr_t>(p) % kAlignment;
        return past == 0 ? p : p + (kAlignment - past);
    }

    alignas(kAlignment) unsigned char local_[kLocalDoubles * sizeof(double)];
    unsigned char* block_ = nullptr;
    unsigned char* next_;
};

}  // namespace velkora

#endif  // VELKORA_SRC_CORE_SCRATCH_H
