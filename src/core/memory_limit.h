// Whether what a call will hold can be had before any of it is requested. On
// Linux the heap grants far more than the machine holds (overcommit), and
// the kernel ends the process when the rows are touched: the machine's own
// out-of-memory killer, or that of the memory cgroup a container runs in,
// whose limit the heap knows nothing of. Refusing such a call up front
// turns that into the allocation failure. A 64-bit Windows process is
// granted row after row up to the commit limit, paging the whole system out
// on the way (and under wine it is Linux that ends it): the same check
// refuses the call before anything is obtained.
//
// An entry point counts every block it will hold at once (its input copies,
// working copy, bookkeeping and result, each with the heap's own overhead)
// and calls RequireRoom with the total before it obtains any of them: blocks
// obtained one after another are not resident until they are touched, so
// checking each alone would let the later ones through on top of the
// earlier. Each block is checked again where it is obtained (StorageFits,
// the scratch arena), so that a path no entry point counted is still held
// to the bound.
#ifndef VELKORA_SRC_CORE_MEMORY_LIMIT_H
#define VELKORA_SRC_CORE_MEMORY_LIMIT_H

#include <cstddef>
#include <cstdint>

#include "core/failure.h"

namespace velkora {

// Calls that hold up to this much are not checked: they cost no system call
// and read no file (Det, Rang and Gauss at the orders of most callers).
constexpr std::size_t kCheckedAbove = std::size_t{64} << 20;  // 64 MiB

// a + b, or SIZE_MAX when the sum does not fit: a call's total, counted from
// terms of which any may already be SIZE_MAX (a size that cannot be had).
constexpr std::size_t AddBytes(std::size_t a, std::size_t b) noexcept {
    return a > SIZE_MAX - b ? SIZE_MAX : a + b;
}

// What one block of the given size costs the heap: a header word, the size
// rounded up to two words, at least four words (the layout of glibc's
// malloc, the largest of the common heaps). SIZE_MAX stays SIZE_MAX.
std::size_t BlockBytes(std::size_t bytes) noexcept;

// The bytes a matrix of rows x cols takes from the heap: the row table and
// every row (rows of no columns take none), each block with the heap's own
// bookkeeping and rounding. SIZE_MAX when that does not fit in size_t.
std::size_t StorageBytes(std::size_t rows, std::size_t cols) noexcept;

// True when a call that holds bytes at once may request them: at most
// kCheckedAbove, or at most what the process can still get (HeapRoom).
bool Fits(std::size_t bytes) noexcept;

// Throws the allocation failure unless Fits(bytes). Inline, so that the
// totals of small calls cost a comparison and no call.
inline void RequireRoom(std::size_t bytes) {
    if (bytes > kCheckedAbove && !Fits(bytes)) ThrowNoMemory();
}

// Fits for the storage of a rows x cols matrix (StorageBytes).
bool StorageFits(std::size_t rows, std::size_t cols) noexcept;

// What bounds the memory of a process, and what it already uses of each
// bound, in bytes. A bound of SIZE_MAX bounds nothing.
struct MemoryFigures {
    // The machine: physical memory and swap (the commit limit on Windows,
    // physical memory and the paging files), and what of it counts as used.
    std::size_t ram = SIZE_MAX;
    std::size_t swap = 0;
    std::size_t machineUsed = 0;
    // The address space (RLIMIT_AS; the user address space on Windows) and
    // the data segment (RLIMIT_DATA), and their use.
    std::size_t addressLimit = SIZE_MAX;
    std::size_t addressUsed = 0;
    std::size_t dataLimit = SIZE_MAX;
    std::size_t dataUsed = 0;
    // The least room left, limit less use, over the process's memory cgroup
    // and every one above it (CgroupRoom).
    std::size_t cgroupRoom = SIZE_MAX;
};

// The most the process can still get, from its figures: the least, over the
// bounds, of a bound less its use (none when the use has reached it).
std::size_t RoomFrom(const MemoryFigures& figures) noexcept;

// This process's figures, read now. On Linux the machine's physical memory
// and swap (sysinfo), counted as used by the process's resident size and its
// pages swapped out; the address-space and data-segment limits, used by the
// process's virtual size and data segment (all from /proc/self/status); its
// cgroups (CgroupRoom). What other processes hold is not counted against
// the machine: the kernel reclaims their page cache and may swap them out,
// and a bound that moved with them would refuse on a busy machine what an
// idle one computes; within a cgroup every process is counted, because the
// kernel ends one of them when the group as a whole reaches its limit. On
// 64-bit Windows the commit limit, used by the commit charge of the whole
// system (the limit is one for all processes, and a request beyond it
// fails), and the user address space, used by what the process has
// reserved. Nothing is bounded on 32-bit Windows: the process runs out of
// address space first, and the heap says so at once.
MemoryFigures ProcessMemoryFigures() noexcept;

// RoomFrom(ProcessMemoryFigures()): read at every call that is checked.
// Each read costs some microseconds (a few small files), against the
// milliseconds it takes to touch the 64 MiB above which it is made; read
// once, the bound would miss the memory the process obtains later, a move
// of the process to another cgroup, and a limit changed while it runs.
std::size_t ProcessMemoryRoom() noexcept;

}  // namespace velkora

#endif  // VELKORA_SRC_CORE_MEMORY_LIMIT_H
