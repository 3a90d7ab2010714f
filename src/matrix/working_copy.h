// The working copy of a call that must leave its matrix unchanged (Det,
// Rang): rows x cols elements, the first `copied` of each row taken bit for
// bit from the matrix's rows. Up to kArenaOrder rows and columns it is one
// scratch arena: on the stack while it takes at most kLocalDoubles doubles
// (row table included), else one block from the allocator. Larger, it is a
// matrix's storage (a row table, then one block per row). Whatever it
// obtained is given back on every way out.
#ifndef VELKORA_SRC_MATRIX_WORKING_COPY_H
#define VELKORA_SRC_MATRIX_WORKING_COPY_H

#include <cstddef>

#include "matrix/scratch.h"
#include "matrix/storage.h"

namespace velkora {

class WorkingCopy {
public:
    // Up to the orders the elimination takes step by step, n + 1 blocks
    // obtained would cost up to half of the elimination itself at small
    // orders and still a twentieth at 80: one block, or none, instead.
    static constexpr int kArenaOrder = 96;
    // 32 KiB of stack at most (a square copy of order 63 and its row table),
    // little beside the stacks of the threads a caller may run the library
    // on; a larger arena is one block from the allocator.
    static constexpr std::size_t kLocalDoubles = 4096;

    WorkingCopy(const double* const* from, int rows, int cols, int copied)
        : rows_(rows),
          inArena_(rows >= 0 && cols >= 0 && rows <= kArenaOrder && cols <= kArenaOrder),
          arena_(inArena_ ? Arena::Doubles<double*>(static_cast<std::size_t>(rows)) +
                                static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols)
                          : 0) {
        if (inArena_) {
            table_ = arena_.Take<double*>(static_cast<std::size_t>(rows));
            double* cells = arena_.Take<double>(static_cast<std::size_t>(rows) * cols);
            for (int i = 0; i < rows; ++i) table_[i] = cells + static_cast<std::size_t>(i) * cols;
        } else {
            table_ = ObtainStorage(cols, rows);
        }
        CopyRows(table_, from, rows, copied);
    }
    ~WorkingCopy() {
        if (!inArena_) ReleaseStorage(table_, rows_);
    }
    WorkingCopy(const WorkingCopy&) = delete;
    WorkingCopy& operator=(const WorkingCopy&) = delete;

    double** rows() { return table_; }

private:
    using Arena = Scratch<kLocalDoubles>;

    const int rows_;
    const bool inArena_;
    Arena arena_;
    double** table_;
};

}  // namespace velkora

#endif  // VELKORA_SRC_MATRIX_WORKING_COPY_H
