#include "number.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the decimal number at the start of text (0 for none): an
// optional sign, digits with one point (or, when comma is true, one comma)
// among or beside them, at least one digit, then an optional exponent. The
// exponent is only taken whole: "1e" is the number 1 followed by "e".
std::size_t DecimalLength(const std::string& text, bool comma, char& separator) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    separator = 0;
    if (i < text.size() && (text[i] == '.' || (comma && text[i] == ','))) {
        separator = text[i];
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        if (e < text.size() && IsDigit(text[e])) {
            while (e < text.size() && IsDigit(text[e])) ++e;
            i = e;
        }
    }
    return i;
}

// Reads word, a whole decimal number, with strtod, its comma made a point
// (in a copy: a number with a point is read where it is); false when it is
// beyond the range of doubles.
bool Convert(const std::string& word, char separator, double& value) {
    std::string withPoint;
    if (separator == ',') {
        withPoint = word;
        withPoint[withPoint.find(',')] = '.';
    }
    // strtod reports ERANGE for an underflow too, with the rounded value,
    // which is a number like any other; an overflow gives an infinity.
    const double read = std::strtod(separator == ',' ? withPoint.c_str() : word.c_str(), nullptr);
    if (!std::isfinite(read)) return false;
    value = read;
    return true;
}

bool StartsWithNoCase(const std::string& word, std::size_t at, const char* prefix) {
    for (std::size_t k = 0; prefix[k] != '\0'; ++k) {
        if (at + k >= word.size() ||
            std::tolower(static_cast<unsigned char>(word[at + k])) != prefix[k]) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool WholeFiniteNumber(const std::string& word, double& value, bool decimalComma,
                       std::string* why) {
    char separator = 0;
    const std::size_t length = DecimalLength(word, decimalComma, separator);
    std::string reason;
    if (length == word.size() && length > 0) {
        if (Convert(word, separator, value)) return true;
        reason = "beyond the range of doubles";
    } else {
        const std::size_t sign = !word.empty() && (word[0] == '+' || word[0] == '-') ? 1 : 0;
        if (StartsWithNoCase(word, sign, "0x")) {
            reason = "a hexadecimal number: decimal numbers only";
        } else if (StartsWithNoCase(word, sign, "inf") || StartsWithNoCase(word, sign, "nan")) {
            reason = "not a finite number";
        } else if (length > 0 && !decimalComma && word[length] == ',' &&
                   length + 1 < word.size() && IsDigit(word[length + 1])) {
            reason = "a decimal comma, read only with --decimal-comma or with semicolons or "
                     "tabs between the fields";
        } else if (length > 0 && (word[length] == '.' || word[length] == ',')) {
            reason = "a point and a comma, or two of either: one decimal separator only";
        }
    }
    if (why != nullptr) *why = reason;
    return false;
}

