#include "number.h"

#include <cmath>
#include <cstdlib>

bool ReadFiniteNumber(const std::string& text, std::size_t& pos, double& value) {
    const char* start = text.c_str() + pos;
    char* end = nullptr;
    // strtod reports ERANGE for an underflow too, with the rounded value,
    // which is a number like any other; an overflow gives an infinity.
    const double read = std::strtod(start, &end);
    if (end == start || !std::isfinite(read)) return false;
    value = read;
    pos += static_cast<std::size_t>(end - start);
    return true;
}

bool WholeFiniteNumber(const std::string& word, double& value) {
    std::size_t pos = 0;
    return ReadFiniteNumber(word, pos, value) && pos == word.size();
}
