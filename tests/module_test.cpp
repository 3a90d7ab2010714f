// Tests of the shipped library itself (the shared library, or the Windows
// module), as a caller links it: results that must be the same bits on every
// build, checked against a committed golden file, and the allocation failure
// reaching the caller across the module boundary; and both whatever
// floating-point state the caller has set.
//
//   module_test GOLDEN           checks the results against GOLDEN
//   module_test --write GOLDEN   writes them (after a deliberate change)
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velkora.h"
#include "fp_guard.h"

namespace {

std::string g_golden;

// a * b rounded to nearest whatever state a test has set: the inputs that
// the test computes itself must not change with the state it gives the
// library.
double CallerProduct(double a, double b) {
    const velkora::FpGuard standard;
    volatile double x = a, y = b;
    volatile double product = x * y;
    return product;
}

// A generator whose doubles are exact on every platform: integer arithmetic,
// then an exact scaling by a power of two.
class Sequence {
public:
    explicit Sequence(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        const auto mantissa = static_cast<std::int64_t>(state_ >> 11) - (std::int64_t{1} << 52);
        const int exponent = static_cast<int>(state_ & 7) - 4;  // 2^-4 .. 2^3
        return std::ldexp(static_cast<double>(mantissa), exponent - 52);
    }

private:
    std::uint64_t state_;
};

CMatrix Filled(int cols, int rows, Sequence& seq) {
    CMatrix m(cols, rows, true);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) m.Init(j, i, seq.Next());
    }
    return m;
}

struct Results {
    std::vector<std::string> lines;
    void Add(const std::string& name, double value) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        char hex[32];
        std::snprintf(hex, sizeof hex, "%016" PRIx64, bits);
        lines.push_back(name + " " + hex);
    }
    void Add(const std::string& name, CMatrix& m) {
        for (int i = 0; i < m.m_nRows; ++i) {
            for (int j = 0; j < m.m_nCols; ++j) {
                Add(name + "[" + std::to_string(i) + "," + std::to_string(j) + "]", m.Get(j, i));
            }
        }
    }
};

Results Compute() {
    Results out;
    Sequence seq(2026);
    {
        CMatrix a = Filled(5, 7, seq), b = Filled(9, 5, seq), p;
        p = a * b;
        out.Add("product 7x5*5x9", p);
    }
    {
        CMatrix a = Filled(16, 16, seq), p;
        p = a * a;
        out.Add("square 16", p);
    }
    {
        CMatrix a = Filled(13, 3, seq), sum, difference, scaled, column;
        std::vector<double> v(13);
        for (double& x : v) x = seq.Next();
        CMatrix b = Filled(13, 3, seq);
        sum = a + b;
        difference = a - b;
        scaled = a * seq.Next();
        column = a * static_cast<const double*>(v.data());
        out.Add("sum", sum);
        out.Add("difference", difference);
        out.Add("scaled", scaled);
        out.Add("vector product", column);
    }
    for (int n : {1, 2, 5, 12, 31}) {
        CMatrix a = Filled(n, n, seq);
        out.Add("det " + std::to_string(n), a.Det());
        out.Add("rank " + std::to_string(n), static_cast<double>(a.Rang()));
    }
    for (int n : {1, 3, 8, 20}) {
        CMatrix a = Filled(n, n, seq), b = Filled(1, n, seq);
        std::vector<double> x(n);
        if (a.Gauss(b, x.data()) == nullptr) {
            out.Add("solve " + std::to_string(n) + " singular", 0.0);
            continue;
        }
        for (int i = 0; i < n; ++i) out.Add("solve " + std::to_string(n) + "[" + std::to_string(i) + "]", x[i]);
    }
    for (int degree : {0, 1, 3, 6}) {
        const int n = 40;
        std::vector<double> x(n), y(n), c(degree + 1);
        for (int k = 0; k < n; ++k) {
            x[k] = seq.Next();
            y[k] = seq.Next();
        }
        double* points[2] = {y.data(), x.data()};
        const std::string name = "fit degree " + std::to_string(degree);
        if (Mnkm(n, degree, points, c.data()) == nullptr) {
            out.Add(name + " singular", 0.0);
            continue;
        }
        for (int j = 0; j <= degree; ++j) out.Add(name + "[" + std::to_string(j) + "]", c[j]);
        for (int k = 0; k < 3; ++k) out.Add(name + " at x" + std::to_string(k), Gorner(c.data(), x[k], degree));
    }
    for (int k = 0; k < 8; ++k) {
        const double v = CallerProduct(seq.Next(), 1e6);
        out.Add("round " + std::to_string(k), static_cast<double>(Round(v)));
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

// Results whose bits a changed floating-point state would change, or whose
// computation raises exceptions: subnormal inputs and results (flushed under
// flush-to-zero and denormals-are-zero), an invalid operation (0 * infinity),
// ordered comparisons of NaN, which signal invalid.
Results EdgeCases() {
    Results out;
    const double tiny = 4e-320, nan = std::nan(""), inf = HUGE_VAL;
    {
        CMatrix a(1, 1, true);
        a.Init(0, 0, tiny);
        out.Add("det of a subnormal", a.Det());
        CMatrix half, sum;
        half = a * 0.5;
        sum = a + a;
        out.Add("half a subnormal", half);
        out.Add("subnormal sum", sum);
    }
    {
        double c[2] = {1e-160, 0.0};
        out.Add("Horner to a subnormal", Gorner(c, 1e-160, 1));
        double zero[1] = {0.0};
        out.Add("Horner 0 * infinity", Gorner(zero, inf, 0));
    }
    {
        CMatrix a(2, 2, true), b(2, 2, true);
        a.Init(0, 0, nan); a.Init(1, 0, 1.0); a.Init(0, 1, 0.0); a.Init(1, 1, 2.0);
        b.Init(0, 0, 0.0); b.Init(1, 0, -0.0); b.Init(0, 1, inf); b.Init(1, 1, 0.0);
        CMatrix p;
        p = a * b;
        out.Add("product of NaN, zeros and infinity", p);
        out.Add("rank with a NaN", static_cast<double>(a.Rang()));
        out.Add("det with a NaN", a.Det());
        out.Add("equal with a NaN", (a == a) ? 1.0 : 0.0);
        CMatrix rhs(1, 2, true);
        rhs.Init(0, 0, 0.0); rhs.Init(0, 1, 0.0);
        double x[2] = {-1.0, -1.0};
        out.Add("solve with an infinity", b.Gauss(rhs, x) == nullptr ? 0.0 : x[0]);
    }
    out.Add("round NaN", static_cast<double>(Round(nan)));
    out.Add("round infinity", static_cast<double>(Round(-inf)));
    out.Add("round a subnormal", static_cast<double>(Round(tiny)));
    return out;
}

bool ThrowsTheFailure(void (*body)()) {
    try {
        body();
    } catch (char*) {
        return true;
    }
    return false;
}

// Calls that throw the allocation failure from inside an entry point that
// computes: a matrix whose fields say it has -1 columns.
void SumOfANegativeShape() {
    CMatrix bad;
    bad.m_nCols = -1;
    bad.m_nRows = 1;
    CMatrix sum;
    sum = bad + bad;
}
void DetOfANegativeShape() {
    CMatrix bad;
    bad.m_nRows = -1;
    bad.m_nCols = -1;
    bad.Det();
}

TEST(Module, TheCallersFloatingPointStateChangesNoBitAndIsGivenBack) {
    const std::vector<std::string> golden = Golden();
    const std::vector<std::string> edges = EdgeCases().lines;
    using velkora::fp::Control;
    const Control standard = velkora::fp::Read();
    ASSERT_EQ(standard & velkora::fp::kControlBits, velkora::fp::kStandard);
    struct State { const char* name; Control set; };
#if defined(VELKORA_FP_MXCSR)
    const Control base = velkora::fp::kStandard;
    const State states[] = {
        {"flush-to-zero and denormals-are-zero", base | 0x8040u},
        {"rounding down", base | 0x2000u},
        {"rounding up", base | 0x4000u},
        {"rounding toward zero", base | 0x6000u},
        {"invalid and divide-by-zero unmasked", base & ~0x0280u},
        {"all of them, rounding up", (base & ~0x0280u) | 0xC040u},
    };
#elif defined(VELKORA_FP_FPCR)
    const Control base = standard;
    const State states[] = {
        {"flush-to-zero", base | (1ull << 24)},
        {"rounding up", base | (1ull << 22)},
        {"rounding down", base | (2ull << 22)},
        {"rounding toward zero", base | (3ull << 22)},
        {"invalid and divide-by-zero trapped", base | (1ull << 8) | (1ull << 9)},
        {"default NaN", base | (1ull << 25)},
        {"all of them, rounding up", base | (1ull << 22) | (1ull << 24) | (1ull << 25) | (3ull << 8)},
    };
#else
    const State states[] = {{"the standard state", 0}};
    GTEST_SKIP() << "no floating-point control register known on this processor";
#endif
    int applied = 0;
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        velkora::fp::Write(state.set);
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
        const bool sumThrew = ThrowsTheFailure(SumOfANegativeShape);
        const bool detThrew = ThrowsTheFailure(DetOfANegativeShape);
        const Control afterFailures = velkora::fp::Read() & velkora::fp::kControlBits;
        velkora::fp::Write(standard);

        EXPECT_EQ(afterResults, caller);
        EXPECT_EQ(afterEdges, caller);
        EXPECT_EQ(afterFailures, caller);
        EXPECT_TRUE(sumThrew);
        EXPECT_TRUE(detThrew);
        ExpectLines(results, golden);
        ExpectLines(edgeResults, edges);
    }
    EXPECT_GT(applied, 0) << "no state could be set";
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
