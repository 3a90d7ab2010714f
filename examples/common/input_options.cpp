#include "input_options.h"

#include <cstring>

bool ApplyInputOption(const GivenOption& given, InputFormat& format, std::string& error) {
    if (std::strcmp(given.option->name, kDecimalCommaOption.name) == 0) {
        format.decimalComma = true;
    } else if (std::strcmp(given.option->name, kSeparatorOption.name) == 0) {
        format.separator = SeparatorNamed(given.value);
        if (!format.separator) {
            error = given.typed + " must be blanks, comma, semicolon or tab, got \"" +
                    given.value + "\"";
            return true;
        }
    } else {
        return false;
    }
    // A comma cannot be both: the fields' separator and the numbers' point.
    if (format.decimalComma && format.separator == Separator::Comma) {
        error = "--decimal-comma and --separator comma cannot go together: with a decimal "
                "comma the fields are separated by blanks, semicolons or tabs";
    }
    return true;
}
