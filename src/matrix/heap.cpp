// The process heap behind the allocator. malloc serialises concurrent
// requests itself, so matrices may be built from several threads at once.
#include <cstdlib>

#include "allocator.h"
#include "memory_limit.h"

namespace velkora {

void* HeapObtain(std::size_t bytes) noexcept { return std::malloc(bytes); }

void HeapRelease(void* block) noexcept { std::free(block); }

std::size_t HeapLimit() noexcept { return ProcessMemoryLimit(); }

}  // namespace velkora
