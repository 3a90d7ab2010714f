// The scratch doubles of one call: on the stack when few, else from the
// library's allocator (the allocation failure when it is exhausted), given
// back on every way out.
#ifndef VELKORA_SRC_MATRIX_SCRATCH_H
#define VELKORA_SRC_MATRIX_SCRATCH_H

#include <cstddef>

#include "matrix/allocator.h"
#include "matrix/failure.h"

namespace velkora {

template <std::size_t kLocalDoubles>
class Scratch {
public:
    explicit Scratch(std::size_t count) {
        if (count > kLocalDoubles) {
            block_ = static_cast<double*>(Obtain(count, sizeof(double)));
            if (block_ == nullptr) ThrowNoMemory();
        }
    }
    ~Scratch() { Release(block_); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    double* get() { return block_ != nullptr ? block_ : local_; }

private:
    double local_[kLocalDoubles];
    double* block_ = nullptr;
};

}  // namespace velkora

#endif  // VELKORA_SRC_MATRIX_SCRATCH_H
