// A test fixture that fails a test which leaves library storage allocated.
#ifndef VELKORA_TESTS_SUPPORT_HEAP_FIXTURE_H
#define VELKORA_TESTS_SUPPORT_HEAP_FIXTURE_H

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

#endif  // VELKORA_TESTS_SUPPORT_HEAP_FIXTURE_H
