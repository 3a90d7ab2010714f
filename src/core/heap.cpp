// The process heap behind the allocator. malloc serialises concurrent
// requests itself, so matrices may be built from several threads at once.
//
// No blocks are kept back between requests: a per-thread cache of freed
// small blocks was measured (it shortened Det and Gauss at order 16 only, not
// at orders 4 and 8) and left out, because it needed a size header on every
// block and had to hand blocks back while its thread was being torn down.
#include <cstdlib>

#include "core/allocator.h"
#include "core/memory_limit.h"

namespace velkora {

void* HeapObtain(std::size_t bytes) noexcept { return std::malloc(bytes); }

void HeapRelease(void* block) noexcept { std::free(block); }

std::size_t HeapRoom() noexcept { return ProcessMemoryRoom(); }

}  // namespace velkora
