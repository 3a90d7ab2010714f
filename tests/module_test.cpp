// Tests of the shipped library itself (the shared library, or the Windows
// module), as a caller links it: results that must be the same bits on every
// build, checked against a committed golden file, and the allocation failure
// reaching the caller across the module boundary.
//
//   module_test GOLDEN           checks the results against GOLDEN
//   module_test --write GOLDEN   writes them (after a deliberate change)
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velkora.h"
#include "golden/computations.h"

namespace {

std::string g_golden;

struct Results {
    std::vector<std::string> lines;
    static void Add(void* context, const char* name, double value) {
        char hex[17];
        golden::FormatBits(value, hex);
        static_cast<Results*>(context)->lines.push_back(std::string(name) + " " + hex);
    }
};

Results Compute() {
    Results out;
    golden::Compute(golden::kSeed, &Results::Add, &out);
    return out;
}

TEST(Module, ResultsAreTheGoldenBits) {
    std::ifstream file(g_golden);
    ASSERT_TRUE(file) << "cannot read " << g_golden;
    std::vector<std::string> expected;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] != '#') expected.push_back(line);
    }
    const std::vector<std::string> actual = Compute().lines;
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i], expected[i]);
    }
}

const char* ThrownText(int cols, int rows) {
    try {
        CMatrix m(cols, rows, true);
    } catch (char* text) {
        return text;
    }
    return nullptr;
}

TEST(Module, AllocationFailureReachesTheCaller) {
    struct Case { const char* label; int cols, rows; };
    std::vector<Case> cases = {{"negative column count", -1, 1}, {"negative row count", 1, -1}};
    if (sizeof(void*) == 4) {
        // In a 32-bit process a 2 GiB row cannot be had, and 4 GiB does not
        // even fit in size_t.
        cases.push_back({"a 2 GiB row", 1 << 28, 1});
        cases.push_back({"a 4 GiB row", 1 << 29, 1});
        cases.push_back({"a 4 GiB row table", 1, 1 << 30});
    }
    const char* first = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const char* text = ThrownText(c.cols, c.rows);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, "There is no memory !!!");
        if (first == nullptr) first = text;
        EXPECT_EQ(text, first) << "every failure must deliver the same pointer";
    }
    try {
        CMatrix m(-1, 1, true);
        ADD_FAILURE() << "nothing thrown";
    } catch (const char* text) {
        EXPECT_EQ(text, first);
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        std::ofstream out(argv[2]);
        out << "# Bit patterns of fixed computations; every build must reproduce them.\n";
        for (const std::string& line : Compute().lines) out << line << "\n";
        return out ? 0 : 1;
    }
    if (argc != 2) {
        std::cerr << "usage: module_test GOLDEN | module_test --write GOLDEN\n";
        return 2;
    }
    g_golden = argv[1];
    return RUN_ALL_TESTS();
}
