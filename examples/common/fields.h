// The fields of a line of text: separated by blanks (spaces and tabs, any
// number of them), or by one comma, semicolon or tab each, with the blanks
// around a field left out. A field may be quoted as spreadsheets write
// them, "text", with "" for a quote inside; a quoted field holds its
// separators and its '#' as text. Outside quotes '#' starts a comment that
// runs to the end of the line.
#ifndef VELKORA_EXAMPLES_COMMON_FIELDS_H
#define VELKORA_EXAMPLES_COMMON_FIELDS_H

#include <cstddef>
#include <optional>
#include <string>

enum class Separator { Blanks, Comma, Semicolon, Tab };

// "blanks", "comma", "semicolon", "tab" and their characters (" ", ",",
// ";", a tab, "\t"); nothing for another name.
std::optional<Separator> SeparatorNamed(const std::string& name);

// The separator of a file, from its first line that holds a field: a tab if
// the line has one outside quotes and comments, else a semicolon, else a
// comma (unless commaIsDecimal: a comma is then part of a number), else
// blanks.
Separator DetectSeparator(const std::string& line, bool commaIsDecimal);

// The fields of one line, one at a time.
class FieldCursor {
public:
    FieldCursor(const std::string& line, Separator separator);

    // The next field's text, quotes removed, into field; false when the
    // line has no more, or on a malformed quote (then error() says what).
    bool Next(std::string& field);

    // The number of the field Next gave last, from 1.
    std::size_t number() const { return number_; }

    // "a quote that is not closed on its line", ...; "" when none.
    const std::string& error() const { return error_; }

    // Whether the line holds a field still (not only blanks and a comment).
    bool HasField() const;

    // The line up to its comment, without the blanks at its ends.
    std::string Content() const;

private:
    const std::string& line_;
    Separator separator_;
    std::size_t at_ = 0;
    std::size_t end_;          // where the comment starts, or the line's size
    bool pending_ = false;     // a separator was passed: one more field follows
    std::size_t number_ = 0;
    std::string error_;
};

#endif  // VELKORA_EXAMPLES_COMMON_FIELDS_H
