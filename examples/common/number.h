// The numbers the example programs read from their files: decimal numbers,
// [+-] digits [. digits] [e [+-] digits] (a point with digits on at least one
// side), read as strtod reads them in the C locale. A value below the range
// of normal doubles (1e-320) is read as the nearest double, subnormal or
// zero, as any other number is rounded. Refused: a value beyond the range
// (1e400), and every other form strtod would take (hexadecimal 0x1p3,
// "inf", "nan", leading blanks), so that what the help calls a decimal
// number is what is read.
//
// A decimal comma, where a file is read with one, stands for the point:
// "2,5" is 2.5. A number holds one or the other, never both.
#ifndef VELKORA_EXAMPLES_COMMON_NUMBER_H
#define VELKORA_EXAMPLES_COMMON_NUMBER_H

#include <cstddef>
#include <string>

// A finite decimal number that is the whole of word; decimalComma: a comma
// may stand for the point. On failure, why (when not null) says what the
// word is instead: "" for no number at all, or a reason such as "beyond the
// range of doubles" or "a hexadecimal number".
bool WholeFiniteNumber(const std::string& word, double& value, bool decimalComma = false,
                       std::string* why = nullptr);

#endif  // VELKORA_EXAMPLES_COMMON_NUMBER_H
