// The scratch arena of one call: on the stack when it needs few doubles,
// else one block from the library's allocator (the allocation failure when
// it is exhausted), given back on every way out. A call sizes it once for
// all its arrays (Doubles), then carves them from it in turn (Take), each
// aligned as a double is. The elimination's bookkeeping, the solver's
// slots, the working copies of Det and Rang and the product's packing area
// all come from one.
#ifndef VELKORA_SRC_MATRIX_SCRATCH_H
#define VELKORA_SRC_MATRIX_SCRATCH_H

#include <cstddef>
#include <cstdint>

#include "matrix/allocator.h"
#include "matrix/failure.h"
#include "matrix/memory_limit.h"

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

    // Counted in 64 bits, so that a count no size_t holds (on a 32-bit
    // target) is the allocation failure rather than a smaller block. A block
    // larger than the process can get is refused before it is requested, as
    // a matrix's storage is (StorageFits), rather than granted by the heap
    // and the process ended when it is touched.
    explicit Scratch(unsigned long long doubles) {
        if (doubles > kLocalDoubles) {
            constexpr std::size_t pad = kAlignment > alignof(double) ? kAlignment : 0;
            if (doubles > (static_cast<std::size_t>(-1) - pad) / sizeof(double)) ThrowNoMemory();
            const std::size_t count = static_cast<std::size_t>(doubles);
            if (count * sizeof(double) > kCheckedAbove && count * sizeof(double) + pad > HeapLimit()) {
                ThrowNoMemory();
            }
            block_ = static_cast<unsigned char*>(pad == 0 ? Obtain(count, sizeof(double))
                                                          : Obtain(count * sizeof(double) + pad, 1));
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

    static unsigned char* Aligned(unsigned char* p) {
        const std::size_t past = reinterpret_cast<std::uintptr_t>(p) % kAlignment;
        return past == 0 ? p : p + (kAlignment - past);
    }

    alignas(kAlignment) unsigned char local_[kLocalDoubles * sizeof(double)];
    unsigned char* block_ = nullptr;
    unsigned char* next_;
};

}  // namespace velkora

#endif  // VELKORA_SRC_MATRIX_SCRATCH_H
