// The numbers the example programs read from their files: finite doubles as
// strtod reads them. A value below the range of normal doubles (1e-320) is
// read as the nearest double, subnormal or zero, as any other number is
// rounded; only a value beyond the range (1e400), an infinity or a NaN is
// refused.
#ifndef VELKORA_EXAMPLES_COMMON_NUMBER_H
#define VELKORA_EXAMPLES_COMMON_NUMBER_H

#include <cstddef>
#include <string>

// Reads a finite number at text[pos] and moves pos past it; false, with pos
// unchanged, when none starts there.
bool ReadFiniteNumber(const std::string& text, std::size_t& pos, double& value);

// A finite number that is the whole of word.
bool WholeFiniteNumber(const std::string& word, double& value);

#endif  // VELKORA_EXAMPLES_COMMON_NUMBER_H
