#include "fields.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char SeparatorChar(Separator separator) {
    switch (separator) {
        case Separator::Comma: return ',';
        case Separator::Semicolon: return ';';
        case Separator::Tab: return '\t';
        case Separator::Blanks: break;
    }
    return '\0';  // blanks: runs of spaces and tabs, no one character
}

// Where the comment of line starts ('#' outside quotes), or its size.
std::size_t CommentStart(const std::string& line) {
    bool inQuotes = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') inQuotes = !inQuotes;
        if (line[i] == '#' && !inQuotes) return i;
    }
    return line.size();
}

}  // namespace

std::optional<Separator> SeparatorNamed(const std::string& name) {
    if (name == "blanks" || name == "blank" || name == "space" || name == " ") {
        return Separator::Blanks;
    }
    if (name == "comma" || name == ",") return Separator::Comma;
    if (name == "semicolon" || name == ";") return Separator::Semicolon;
    if (name == "tab" || name == "\t" || name == "\\t") return Separator::Tab;
    return std::nullopt;
}

Separator DetectSeparator(const std::string& line, bool commaIsDecimal) {
    bool tab = false, semicolon = false, comma = false;
    bool inQuotes = false;
    for (char c : line) {
        if (c == '"') inQuotes = !inQuotes;
        if (inQuotes) continue;
        if (c == '#') break;
        tab = tab || c == '\t';
        semicolon = semicolon || c == ';';
        comma = comma || c == ',';
    }
    if (tab) return Separator::Tab;
    if (semicolon) return Separator::Semicolon;
    if (comma && !commaIsDecimal) return Separator::Comma;
    return Separator::Blanks;
}

FieldCursor::FieldCursor(const std::string& line, Separator separator)
    : line_(line), separator_(separator), end_(CommentStart(line)) {}

std::string FieldCursor::Content() const {
    std::size_t first = 0, last = end_;
    while (first < last && IsBlank(line_[first])) ++first;
    while (last > first && IsBlank(line_[last - 1])) --last;
    return line_.substr(first, last - first);
}

bool FieldCursor::HasField() const {
    std::size_t i = at_;
    while (i < end_ && IsBlank(line_[i])) ++i;
    return i < end_ || pending_;
}

bool FieldCursor::Next(std::string& field) {
    field.clear();
    if (!error_.empty()) return false;
    const char separator = SeparatorChar(separator_);
    const bool blanks = separator_ == Separator::Blanks;
    // The blanks before the field (a tab only where it separates nothing).
    const auto skipBlanks = [&] {
        while (at_ < end_ && IsBlank(line_[at_]) && line_[at_] != separator) ++at_;
    };
    skipBlanks();
    if (at_ >= end_ && !pending_) return false;
    ++number_;
    pending_ = false;
    if (at_ < end_ && line_[at_] == '"') {
        ++at_;
        for (;;) {
            if (at_ >= end_) {
                // (An open quote runs to the line's end, '#' and all: a
                // field does not go on to the next line.)
                error_ = "a quote that is not closed on its line";
                return false;
            }
            const char c = line_[at_++];
            if (c != '"') {
                field += c;
            } else if (at_ < end_ && line_[at_] == '"') {
                field += '"';
                ++at_;
            } else {
                break;
            }
        }
        skipBlanks();
        // What follows the quote: its separator, or with blanks at least one.
        if (at_ < end_ && (blanks ? !IsBlank(line_[at_ - 1]) : line_[at_] != separator)) {
            error_ = "text after the closing quote";
            return false;
        }
    } else {
        const std::size_t start = at_;
        while (at_ < end_ && (blanks ? !IsBlank(line_[at_]) : line_[at_] != separator)) ++at_;
        std::size_t stop = at_;
        while (stop > start && IsBlank(line_[stop - 1])) --stop;
        field.assign(line_, start, stop - start);
    }
    if (!blanks && at_ < end_ && line_[at_] == separator) {
        ++at_;
        pending_ = true;  // "1;" has an empty second field
    }
    return true;
}
