// Text that the example programs show or read: well-formed UTF-8, lines
// quoted in messages, counted nouns.
#ifndef VELKORA_EXAMPLES_COMMON_TEXT_H
#define VELKORA_EXAMPLES_COMMON_TEXT_H

#include <cstddef>
#include <string>

// The length of a well-formed UTF-8 sequence of two to four bytes at s[i]
// (no overlong form, no surrogate, nothing above U+10FFFF, no U+FFFE or
// U+FFFF), or 0.
std::size_t Utf8Sequence(const std::string& s, std::size_t i);

// Input text as a message quotes it: cut after about kQuotedLength
// characters with "…", and every byte that would not show (NUL and the other
// control characters but tab, DEL, bytes that are no UTF-8) as \xNN.
constexpr std::size_t kQuotedLength = 60;
std::string Quoted(const std::string& text);

// "1 point", "2 points": count and the noun in the form that agrees.
std::string Counted(std::size_t count, const std::string& one, const std::string& many);

#endif  // VELKORA_EXAMPLES_COMMON_TEXT_H
