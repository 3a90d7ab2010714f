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

#include "matrix/allocator.h"
#include "matrix/failure.h"

namespace velkora {

template <std::size_t kLocalDoubles>
class Scratch {
public:
    // The doubles that count elements of type T take in an arena, whole
    // doubles so that the arrays carved after them stay aligned.
    template <typename T>
    static constexpr std::size_t Doubles(std::size_t count) {
        return (count * sizeof(T) + sizeof(double) - 1) / sizeof(double);
    }

    explicit Scratch(std::size_t doubles) {
        if (doubles > kLocalDoubles) {
            block_ = static_cast<unsigned char*>(Obtain(doubles, sizeof(double)));
            if (block_ == nullptr) ThrowNoMemory();
        }
        next_ = block_ != nullptr ? block_ : local_;
    }
    ~Scratch() { Release(block_); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // The whole arena.
    double* get() { return reinterpret_cast<double*>(block_ != nullptr ? block_ : local_); }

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
    alignas(double) unsigned char local_[kLocalDoubles * sizeof(double)];
    unsigned char* block_ = nullptr;
    unsigned char* next_;
};

}  // namespace velkora

#endif  // VELKORA_SRC_MATRIX_SCRATCH_H
