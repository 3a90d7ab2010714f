// The fixed computations whose bit patterns every build must reproduce
// (results.txt beside this file). Free of the C++ standard library, so that
// the Visual C++ flavour's test program, which has none, runs the same code
// as the other builds' module test.
#ifndef VELKORA_TESTS_GOLDEN_COMPUTATIONS_H
#define VELKORA_TESTS_GOLDEN_COMPUTATIONS_H

namespace golden {

// Receives one result: its name ("det 5", "sum[1,2]", ...) and its value.
using Emit = void (*)(void* context, const char* name, double value);

// The seed of the committed golden file; other seeds give other inputs.
constexpr unsigned kSeed = 2026;

// Runs every computation on inputs drawn from seed, in a fixed order, and
// emits each result.
void Compute(unsigned seed, Emit emit, void* context);

// The value's 64 bits as 16 lower-case hex digits and a terminating zero.
void FormatBits(double value, char text[17]);

}  // namespace golden

#endif  // VELKORA_TESTS_GOLDEN_COMPUTATIONS_H
