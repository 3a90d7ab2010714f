#include "table.h"

#include <utility>

#include "number.h"
#include "text.h"

TableReader::TableReader(std::istream& in, std::string source, const InputFormat& format,
                         std::function<void(const std::string&)> onComment)
    : lines_(in, source), source_(std::move(source)), format_(format),
      onComment_(std::move(onComment)) {}

bool TableReader::Fail(const std::string& message) {
    error_ = message;
    cursor_.reset();
    return false;
}

bool TableReader::FailInField(const FieldCursor& fields) {
    return Fail(Where() + "field " + std::to_string(fields.number()) + ": " + fields.error());
}

std::string TableReader::Where() const {
    return source_ + ":" + std::to_string(lines_.number()) + ": ";
}

std::string TableReader::FieldName(std::size_t number) const {
    std::string name = "field " + std::to_string(number);
    if (number >= 1 && number <= header_.size() && !header_[number - 1].empty()) {
        name += " (" + Quoted(header_[number - 1]) + ")";
    }
    return name;
}

bool TableReader::NextRow() {
    if (failed()) return false;
    for (;;) {
        cursor_.reset();
        if (!lines_.Next(text_)) {
            return lines_.failed() ? Fail(lines_.error()) : false;
        }
        if (!started_) {
            // The first line that holds a field, a header or a row of data,
            // shows the separator of the whole file.
            const Separator probe = format_.separator.value_or(
                DetectSeparator(text_, format_.decimalComma));
            FieldCursor look(text_, probe);
            std::string field;
            if (!look.Next(field)) {
                if (!look.error().empty()) return FailInField(look);
                // A blank or comment line before any field.
                const std::size_t hash = text_.find('#');
                if (hash != std::string::npos && onComment_) onComment_(text_.substr(hash + 1));
                continue;
            }
            started_ = true;
            separator_ = probe;
            decimalComma_ = format_.decimalComma || separator_ == Separator::Semicolon ||
                            separator_ == Separator::Tab;
            firstLine_ = lines_.number();
            // A header: no field is a number, nor a number written in a
            // way refused (hexadecimal, beyond the range of doubles), so that
            // a first row of data in such a form is refused as such; a name
            // that begins with digits ("2Theta", "1/x") is a name.
            std::vector<std::string> names;
            bool number = false;
            do {
                double value;
                std::string why;
                number = WholeFiniteNumber(field, value, decimalComma_, &why) || !why.empty();
                if (!number) names.push_back(field);
            } while (!number && look.Next(field));
            if (!look.error().empty()) return FailInField(look);
            if (!number) {
                header_ = std::move(names);
                headerLine_ = lines_.number();
                width_ = header_.size();
                continue;
            }
        }
        cursor_.emplace(text_, separator_);
        // A line of blanks, or a comment alone, holds no row.
        if (cursor_->HasField()) return true;
    }
}

bool TableReader::NextField(std::string& field) {
    if (!cursor_) return false;
    if (cursor_->Next(field)) return true;
    if (!cursor_->error().empty()) return FailInField(*cursor_);
    // Without a header, the first row of data sets the width.
    if (width_ == 0) width_ = cursor_->number();
    return false;
}

bool TableReader::Number(const std::string& field, double& value, std::string& error) const {
    std::string why;
    if (WholeFiniteNumber(field, value, decimalComma_, &why)) return true;
    error = Where() + FieldName(cursor_ ? cursor_->number() : 0) +
            ": expected a finite decimal number, got \"" + Quoted(field) + "\"" +
            (why.empty() ? "" : " (" + why + ")");
    return false;
}
