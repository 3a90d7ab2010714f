// Whether the whole storage of a matrix can be had before any of it is
// requested. On Linux the heap grants far more than the machine holds
// (overcommit) and the kernel ends the process when the rows are touched;
// refusing such a matrix up front turns that into the allocation failure.
// A 64-bit Windows process is granted row after row up to the commit limit,
// paging the whole system out on the way (and under wine it is Linux that
// ends it): the same check refuses the matrix before anything is obtained.
#ifndef VELKORA_SRC_MATRIX_MEMORY_LIMIT_H
#define VELKORA_SRC_MATRIX_MEMORY_LIMIT_H

#include <cstddef>

namespace velkora {

// Storage totals up to this size are not checked: they cost no system call.
constexpr std::size_t kCheckedAbove = std::size_t{64} << 20;  // 64 MiB

// The bytes a matrix of rows x cols takes from the heap: the row table and
// every row (rows of no columns take none), each block with the heap's own
// bookkeeping and rounding. SIZE_MAX when that does not fit in size_t.
std::size_t StorageBytes(std::size_t rows, std::size_t cols) noexcept;

// True when the storage of rows x cols may be requested: its total is at most
// kCheckedAbove, or at most what the process can get (HeapLimit).
bool StorageFits(std::size_t rows, std::size_t cols) noexcept;

// The most memory this process can get: on Linux the smaller of physical
// memory plus swap and the limits on its address space and data segment; on
// 64-bit Windows the smaller of the commit limit (physical memory plus the
// paging files) and the address space. SIZE_MAX where nothing is known or the
// heap itself reports exhaustion (a 32-bit Windows process runs out of
// address space first, and the heap says so at once).
std::size_t ProcessMemoryLimit() noexcept;

}  // namespace velkora

#endif  // VELKORA_SRC_MATRIX_MEMORY_LIMIT_H
