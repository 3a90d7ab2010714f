#include "core/allocator.h"

#include <cstdint>

namespace velkora {

void* Obtain(std::size_t count, std::size_t size) noexcept {
    if (size != 0 && count > SIZE_MAX / size) {
        return nullptr;
    }
    std::size_t bytes = count * size;
    return HeapObtain(bytes == 0 ? 1 : bytes);
}

void Release(void* block) noexcept {
    if (block != nullptr) {
        HeapRelease(block);
    }
}

}  // namespace velkora
