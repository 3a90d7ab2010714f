// The library's own allocator. All matrix storage and every scratch array
// come from here; exhaustion is reported by a null result, never by an
// exception.
#ifndef VELKORA_SRC_CORE_ALLOCATOR_H
#define VELKORA_SRC_CORE_ALLOCATOR_H

#include <cstddef>

namespace velkora {

// A block of count elements of size bytes each, or null when the heap is
// exhausted or count * size does not fit in size_t (a negative dimension
// converted to size_t lands here too). A request for zero bytes still yields
// a distinct block, so an empty row table is not mistaken for no table.
void* Obtain(std::size_t count, std::size_t size) noexcept;

// Gives back a block from Obtain; null is ignored.
void Release(void* block) noexcept;

// The heap underneath: a byte count in, a block or null out. Kept apart from
// Obtain so that a test build can link its own heap in its place.
void* HeapObtain(std::size_t bytes) noexcept;
void HeapRelease(void* block) noexcept;
// The most this heap can still give the process (ProcessMemoryRoom for the
// process heap); a test heap may set its own.
std::size_t HeapRoom() noexcept;

}  // namespace velkora

#endif  // VELKORA_SRC_CORE_ALLOCATOR_H
