// The process heap behind the allocator. malloc serialises concurrent
// requests itself, so matrices may be built from several threads at once.
//
// Small matrices pay mostly for their blocks (a row table and one block per
// row), so on Linux each thread keeps a few freed small blocks for its next
// requests:
// - the cache holds at most kPerClass blocks of each of kClasses sizes (up
//   to 256 bytes), about 70 KiB per thread, and gives every block back to
//   malloc when the thread ends (a thread-local object's destructor);
// - a block obtained on one thread may be given back on another: it then
//   joins that thread's cache, or goes back to malloc;
// - a request the cache cannot serve goes to malloc, whose null is the
//   allocation failure as before; the test build links its counting heap in
//   place of this file, so it still sees every request;
// - builds under a sanitizer or valgrind (VELKORA_NO_BLOCK_CACHE), and the
//   Windows modules, whose thread-exit hooks this file does not rely on,
//   take every block straight from malloc and give it straight back, so
//   every leak stays visible.
#include <cstdint>
#include <cstdlib>

#include "allocator.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define VELKORA_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELKORA_SANITIZED 1
#endif

#if defined(_WIN32) || defined(VELKORA_NO_BLOCK_CACHE) || defined(VELKORA_SANITIZED)

namespace velkora {

void* HeapObtain(std::size_t bytes) noexcept { return std::malloc(bytes); }

void HeapRelease(void* block) noexcept { std::free(block); }

}  // namespace velkora

#else

namespace velkora {

namespace {

// Every block carries a header with its size class in front, a whole
// alignment unit of malloc so that the block keeps malloc's alignment.
constexpr std::size_t kHeader = 16;
// Size classes of kGrain bytes: blocks of up to kClasses * kGrain bytes are
// kept (a row of 32 doubles, a row table of 32 pointers).
constexpr std::size_t kGrain = 16;
constexpr int kClasses = 16;
// Blocks kept per class: a matrix of order 16 and a few temporaries.
constexpr int kPerClass = 32;
// The header of a block the cache never keeps.
constexpr std::size_t kLarge = kClasses;

struct Cache {
    void* blocks[kClasses][kPerClass];
    int count[kClasses];
    bool ended;

    ~Cache() {
        for (int c = 0; c < kClasses; ++c) {
            for (int k = 0; k < count[c]; ++k) {
                std::free(static_cast<unsigned char*>(blocks[c][k]) - kHeader);
            }
            count[c] = 0;
        }
        // Blocks given back after this, by destructors that run later in
        // the thread's end, go straight to malloc.
        ended = true;
    }
};

// Zero-initialised before first use; destroyed when its thread ends.
thread_local Cache cache;

void* Raw(std::size_t bytes, std::size_t sizeClass) {
    auto* raw = static_cast<unsigned char*>(std::malloc(kHeader + bytes));
    if (raw == nullptr) return nullptr;
    *reinterpret_cast<std::size_t*>(raw) = sizeClass;
    return raw + kHeader;
}

}  // namespace

void* HeapObtain(std::size_t bytes) noexcept {
    if (bytes == 0 || bytes > kClasses * kGrain) {
        if (bytes > SIZE_MAX - kHeader) return nullptr;
        return Raw(bytes, kLarge);
    }
    const std::size_t sizeClass = (bytes - 1) / kGrain;
    Cache& mine = cache;
    if (mine.count[sizeClass] > 0) return mine.blocks[sizeClass][--mine.count[sizeClass]];
    return Raw((sizeClass + 1) * kGrain, sizeClass);
}

void HeapRelease(void* block) noexcept {
    unsigned char* raw = static_cast<unsigned char*>(block) - kHeader;
    const std::size_t sizeClass = *reinterpret_cast<std::size_t*>(raw);
    if (sizeClass < kLarge) {
        Cache& mine = cache;
        if (!mine.ended && mine.count[sizeClass] < kPerClass) {
            mine.blocks[sizeClass][mine.count[sizeClass]++] = block;
            return;
        }
    }
    std::free(raw);
}

}  // namespace velkora

#endif
