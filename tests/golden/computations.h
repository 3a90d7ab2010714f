// The fixed computations whose bit patterns every build must reproduce
// (results.txt beside this file). Free of the C++ standard library, so that
// the Visual C++ flavour's test program, which has none, runs the same code
// as the other builds' module test.
#ifndef VELKORA_TESTS_GOLDEN_COMPUTATIONS_H
#define VELKORA_TESTS_GOLDEN_COMPUTATIONS_H

#include <cmath>
#include <cstdint>

namespace golden {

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

// Receives one result: its name ("det 5", "sum[1,2]", ...) and its value.
using Emit = void (*)(void* context, const char* name, double value);

// The seed of the committed golden file; other seeds give other inputs.
constexpr unsigned kSeed = 2026;

// Runs every computation on inputs drawn from seed, in a fixed order, and
// emits each result.
void Compute(unsigned seed, Emit emit, void* context);

// Results whose bits a changed floating-point state would change, or whose
// computation raises exceptions: subnormal inputs and results (flushed under
// flush-to-zero and denormals-are-zero), an invalid operation (0 * infinity),
// ordered comparisons of NaN, which signal invalid. Emitted like Compute's.
void ComputeEdgeCases(Emit emit, void* context);

// Calls each of the nine entry points that compute and can throw (the three
// element-wise operators, both products, Det, Rang, Gauss, Mnkm) on matrices
// whose fields say they have -1 columns or rows, so that the allocation
// failure is thrown from inside it. Returns the name of the first one that
// did not throw it, or whose failure reached this caller in another
// floating-point control state than the caller's; null when none.
const char* FailureLeftInAnotherState();

// What constructing CMatrix(cols, rows, true) throws as char*: the library's
// text, or null when it throws nothing.
const char* ThrownText(int cols, int rows);

// a * b rounded to nearest whatever state the caller has set: what the tests
// compute themselves must not change with the state they give the library.
double CallerProduct(double a, double b);

// The value's 64 bits as 16 lower-case hex digits and a terminating zero.
void FormatBits(double value, char text[17]);

}  // namespace golden

#endif  // VELKORA_TESTS_GOLDEN_COMPUTATIONS_H
