// The process heap behind the allocator. malloc serialises concurrent
// requests itself, so matrices may be built from several threads at once.
//
// No blocks are kept back between requests. A per-thread cache of freed
// small blocks was tried and left out: it needs a size header on every block
// and must hand its blocks back while its thread is being torn down, and the
// small orders of Det and Gauss, the calls it could shorten, did not repay
// that (det_in_place and gauss_in_place in bench/ measure them).
#include <cstdlib>

#include "core/allocator.h"
#include "core/memory_limit.h"

namespace velkora {

void* HeapObtain(std::size_t bytes) noexcept { return std::malloc(bytes); }

void HeapRelease(void* block) noexcept { std::free(block); }

std::size_t HeapRoom() noexcept { return ProcessMemoryRoom(); }

}  // namespace velkora
