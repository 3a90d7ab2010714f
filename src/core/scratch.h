// The scratch arena of one call: on the stack when it needs few doubles,
// else one block from the library's allocator (the allocation failure when
// it is exhausted), given back on every way out. A call lays out all its
// arrays in one routine over a Layout, run once to count them and once more
// to carve them from the arena in turn (Take), each aligned as a double is;
// in builds with assertions (debug, sanitizers) a take past the doubles the
// arena was sized for stops the program. The elimination's bookkeeping, the solver's
// slots, the working copies of Det and Rang and the product's packing area
// all come from one.
#ifndef VELKORA_SRC_CORE_SCRATCH_H
#define VELKORA_SRC_CORE_SCRATCH_H

#include <climits>
#include <cstddef>
#include <cstdint>

#include "core/allocator.h"
#include "core/failure.h"
#include "core/memory_limit.h"

// Whether every take is checked against the doubles the arena was sized
// for: in builds with assertions, which the debug and sanitizer builds are.
#if !defined(NDEBUG)
#define VELKORA_SCRATCH_CHECKS 1
#else
#define VELKORA_SCRATCH_CHECKS 0
#endif

namespace velkora {

// kAlignment: where the arena starts, on the stack and in a block (a cache
// line, say); the arrays carved from it are aligned as doubles are.
template <std::size_t kLocalDoubles, std::size_t kAlignment = alignof(double)>
class Scratch {
public:
    // The doubles that count elements of type T take in an arena, whole
    // doubles so that the arrays carved after them stay aligned.
    template <typename T>
    static constexpr std::size_t Doubles(std::size_t count) {
        return (count * sizeof(T) + sizeof(double) - 1) / sizeof(double);
    }

    // The bytes an arena of this many doubles asks of the heap: none while
    // they fit on the stack, SIZE_MAX when the count, taken in 64 bits so
    // that one no size_t holds (on a 32-bit target) is seen, does not fit in
    // size_t with the padding that aligns the block: the allocation failure
    // rather than a smaller block.
    static std::size_t Request(unsigned long long doubles) {
        if (doubles <= kLocalDoubles) return 0;
        if (doubles > (SIZE_MAX - kPad) / sizeof(double)) return SIZE_MAX;
        return static_cast<std::size_t>(doubles) * sizeof(double) + kPad;
    }

    // What the arena holds of the heap, its block's bookkeeping included:
    // the term of a call's total (RequireRoom).
    static std::size_t HeapBytes(unsigned long long doubles) {
        const std::size_t request = Request(doubles);
        return request == 0 ? 0 : BlockBytes(request);
    }

    // A block larger than the process can still get is refused before it is
    // requested, as a matrix's storage is (StorageFits), rather than granted
    // by the heap and the process ended when it is touched.
    explicit Scratch(unsigned long long doubles) {
        const std::size_t request = Request(doubles);
        if (request != 0) {
            if (!Fits(BlockBytes(request))) ThrowNoMemory();
            block_ = static_cast<unsigned char*>(Obtain(request, 1));
            if (block_ == nullptr) ThrowNoMemory();
        }
        next_ = block_ != nullptr ? Aligned(block_) : local_;
#if VELKORA_SCRATCH_CHECKS
        left_ = doubles;
#endif
    }
    ~Scratch() { Release(block_); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // The whole arena.
    double* get() { return reinterpret_cast<double*>(block_ != nullptr ? Aligned(block_) : local_); }

    // The next count elements of type T; the caller sized the arena for
    // every array it takes (checked where VELKORA_SCRATCH_CHECKS is set).
    template <typename T>
    T* Take(std::size_t count) {
        T* first = reinterpret_cast<T*>(next_);
        const std::size_t doubles = Doubles<T>(count);
#if VELKORA_SCRATCH_CHECKS
        // Past what was counted: an overrun of the arena, never a result.
        if (doubles > left_) __builtin_trap();
        left_ -= doubles;
#endif
        next_ += doubles * sizeof(double);
        return first;
    }

private:
    static_assert(kLocalDoubles > 0, "an arena holds at least one double on the stack");
    static_assert(kAlignment % alignof(double) == 0, "an arena holds doubles");

    // What a block is given beyond its doubles, so that they can start on
    // kAlignment.
    static constexpr std::size_t kPad = kAlignment > alignof(double) ? kAlignment : 0;

    static unsigned char* Aligned(unsigned char* p) {
        const std::size_t past = reinterpret_cast<std::uintptr_t>(p) % kAlignment;
        return past == 0 ? p : p + (kAlignment - past);
    }

    alignas(kAlignment) unsigned char local_[kLocalDoubles * sizeof(double)];
    unsigned char* block_ = nullptr;
    unsigned char* next_;
#if VELKORA_SCRATCH_CHECKS
    unsigned long long left_;  // doubles not yet taken of those counted
#endif
};

// One run of an arena user's layout routine, which takes every array it
// needs in turn: without an arena it only counts their doubles (Total, the
// size of the arena to make), on an arena it carves them from it. The same
// routine run both ways keeps the count and the carving one list.
//
// Counting is in 64 bits, so that a count no size_t holds (on a 32-bit
// target) reaches the arena, which refuses it, rather than wrapping.
template <typename Arena>
class Layout {
public:
    Layout() = default;                           // counts
    explicit Layout(Arena& arena) : arena_(&arena) {}  // carves

    // The next count elements of type T, or null while counting.
    template <typename T>
    T* Take(unsigned long long count) {
        static_assert(sizeof(T) <= sizeof(double) || sizeof(T) % sizeof(double) == 0,
                      "an element of whole doubles or of less than one");
        constexpr std::size_t kBytes = sizeof(T), kDouble = sizeof(double);
        const unsigned long long doubles = kBytes >= kDouble ? Times(count, kBytes / kDouble)
                                                             : (Times(count, kBytes) + kDouble - 1) / kDouble;
        total_ = total_ > ULLONG_MAX - doubles ? ULLONG_MAX : total_ + doubles;
        return arena_ == nullptr ? nullptr : arena_->template Take<T>(static_cast<std::size_t>(count));
    }

    // The doubles taken so far.
    unsigned long long Total() const { return total_; }

private:
    // a * b (b > 0), or kHuge where that is larger: more than any arena
    // can have, with room left to round up to whole doubles.
    static constexpr unsigned long long kHuge = ULLONG_MAX / 2;
    static unsigned long long Times(unsigned long long a, unsigned long long b) {
        return a > kHuge / b ? kHuge : a * b;
    }

    Arena* arena_ = nullptr;
    unsigned long long total_ = 0;
};

}  // namespace velkora

#endif  // VELKORA_SRC_CORE_SCRATCH_H
