#include "text.h"

#include <cstdio>

std::size_t Utf8Sequence(const std::string& s, std::size_t i) {
    const auto at = [&](std::size_t k) {
        return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u;
    };
    const unsigned lead = at(i);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((at(i + k) & 0xC0) != 0x80) return 0;
    }
    const unsigned second = at(i + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
        return 0;
    }
    if (lead == 0xEF && second == 0xBF && at(i + 2) >= 0xBE) return 0;  // U+FFFE, U+FFFF
    return length;
}

std::string Quoted(const std::string& text) {
    std::string out;
    std::size_t shown = 0;  // characters, an escape counting as its four
    for (std::size_t i = 0; i < text.size();) {
        if (shown >= kQuotedLength) return out + "\u2026";
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c >= 0x80 ? Utf8Sequence(text, i) : 1;
        if (length == 0 || (c < 0x20 && c != '\t') || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
            shown += 4;
            ++i;
            continue;
        }
        out.append(text, i, length);
        ++shown;
        i += length;
    }
    return out;
}

std::string Counted(std::size_t count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}
