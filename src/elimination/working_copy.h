// The working copy of a call that must leave its matrix unchanged (Det,
// Rang): rows x cols elements, the first `copied` of each row taken bit for
// bit from the matrix's rows. It is one scratch arena: on the stack while it
// takes at most kLocalDoubles doubles (row table included), else one block
// from the allocator, refused before it is requested where the process
// could not get it. Rows above kArenaOrder columns start on a cache
// line. Whatever it obtained is given back on every way out.
#ifndef VELKORA_SRC_ELIMINATION_WORKING_COPY_H
#define VELKORA_SRC_ELIMINATION_WORKING_COPY_H

#include <cstddef>
#include <cstdint>

#include "core/failure.h"
#include "core/scratch.h"
#include "core/storage.h"
#include "elimination/elimination.h"

namespace velkora {

class WorkingCopy {
public:
    // Up to the orders the elimination takes a working copy step by step
    // (kStepwiseCopyOrder), rows follow one another unpadded; above, n + 1
    // blocks obtained and given back at every call (which the C library trims
    // and faults in again each time) would weigh on Det at the orders of the
    // blocked form: one block, its rows padded to whole cache lines, instead.
    static constexpr int kArenaOrder = kStepwiseCopyOrder;
    // 32 KiB of stack at most (a square copy of order 63 and its row table),
    // little beside the stacks of the threads a caller may run the library
    // on; a larger arena is one block from the allocator.
    static constexpr std::size_t kLocalDoubles = 4096;
    static constexpr std::size_t kLineDoubles = 8;    // 64 bytes
    static constexpr std::size_t kSetDoubles = 128;  // 1 KiB

    WorkingCopy(const double* const* from, int rows, int cols, int copied)
        : stride_(Stride(cols)), arena_(Doubles(rows, cols, stride_)) {
        Layout<Arena> carve(arena_);
        const Arrays a = Lay(carve, rows, cols, stride_);
        table_ = a.table;
        // The rows after the table, the first on a cache line.
        double* const cells = Padded(cols, stride_) ? LineAligned(a.cells) : a.cells;
        for (int i = 0; i < rows; ++i) table_[i] = cells + static_cast<std::size_t>(i) * stride_;
        CopyRows(table_, from, rows, copied);
    }
    WorkingCopy(const WorkingCopy&) = delete;
    WorkingCopy& operator=(const WorkingCopy&) = delete;

    double** rows() { return table_; }

    // What a working copy of rows x cols holds of the heap (none on the
    // stack), for the total of the call that makes it.
    static std::size_t HeapBytes(int rows, int cols) {
        if (rows < 0 || cols < 0) return SIZE_MAX;
        return Arena::HeapBytes(Doubles(rows, cols, Stride(cols)));
    }

private:
    using Arena = Scratch<kLocalDoubles, 64>;

    // Whole cache lines, and never a multiple of 1 KiB: rows that many bytes
    // apart fall into a few sets of the cache and slow Det markedly at the
    // orders whose rows are a multiple of 1 KiB long (256 and 512 of
    // det_in_place in bench/), where separate blocks with their headers
    // between them did not.
    static std::size_t Stride(int cols) {
        const auto c = static_cast<std::size_t>(cols < 0 ? 0 : cols);  // refused below
        if (cols <= kArenaOrder) return c;
        const std::size_t lines = (c + kLineDoubles - 1) / kLineDoubles * kLineDoubles;
        return lines % kSetDoubles == 0 ? lines + kLineDoubles : lines;
    }

    // Rows padded to whole cache lines, with a line's room to start the
    // first on one.
    static bool Padded(int cols, std::size_t stride) { return stride != static_cast<std::size_t>(cols); }

    // The arena's arrays, taken from a layout that counts or carves them:
    // the row table, then the rows.
    struct Arrays {
        double** table;
        double* cells;
    };
    static Arrays Lay(Layout<Arena>& l, int rows, int cols, std::size_t stride) {
        const auto r = static_cast<unsigned long long>(rows);
        Arrays a;
        a.table = l.Take<double*>(r);
        a.cells = l.Take<double>(r * stride + (Padded(cols, stride) ? kLineDoubles : 0));
        return a;
    }

    // The arena's doubles, counted in 64 bits (the arena refuses what the
    // process cannot get before requesting it). A negative size cannot be
    // had, as a matrix of it cannot.
    static unsigned long long Doubles(int rows, int cols, std::size_t stride) {
        if (rows < 0 || cols < 0) ThrowNoMemory();
        Layout<Arena> count;
        Lay(count, rows, cols, stride);
        return count.Total();
    }

    static double* LineAligned(double* p) {
        const std::size_t past = reinterpret_cast<std::uintptr_t>(p) % (kLineDoubles * sizeof(double));
        return past == 0 ? p : p + (kLineDoubles * sizeof(double) - past) / sizeof(double);
    }

    std::size_t stride_;
    Arena arena_;
    double** table_;
};

}  // namespace velkora

#endif  // VELKORA_SRC_ELIMINATION_WORKING_COPY_H
