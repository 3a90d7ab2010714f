// The working copy of a call that must leave its matrix unchanged (Det,
// Rang): rows x cols elements, the first `copied` of each row taken bit for
// bit from the matrix's rows. Up to kLocalOrder rows and columns it lives in
// a scratch arena on the stack and obtains nothing; larger, it is a matrix's
// storage (a row table, then one block per row) obtained from the allocator
// and given back on every way out.
#ifndef VELKORA_SRC_MATRIX_WORKING_COPY_H
#define VELKORA_SRC_MATRIX_WORKING_COPY_H

#include <cstddef>

#include "matrix/scratch.h"
#include "matrix/storage.h"

namespace velkora {

class WorkingCopy {
public:
    // The orders the elimination takes step by step, where n + 1 blocks
    // obtained cost up to half of the elimination itself at small orders and
    // still a twentieth at 80, a step the change of form at that bound would
    // otherwise show (51.8 KiB of stack at most, under the 128 KiB a peer
    // like Eigen allows a matrix on the stack).
    static constexpr int kLocalOrder = 80;

    WorkingCopy(const double* const* from, int rows, int cols, int copied)
        : rows_(rows),
          local_(rows >= 0 && cols >= 0 && rows <= kLocalOrder && cols <= kLocalOrder),
          arena_(local_ ? Arena::Doubles<double*>(kLocalOrder) + kLocalOrder * kLocalOrder : 0) {
        if (local_) {
            table_ = arena_.Take<double*>(static_cast<std::size_t>(rows));
            double* cells = arena_.Take<double>(static_cast<std::size_t>(rows) * cols);
            for (int i = 0; i < rows; ++i) table_[i] = cells + static_cast<std::size_t>(i) * cols;
        } else {
            table_ = ObtainStorage(cols, rows);
        }
        CopyRows(table_, from, rows, copied);
    }
    ~WorkingCopy() {
        if (!local_) ReleaseStorage(table_, rows_);
    }
    WorkingCopy(const WorkingCopy&) = delete;
    WorkingCopy& operator=(const WorkingCopy&) = delete;

    double** rows() { return table_; }

private:
    using Arena = Scratch<kLocalOrder + kLocalOrder * kLocalOrder>;

    const int rows_;
    const bool local_;
    Arena arena_;
    double** table_;
};

}  // namespace velkora

#endif  // VELKORA_SRC_MATRIX_WORKING_COPY_H
