// A heap for the test executable, linked in place of the library's process
// heap. It counts every block obtained and released, can make one chosen
// request fail, and can give back what a test left allocated on purpose.
#ifndef VELKORA_TESTS_SUPPORT_COUNTING_HEAP_H
#define VELKORA_TESTS_SUPPORT_COUNTING_HEAP_H

#include <cstddef>
#include <functional>

namespace testheap {

// What happened since the last Reset. Blocks obtained before it are not
// counted, not even when they are released after it.
struct Counts {
    std::size_t requests = 0;  // every request, failed ones included
    std::size_t obtained = 0;  // successful requests
    std::size_t released = 0;  // of the blocks obtained since Reset
    std::size_t live = 0;      // of those, still held
};

Counts Current();

// Starts a new count, disarms any failure and lifts any limit.
void Reset();

// Makes the heap report bytes as the most the process can still get, as a
// machine, a cgroup or a resource limit with that much room left would (0:
// the process's real room).
void SetLimit(std::size_t bytes);

// Every block still held, whenever it was obtained.
std::size_t Outstanding();

// Makes request number k (counted from 1 after this call) yield null.
void FailRequest(std::size_t k);

// Gives back the blocks obtained since Reset that are still held (every
// block, with everything set), for tests that leave storage allocated on
// purpose. Returns how many there were.
std::size_t ReclaimAll(bool everything = false);

// Runs body with request k failing, for k = 1, 2, ... until body completes
// without the failure; calls check(k) after each failed run, with the counts
// of that run still readable, then reclaims and resets. Returns the number of
// requests of the complete run. A run has failed when body throws Failure:
// the library's char* by default, or what a caller turns it into.
template <class Failure = char*>
std::size_t SweepFailures(const std::function<void()>& body,
                          const std::function<void(std::size_t)>& check) {
    for (std::size_t k = 1;; ++k) {
        Reset();
        FailRequest(k);
        bool failed = false;
        try {
            body();
        } catch (const Failure&) {
            failed = true;
        }
        if (!failed) {
            std::size_t total = Current().requests;
            ReclaimAll();
            Reset();
            return total;
        }
        check(k);
        ReclaimAll();
    }
}

}  // namespace testheap

#endif  // VELKORA_TESTS_SUPPORT_COUNTING_HEAP_H
