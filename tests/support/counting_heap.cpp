#include "counting_heap.h"

#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "core/allocator.h"
#include "core/memory_limit.h"

namespace testheap {
namespace {

struct State {
    std::mutex mutex;
    Counts counts;
    std::size_t failAt = 0;      // request number that yields null; 0: none
    std::size_t generation = 0;  // advanced by Reset
    std::size_t limit = 0;       // what HeapRoom reports; 0: the process's own
    std::unordered_map<void*, std::size_t> held;  // block -> its generation
};

State& state() {
    static State* s = new State;  // outlives every static destructor
    return *s;
}

}  // namespace

Counts Current() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().counts;
}

void Reset() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().counts = Counts{};
    state().failAt = 0;
    state().limit = 0;
    ++state().generation;
}

std::size_t Outstanding() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().held.size();
}

void FailRequest(std::size_t k) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().failAt = state().counts.requests + k;
}

void SetLimit(std::size_t bytes) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().limit = bytes;
}

std::size_t ReclaimAll(bool everything) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::size_t n = 0;
    for (auto it = s.held.begin(); it != s.held.end();) {
        if (everything || it->second == s.generation) {
            if (it->second == s.generation) {
                ++s.counts.released;
                --s.counts.live;
            }
            std::free(it->first);
            it = s.held.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

}  // namespace testheap

namespace velkora {

void* HeapObtain(std::size_t bytes) noexcept {
    auto& s = testheap::state();
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.counts.requests;
    if (s.failAt != 0 && s.counts.requests == s.failAt) {
        return nullptr;
    }
    void* block = std::malloc(bytes);
    if (block != nullptr) {
        ++s.counts.obtained;
        ++s.counts.live;
        s.held.emplace(block, s.generation);
    }
    return block;
}

std::size_t HeapRoom() noexcept {
    std::size_t limit;
    {
        auto& s = testheap::state();
        std::lock_guard<std::mutex> lock(s.mutex);
        limit = s.limit;
    }
    return limit != 0 ? limit : ProcessMemoryRoom();
}

void HeapRelease(void* block) noexcept {
    auto& s = testheap::state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.held.find(block);
    if (it != s.held.end()) {
        if (it->second == s.generation) {
            ++s.counts.released;
            --s.counts.live;
        }
        s.held.erase(it);
    }
    std::free(block);
}

}  // namespace velkora
