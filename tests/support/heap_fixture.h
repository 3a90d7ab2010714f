// A test fixture that fails a test which leaves library storage allocated.
#ifndef VELKORA_TESTS_SUPPORT_HEAP_FIXTURE_H
#define VELKORA_TESTS_SUPPORT_HEAP_FIXTURE_H

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "counting_heap.h"

class HeapChecked : public ::testing::Test {
protected:
    void SetUp() override { testheap::Reset(); }
    void TearDown() override {
        EXPECT_EQ(testheap::Outstanding(), 0u) << "storage left allocated";
        testheap::ReclaimAll(true);
    }
};

// Runs body with each of its requests failing in turn. After every failure
// nothing the run obtained may still be held, and unchanged (if given) checks
// that the caller's data are as they were. Returns the requests of a run
// without failure. Failure is what body throws when a request fails.
template <class Failure = char*>
size_t ExpectCleanFailures(const std::function<void()>& body,
                           const std::function<void()>& unchanged = {}) {
    return testheap::SweepFailures<Failure>(body, [&](size_t k) {
        SCOPED_TRACE("request " + std::to_string(k) + " failing");
        EXPECT_EQ(testheap::Current().live, 0u) << "storage left allocated";
        if (unchanged) unchanged();
    });
}

#endif  // VELKORA_TESTS_SUPPORT_HEAP_FIXTURE_H
