// A table of numbers as people export it: the lines of lines.h, the fields
// of fields.h with the separator given or found in the file, a decimal
// comma with semicolons or tabs (or when asked for), and a header row: a
// first line with no number in it, whose fields name the columns. fit reads
// its points with it, det_rank its matrix.
#ifndef VELKORA_EXAMPLES_COMMON_TABLE_H
#define VELKORA_EXAMPLES_COMMON_TABLE_H

#include <cstddef>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "fields.h"
#include "lines.h"

// How a file's fields are separated and its numbers written, as the command
// line says: nothing said means found in the file.
struct InputFormat {
    std::optional<Separator> separator;
    bool decimalComma = false;  // a comma is always a decimal comma
};

class TableReader {
public:
    // onComment, when given, receives the text after '#' of each line that
    // is only a comment, up to the first row of data.
    TableReader(std::istream& in, std::string source, const InputFormat& format,
                std::function<void(const std::string&)> onComment = nullptr);

    // Moves to the next row of data (blank and comment lines, and the
    // header, are passed over); false at the end or on a failure.
    bool NextRow();

    // The next field of the row, in field; false at the end of the row or on
    // a failure (a malformed quote).
    bool NextField(std::string& field);

    // The number of the field NextField gave last, from 1; after the row's
    // last, the number of fields it has.
    std::size_t field() const { return cursor_ ? cursor_->number() : 0; }

    // The row's line up to its comment, for messages.
    std::string RowText() const { return cursor_ ? cursor_->Content() : ""; }

    // The header's names, and its line (0 when the file has no header).
    const std::vector<std::string>& header() const { return header_; }
    std::size_t headerLine() const { return headerLine_; }

    // The fields of the first row, the header's or the first row of data's;
    // 0 before it is read. Its line is firstLine().
    std::size_t width() const { return width_; }
    std::size_t firstLine() const { return firstLine_; }

    // Reads field as a finite decimal number, the comma as the file has it;
    // on failure sets error to "SOURCE:LINE: field F: expected a finite
    // decimal number, got "TEXT"" with why it is not (and the column's name
    // from the header, when it has one).
    bool Number(const std::string& field, double& value, std::string& error) const;

    // "SOURCE:LINE: " for a message about the current row.
    std::string Where() const;
    // "field F" and, where the header names it, " (NAME)".
    std::string FieldName(std::size_t number) const;

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

private:
    bool Fail(const std::string& message);
    // Fails with "SOURCE:LINE: field F: " and the malformed quote of the
    // field that fields read last.
    bool FailInField(const FieldCursor& fields);

    LineReader lines_;
    std::string source_;
    InputFormat format_;
    std::function<void(const std::string&)> onComment_;
    std::string text_;  // the current line
    std::optional<FieldCursor> cursor_;
    Separator separator_ = Separator::Blanks;
    bool decimalComma_ = false;
    bool started_ = false;  // the first line with a field has been read
    std::vector<std::string> header_;
    std::size_t headerLine_ = 0;
    std::size_t width_ = 0;
    std::size_t firstLine_ = 0;
    std::string error_;
};

#endif  // VELKORA_EXAMPLES_COMMON_TABLE_H
