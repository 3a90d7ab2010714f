// Tests of the shipped library itself (the shared library, or the Windows
// module), as a caller links it: results that must be the same bits on every
// build, checked against a committed golden file, and the allocation failure
// reaching the caller across the module boundary; and both whatever
// floating-point state the caller has set.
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
#include "golden/caller_states.h"
#include "golden/computations.h"
#include "support/process_memory.h"
#include "velkora/matrix.hpp"

namespace {

std::string g_golden;

struct Results {
    std::vector<std::string> lines;
    static void Emit(void* context, const char* name, double value) {
        static_cast<Results*>(context)->Add(name, value);
    }
    void Add(const std::string& name, double value) {
        char hex[17];
        golden::FormatBits(value, hex);
        lines.push_back(name + " " + hex);
    }
    void Add(const std::string& name, const velkora::Matrix& m) {
        for (int i = 0; i < m.rows(); ++i) {
            for (int j = 0; j < m.cols(); ++j) {
                Add(name + "[" + std::to_string(i) + "," + std::to_string(j) + "]", m(i, j));
            }
        }
    }
};

Results Compute() {
    Results out;
    golden::Compute(golden::kSeed, &Results::Emit, &out);
    return out;
}

using golden::Sequence;

velkora::Matrix FilledRows(int rows, int cols, Sequence& seq) {
    velkora::Matrix m(rows, cols);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) m(i, j) = seq.Next();
    }
    return m;
}

std::vector<double> Values(int n, Sequence& seq) {
    std::vector<double> v(n);
    for (double& x : v) x = seq.Next();
    return v;
}

// The computations of Compute on the same inputs, written with velkora::Matrix.
Results ComputeWithLayer() {
    using velkora::Matrix;
    Results out;
    Sequence seq(golden::kSeed);
    {
        const Matrix a = FilledRows(7, 5, seq), b = FilledRows(5, 9, seq);
        out.Add("product 7x5*5x9", a * b);
    }
    {
        const Matrix a = FilledRows(16, 16, seq);
        out.Add("square 16", a * a);
    }
    {
        const Matrix a = FilledRows(3, 13, seq);
        const std::vector<double> v = Values(13, seq);
        const Matrix b = FilledRows(3, 13, seq);
        const double s = seq.Next();
        out.Add("sum", a + b);
        out.Add("difference", a - b);
        out.Add("scaled", s * a);
        out.Add("vector product", a * v);
    }
    for (int n : {1, 2, 5, 12, 31}) {
        const Matrix a = FilledRows(n, n, seq);
        out.Add("det " + std::to_string(n), velkora::det(a));
        out.Add("rank " + std::to_string(n), static_cast<double>(velkora::rank(a)));
    }
    for (int n : {1, 3, 8, 20}) {
        const Matrix a = FilledRows(n, n, seq);
        const std::optional<std::vector<double>> x = velkora::solve(a, Values(n, seq));
        if (!x) {
            out.Add("solve " + std::to_string(n) + " singular", 0.0);
            continue;
        }
        for (int i = 0; i < n; ++i) out.Add("solve " + std::to_string(n) + "[" + std::to_string(i) + "]", (*x)[i]);
    }
    for (int degree : {0, 1, 3, 6}) {
        const int n = 40;
        std::vector<double> x(n), y(n);
        for (int k = 0; k < n; ++k) {
            x[k] = seq.Next();
            y[k] = seq.Next();
        }
        const std::string name = "fit degree " + std::to_string(degree);
        const std::optional<velkora::Polynomial> p = velkora::polyfit(x, y, degree);
        if (!p) {
            out.Add(name + " singular", 0.0);
            continue;
        }
        for (int j = 0; j <= degree; ++j) out.Add(name + "[" + std::to_string(j) + "]", p->coefficients()[j]);
        for (int k = 0; k < 3; ++k) out.Add(name + " at x" + std::to_string(k), (*p)(x[k]));
    }
    for (int k = 0; k < 8; ++k) {
        const double v = golden::CallerProduct(seq.Next(), 1e6);
        out.Add("round " + std::to_string(k), static_cast<double>(velkora::round_half_toward_zero(v)));
    }
    return out;
}

std::vector<std::string> Golden() {
    std::ifstream file(g_golden);
    EXPECT_TRUE(file) << "cannot read " << g_golden;
    std::vector<std::string> expected;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] != '#') expected.push_back(line);
    }
    return expected;
}

void ExpectLines(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i], expected[i]);
    }
}

TEST(Module, ResultsAreTheGoldenBits) { ExpectLines(Compute().lines, Golden()); }

TEST(Module, TheMatrixLayerGivesTheGoldenBits) { ExpectLines(ComputeWithLayer().lines, Golden()); }

Results EdgeCases() {
    Results out;
    golden::ComputeEdgeCases(&Results::Emit, &out);
    return out;
}

TEST(Module, TheCallersFloatingPointStateChangesNoBitAndIsGivenBack) {
    const std::vector<std::string> golden = Golden();
    const std::vector<std::string> edges = EdgeCases().lines;
    using velkora::fp::Control;
    const Control standard = velkora::fp::Read();
    ASSERT_EQ(standard & velkora::fp::kControlBits, velkora::fp::kStandard);
    int applied = 0;
    for (const golden::CallerState& state : golden::kCallerStates) {
        SCOPED_TRACE(state.name);
        velkora::fp::Write(state.control);
        // What the processor keeps of it: trapping is optional on ARM, and
        // emulators (qemu, valgrind) drop what they do not model.
        const Control caller = velkora::fp::Read() & velkora::fp::kControlBits;
        if (caller == velkora::fp::kStandard) {
            velkora::fp::Write(standard);
            std::cout << "not kept by this processor: " << state.name << "\n";
            continue;
        }
        ++applied;
        const std::vector<std::string> results = Compute().lines;
        const Control afterResults = velkora::fp::Read() & velkora::fp::kControlBits;
        const std::vector<std::string> edgeResults = EdgeCases().lines;
        const Control afterEdges = velkora::fp::Read() & velkora::fp::kControlBits;
        const char* leftInAnotherState = golden::FailureLeftInAnotherState();
        const Control afterFailures = velkora::fp::Read() & velkora::fp::kControlBits;
        velkora::fp::Write(standard);

        EXPECT_EQ(afterResults, caller);
        EXPECT_EQ(afterEdges, caller);
        EXPECT_EQ(afterFailures, caller);
        EXPECT_EQ(leftInAnotherState, nullptr)
            << leftInAnotherState << " did not throw the failure in the caller's state";
        ExpectLines(results, golden);
        ExpectLines(edgeResults, edges);
    }
    EXPECT_GT(applied, 0) << "no state could be set";
}

TEST(Module, TheCallersStatusFlagsAreGivenBackWithItsState) {
    // The test above compares the control bits alone, since the caller's own
    // arithmetic between the calls raises flags of its own. Here one call is
    // all that runs between setting the register and reading it back: a
    // caller in another state gets the whole register back as it was, flags
    // included; one in the standard state keeps its flags and collects those
    // raised inside. That caller sets denormal operand alone, so that the
    // inexact flag it reads back can only have been raised inside.
    using velkora::fp::Control;
#if defined(VELKORA_FP_MXCSR)
    const Control inexact = 0x20u;
    const Control others = 0x22u;   // denormal operand and inexact, set by the caller
    const Control standardFlags = 0x02u;
#else
    const Control inexact = 0;  // FPCR holds no status flags
    const Control others = 0, standardFlags = 0;
#endif
    CMatrix m(2, 2, true);
    m.m_pData[0][0] = 3.0, m.m_pData[0][1] = 1.0;  // a third: inexact inside
    m.m_pData[1][0] = 1.0, m.m_pData[1][1] = 3.0;
    const Control standard = velkora::fp::Read();
    // Whether this processor raises the inexact flag at all (valgrind's
    // keeps no status flags).
    velkora::fp::Write(standard & ~others);
    volatile double third = 1.0;
    third = third / 3.0;
    const bool raises = (velkora::fp::Read() & inexact) != 0;
    velkora::fp::Write(standard);
    if (inexact != 0 && !raises) std::printf("this processor raises no inexact flag\n");
    std::vector<golden::CallerState> states{{"the standard state", velkora::fp::kStandard}};
    for (const golden::CallerState& state : golden::kCallerStates) states.push_back(state);
    for (const golden::CallerState& state : states) {
        SCOPED_TRACE(state.name);
        const bool standardCaller = (state.control & velkora::fp::kControlBits) == velkora::fp::kStandard;
        const Control flags = standardCaller ? standardFlags : others;
        velkora::fp::Write((standard & ~velkora::fp::kControlBits & ~others) | state.control | flags);
        const Control before = velkora::fp::Read();  // what the processor kept of it
        const volatile double det = m.Det();
        const Control after = velkora::fp::Read();
        velkora::fp::Write(standard);
        (void)det;
        if ((before & velkora::fp::kControlBits) == velkora::fp::kStandard) {
            EXPECT_EQ(after & before, before) << "the caller's flags were dropped";
            if (raises) {
                EXPECT_EQ(after & inexact, inexact) << "the flags raised inside were not collected";
            }
            EXPECT_EQ(after & velkora::fp::kControlBits, velkora::fp::kStandard);
        } else {
            EXPECT_EQ(after, before);
        }
    }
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
        const char* text = golden::ThrownText(c.cols, c.rows);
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

#if defined(_WIN64)
TEST(Module, A64BitProcessIsRefusedWhatTheSystemCannotCommit) {
    // The 32-bit failure sizes fit in a 64-bit process: these do not fit
    // what the system can commit, and are refused before anything is.
    using namespace process_memory;
    struct Case { const char* label; int cols, rows; };
    std::vector<Case> cases = {{"8 PiB, beyond the address space", kBeyondAddressSpaceCols, kBeyondAddressSpaceRows}};
    if (CommitLimit() < kBeyondCommitBytes) {
        cases.push_back({"2 x INT_MAX, 80 GiB, above the commit limit", kBeyondCommitCols, kBeyondCommitRows});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const unsigned long long before = Committed();
        ASSERT_NE(before, 0u);
        const char* text = golden::ThrownText(c.cols, c.rows);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, "There is no memory !!!");
        EXPECT_LT(Committed(), before + (1u << 20)) << "memory was committed before the refusal";
    }
}
#endif

TEST(Module, TheMatrixLayersAllocationFailureIsABadAlloc) {
    if (sizeof(void*) != 4) {
        GTEST_SKIP() << "only in a 32-bit process does a row table fail for certain";
    }
    try {
        velkora::Matrix m(1 << 30, 1);  // a 4 GiB row table
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::bad_alloc& failure) {
        EXPECT_NE(dynamic_cast<const velkora::allocation_failure*>(&failure), nullptr);
        EXPECT_STREQ(failure.what(), "There is no memory !!!");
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
